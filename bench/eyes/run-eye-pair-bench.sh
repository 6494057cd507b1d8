#!/usr/bin/env bash
# Runs the eye pair benchmark under Wine in the test prefix (made by the test suite's first test when it
# is missing); it draws its own pictures and reads the face photographs beside the project.
#   bench/eyes/run-eye-pair-bench.sh [BUILD_DIR]
set -euo pipefail
source "$(dirname "$0")/../wine-bench.sh"
run_in_test_prefix "$build/bench/eyes/eye_pair_bench.exe"
