#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in the demo folder build/demo.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-packages
cmake --preset default >/dev/null
cmake --build --preset default --target trilada demo
cd build/demo
exec ../app/trilada
