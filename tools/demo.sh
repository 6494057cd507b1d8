#!/usr/bin/env bash
# Sets everything up on a fresh machine, builds, and runs the program under Wine on a demo memory card:
# a folder mapped as the removable drive E: holding DCIM picture folders of generated face pictures.
# With a display the program is simply shown. Without one it runs on a virtual display (Xvfb), where
# the demo marks the pupils of the picture shown at start as a person would ("瞳孔指定", then Enter on
# the two marks proposed), saves a screenshot to build/demo-screenshot.png and stops the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
"$root/tools/setup.sh"
# The program and the demo's clicking helper alone: the tests and benchmarks are not needed to see it.
"$root/tools/build.sh" ImageLoader DemoMarks DemoFaces

card=$build/demo-card
prefix=$build/demo-prefix
# The virtual display is as large as the program's virtual desktop, so a screenshot holds just that.
desktop=1280x960
if [ -z "${DISPLAY:-}" ]; then
    # Xvfb picks a free display and writes its number, so another X server on this machine is no
    # obstacle.
    display_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "${desktop}x24" -nolisten tcp 3>"$display_file" </dev/null >/dev/null 2>&1 &
    xvfb=$!
    trap 'WINEPREFIX=$prefix wineserver -k 2>/dev/null || true; kill $xvfb 2>/dev/null || true; rm -f "$display_file"' EXIT
    for _ in $(seq 100); do
        [ -s "$display_file" ] && break
        sleep 0.1
    done
    [ -s "$display_file" ] || { echo "demo.sh: Xvfb did not start" >&2; exit 1; }
    export DISPLAY=:$(cat "$display_file")
    headless=1
fi

"$root/tools/wine-prefix.sh" "$prefix" display e="$card"
export WINEPREFIX=$prefix WINEDEBUG=-all

# A card made by an older generator (other faces, say) is made afresh; its faces are drawn under Wine
# by the tests' eye renderer.
if [ ! -d "$card/DCIM" ] || [ "$root/tools/make-demo-card.py" -nt "$card/DCIM" ] ||
   [ "$build/DemoFaces.exe" -nt "$card/DCIM" ]; then
    faces=$build/demo-faces
    rm -rf "$card"/* "$faces"
    mkdir -p "$faces"
    # shellcheck disable=SC2046 # the size and one order a picture, as separate words
    wine "$build/DemoFaces.exe" "$(winepath -w "$faces")" $(python3 "$root/tools/make-demo-card.py" --faces) </dev/null
    python3 "$root/tools/make-demo-card.py" "$card" "$faces"
fi

echo "Running $build/ImageLoader.exe on the demo card E: ($card)."
wine "$build/ImageLoader.exe" </dev/null >/dev/null 2>&1 &
program=$!
if [ -z "${headless:-}" ]; then
    wait $program
    exit 0
fi

# shellcheck disable=SC2046 # the helper takes the picture size and the pupils as six numbers
if ! wine "$build/DemoMarks.exe" $(python3 "$root/tools/make-demo-card.py" --pupils) </dev/null; then
    echo "demo.sh: the pupils could not be marked; the screenshot shows the program as it is" >&2
    marks_failed=1
fi
screenshot=$build/demo-screenshot.png
import -window root png:- | convert png:- -strip -define png:compression-level=9 "$screenshot"
echo "No display: the program ran on the virtual display $DISPLAY; screenshot: $screenshot"
exit "${marks_failed:-0}"
