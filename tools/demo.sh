#!/usr/bin/env bash
# Sets everything up on a fresh machine, builds, and runs the program under Wine on a demo memory card:
# a folder mapped as the removable drive E: holding DCIM picture folders of generated face pictures.
# Without a display the program runs on a virtual one (Xvfb); a screenshot is then saved after start.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/tools/setup.sh"
# The program alone: the tests and benchmarks are not needed to see it.
"$root/tools/build.sh" ImageLoader

card=$build/demo-card
if [ ! -d "$card/DCIM" ]; then
    python3 "$root/tools/make-demo-card.py" "$card"
fi

if [ -z "${DISPLAY:-}" ]; then
    export DISPLAY=:77
    Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null || true' EXIT
    sleep 1
    screenshot=$build/demo-screenshot.png
fi

prefix=$build/demo-prefix
"$root/tools/wine-prefix.sh" "$prefix" display e="$card"
export WINEPREFIX=$prefix WINEDEBUG=-all

echo "Running $build/ImageLoader.exe on the demo card E: ($card)."
wine "$build/ImageLoader.exe" </dev/null >/dev/null 2>&1 &
program=$!
if [ -n "${screenshot:-}" ]; then
    sleep 8
    import -window root "$screenshot"
    echo "No display: the program runs on the virtual display $DISPLAY; screenshot: $screenshot"
    echo "Press Ctrl+C to stop it."
fi
wait $program
