#!/usr/bin/env bash
# Makes two camera-sized JPEG files (6000x4000) and two of 640x480 with ImageMagick, once, links each
# size as 22 pictures of a folder, times djpeg at 1/4 on the camera-sized files (median of six runs)
# and runs the cold path benchmark under Wine in the test prefix with that figure; djpeg is timed
# again afterwards, to show how much the machine's load moved meanwhile.
#   bench/view/run-cold-path-bench.sh [BUILD_DIR]
set -euo pipefail
source "$(dirname "$0")/../wine-bench.sh"
camera_pictures "$pictures"
small_pictures "$small"

# djpeg_quarter_ms: the median of six runs of djpeg at 1/4, three on each of the two camera-sized
# files, in ms, at the same niceness as the benchmark.
djpeg_quarter_ms() {
    local times=()
    for i in 0 1 2 3 4 5; do
        local start end
        start=$(date +%s%N)
        nice -n 10 djpeg -scale 1/4 -outfile /dev/null "$pictures/p0$((i % 2)).jpg"
        end=$(date +%s%N)
        times+=("$(((end - start) / 1000))")
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { printf "%.1f", (t[3] + t[4]) / 2000 }'
}

before=$(djpeg_quarter_ms)
run_in_test_prefix "$build/bench/view/cold_path_bench.exe" "$(wine_path "$pictures")" "$(wine_path "$small")" \
                   "$before"
echo "djpeg 1/4 after the benchmark: $(djpeg_quarter_ms) ms (before: $before ms)"
