#!/usr/bin/env bash
# Makes two camera-sized JPEG files (6000x4000, noisy like a real photograph) with ImageMagick, once,
# links them as 22 pictures of one folder, and runs the read-ahead benchmark under Wine in the test
# prefix (made by the test suite's first test when it is missing).
#   bench/decode/run-read-ahead-bench.sh [BUILD_DIR]
set -euo pipefail
source "$(dirname "$0")/../wine-bench.sh"
camera_pictures "$pictures"
run_in_test_prefix "$build/bench/decode/read_ahead_bench.exe" "$(wine_path "$pictures")"
