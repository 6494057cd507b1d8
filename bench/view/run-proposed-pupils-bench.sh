#!/usr/bin/env bash
# Runs the proposed pupils benchmark under Wine in the test prefix (made by the test suite's first test
# when it is missing); the benchmark renders its camera-sized face picture into the build folder once.
#   bench/view/run-proposed-pupils-bench.sh [BUILD_DIR]
set -euo pipefail
source "$(dirname "$0")/../wine-bench.sh"
mkdir -p "$pictures"
run_in_test_prefix "$build/bench/view/proposed_pupils_bench.exe" "$(wine_path "$pictures")"
