#!/usr/bin/env bash
# Installs what is missing, builds everything and runs all tests headless. CI runs it with
# --warnings-as-errors, so that a warning fails its build; without it a compiler newer than
# Debian 12's, warning where ours does not, still builds the game and its tests.
set -euo pipefail
cd "$(dirname "$0")"
preset=default
if [[ "${1:-}" == "--warnings-as-errors" ]]; then
    preset=ci
elif (($#)); then
    echo "usage: $0 [--warnings-as-errors]" >&2
    exit 2
fi
tools/install-packages --tests
cmake --workflow --preset "$preset"
