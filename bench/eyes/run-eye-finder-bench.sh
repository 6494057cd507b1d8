#!/usr/bin/env bash
# Runs the eye finder benchmark under Wine in the test prefix (made by the test suite's first test when
# it is missing); it draws its own picture.
#   bench/eyes/run-eye-finder-bench.sh [BUILD_DIR]
set -euo pipefail
source "$(dirname "$0")/../wine-bench.sh"
run_in_test_prefix "$build/bench/eyes/eye_finder_bench.exe"
