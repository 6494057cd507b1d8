#!/usr/bin/env bash
# Makes two camera-sized JPEG files (6000x4000, noisy like a real photograph) and two of 640x480 with
# ImageMagick, once, links each size as 22 pictures of a folder, and runs the picture benchmark under
# Wine in the test prefix (made by the test suite's first test when it is missing).
#   bench/view/run-picture-bench.sh [BUILD_DIR]
set -euo pipefail
source "$(dirname "$0")/../wine-bench.sh"
camera_pictures "$pictures"
small_pictures "$small"
run_in_test_prefix "$build/bench/view/picture_bench.exe" "$(wine_path "$pictures")" "$(wine_path "$small")"
