#!/usr/bin/env bash
# Runs the pupil snap benchmark under Wine in the test prefix (made by the test suite's first test when it
# is missing); the benchmark renders its camera-sized face picture into the build folder once.
#   bench/view/run-pupil-snap-bench.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-${BUILD_DIR:-$root/build}}
source "$root/bench/wine-bench.sh"
pictures=$build/bench-pictures
mkdir -p "$pictures"
run_in_test_prefix "$build/bench/view/pupil_snap_bench.exe" "$(wine_path "$pictures")"
