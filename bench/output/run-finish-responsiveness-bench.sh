#!/usr/bin/env bash
# Makes a folder of 200 pictures of 5 MB each, 1 GB in all (random bytes under a picture's name: a
# finish copies bytes, it does not decode them), once, and runs the finish responsiveness benchmark
# under Wine in the test prefix (made by the test suite's first test when it is missing) into a fresh
# destination.
#   bench/output/run-finish-responsiveness-bench.sh [BUILD_DIR]
set -euo pipefail
source "$(dirname "$0")/../wine-bench.sh"
pictures=$build/bench-finish/pictures
destination=$build/bench-finish/destination
mkdir -p "$pictures"
for i in $(seq 0 199); do
    picture=$pictures/$(printf 'IMG_%04d.JPG' "$i")
    if [ ! -f "$picture" ]; then
        head -c 5000000 /dev/urandom >"$picture"
    fi
done
rm -rf "$destination"
mkdir -p "$destination"
run_in_test_prefix "$build/bench/output/finish_responsiveness_bench.exe" "$(wine_path "$pictures")" \
    "$(wine_path "$destination")"
rm -rf "$destination"
