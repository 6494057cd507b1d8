#!/usr/bin/env bash
# Makes two camera-sized JPEG files (6000x4000) and two of 640x480 with ImageMagick, once, and the
# camera-sized ones again with restart markers, links each as 22 pictures of a folder, and for each
# camera-sized set times djpeg at 1/4 on its files (median of six runs) and runs the cold path
# benchmark under Wine in the test prefix with that figure; djpeg is timed again afterwards, to show
# how much the machine's load moved meanwhile.
#   bench/view/run-cold-path-bench.sh [BUILD_DIR]
set -euo pipefail
source "$(dirname "$0")/../wine-bench.sh"
camera_pictures "$pictures"
small_pictures "$small"

restarts=$build/bench-pictures-restart
restart_pictures "$restarts" "$pictures"

# djpeg_quarter_ms FOLDER: the median of six runs of djpeg at 1/4, three on each of the two
# camera-sized files of FOLDER, in ms, at the same niceness as the benchmark.
djpeg_quarter_ms() {
    local times=()
    for i in 0 1 2 3 4 5; do
        local start end
        start=$(date +%s%N)
        nice -n 10 djpeg -scale 1/4 -outfile /dev/null "$1/p0$((i % 2)).jpg"
        end=$(date +%s%N)
        times+=("$(((end - start) / 1000))")
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { printf "%.1f", (t[3] + t[4]) / 2000 }'
}

for set in "$pictures" "$restarts"; do
    echo "== $(basename "$set")"
    before=$(djpeg_quarter_ms "$set")
    run_in_test_prefix "$build/bench/view/cold_path_bench.exe" "$(wine_path "$set")" "$(wine_path "$small")" \
                       "$before"
    echo "djpeg 1/4 after the benchmark: $(djpeg_quarter_ms "$set") ms (before: $before ms)"
done
