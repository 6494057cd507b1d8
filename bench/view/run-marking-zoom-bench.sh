#!/usr/bin/env bash
# Makes the camera-sized JPEG files of the picture benchmark (6000x4000, noisy like a real photograph)
# with ImageMagick, once, links them as 22 pictures of one folder, and runs the marking zoom benchmark
# under Wine in the test prefix (made by the test suite's first test when it is missing).
#   bench/view/run-marking-zoom-bench.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-${BUILD_DIR:-$root/build}}
pictures=$build/bench-pictures
mkdir -p "$pictures"
for seed in 11 12; do
    if [ ! -f "$pictures/source$seed.jpg" ]; then
        convert -seed $seed -size 600x400 plasma:fractal -resize '6000x4000!' -attenuate 0.4 +noise Gaussian \
                -quality 92 -sampling-factor 2x2 "$pictures/source$seed.jpg"
    fi
done
for i in $(seq 0 21); do
    ln -f "$pictures/source$((11 + i % 2)).jpg" "$pictures/$(printf 'p%02d.jpg' "$i")"
done
prefix=$build/wine-prefix
if [ ! -f "$prefix/system.reg" ]; then
    (cd "$build" && ctest -R wine_prefix >/dev/null)
fi
WINEPREFIX=$prefix WINEDEBUG=-all nice -n 10 "$root/tools/wine-run.sh" "$build/bench/view/marking_zoom_bench.exe" \
    "Z:${pictures//\//\\}"
