#!/usr/bin/env bash
# Runs the eye pair benchmark under Wine in the test prefix (made by the test suite's first test when it
# is missing); it draws its own pictures and reads the face photographs beside the project. One whole
# photograph of those is enlarged to a camera's 6000x4000 and padded grey, made once in the build
# folder; without the photographs its row is skipped.
#   bench/eyes/run-eye-pair-bench.sh [BUILD_DIR]
set -euo pipefail
source "$(dirname "$0")/../wine-bench.sh"
whole=$root/../shared/faces/wide/face03.jpg
enlarged=$build/bench-face-photograph/face03-6000x4000.jpg
photograph=()
if [ -f "$whole" ]; then
    if [ ! -f "$enlarged" ]; then
        mkdir -p "$(dirname "$enlarged")"
        convert "$whole" -resize 6000x4000 -background '#808080' -gravity center -extent 6000x4000 \
                -quality 92 -sampling-factor 2x2 "$enlarged"
    fi
    photograph=("$(wine_path "$enlarged")")
fi
run_in_test_prefix "$build/bench/eyes/eye_pair_bench.exe" "${photograph[@]}"
