#!/usr/bin/env bash
# Makes two camera-sized JPEG files (6000x4000, noisy like a real photograph) and two of 640x480 with
# ImageMagick, once, links each size as 22 pictures of a folder, and runs the picture benchmark under
# Wine in the test prefix (made by the test suite's first test when it is missing).
#   bench/view/run-picture-bench.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-${BUILD_DIR:-$root/build}}
source "$root/bench/wine-bench.sh"
pictures=$build/bench-pictures
small=$build/bench-pictures-small
camera_pictures "$pictures"
linked_pictures "$small" -size 640x480 plasma:fractal
run_in_test_prefix "$build/bench/view/picture_bench.exe" "$(wine_path "$pictures")" "$(wine_path "$small")"
