#!/usr/bin/env bash
# Installs what is missing, builds everything and runs all tests headless.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-packages --tests
cmake --workflow --preset default
