#!/usr/bin/env bash
# Builds everything and runs every benchmark in build/bench one after another, each in a copy
# of the demo folder and on a private X server of its own, since the window's benchmark times
# real frames. Each prints its figures beside the baseline it measured in the same run and their
# ratio. Exits non-zero when a benchmark could not measure.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-packages --tests
cmake --preset default >/dev/null
cmake --build --preset default >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset QT_QPA_PLATFORM

echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) × $(lscpu | sed -n 's/^Model name: *//p' | head -n 1)"
failed=()
for benchmark in $(find build/bench -mindepth 2 -maxdepth 2 -type f -perm -u+x | sort); do
    echo
    echo "== ${benchmark#build/}"
    rm -rf "$work/game" && cp -r build/demo "$work/game"
    # A benchmark that hangs, say on an error box, is ended with everything it started.
    (cd "$work/game" &&
        xvfb-run -a -s "-screen 0 1024x768x24 -noreset" timeout 900 "$OLDPWD/$benchmark") \
        2> >(grep -v "^QStandardPaths:" >&2) ||
        failed+=("$benchmark")
done
if ((${#failed[@]})); then
    echo "could not measure: ${failed[*]}" >&2
    exit 1
fi
