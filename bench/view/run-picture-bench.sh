#!/usr/bin/env bash
# Makes two camera-sized JPEG files (6000x4000, noisy like a real photograph) and two of 640x480 with
# ImageMagick, once, links each size as 22 pictures of a folder, and runs the picture benchmark under
# Wine in the test prefix (made by the test suite's first test when it is missing).
#   bench/view/run-picture-bench.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-${BUILD_DIR:-$root/build}}
pictures=$build/bench-pictures
small=$build/bench-pictures-small
mkdir -p "$pictures" "$small"
for seed in 11 12; do
    if [ ! -f "$pictures/source$seed.jpg" ]; then
        convert -seed $seed -size 600x400 plasma:fractal -resize '6000x4000!' -attenuate 0.4 +noise Gaussian \
                -quality 92 -sampling-factor 2x2 "$pictures/source$seed.jpg"
    fi
    if [ ! -f "$small/source$seed.jpg" ]; then
        convert -seed $seed -size 640x480 plasma:fractal -attenuate 0.4 +noise Gaussian \
                -quality 92 -sampling-factor 2x2 "$small/source$seed.jpg"
    fi
done
# Every picture is its own path, so that each step shows another file; hard links cost no space.
for i in $(seq 0 21); do
    ln -f "$pictures/source$((11 + i % 2)).jpg" "$pictures/$(printf 'p%02d.jpg' "$i")"
    ln -f "$small/source$((11 + i % 2)).jpg" "$small/$(printf 'p%02d.jpg' "$i")"
done
prefix=$build/wine-prefix
if [ ! -f "$prefix/system.reg" ]; then
    (cd "$build" && ctest -R wine_prefix >/dev/null)
fi
WINEPREFIX=$prefix WINEDEBUG=-all nice -n 10 "$root/tools/wine-run.sh" "$build/bench/view/picture_bench.exe" \
    "Z:${pictures//\//\\}" "Z:${small//\//\\}"
