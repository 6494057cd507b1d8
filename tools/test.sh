#!/usr/bin/env bash
# Sets everything up on a fresh machine, builds, and runs the whole test suite: under Wine for the
# Windows program, then natively for the portable core (its own build folder, BUILD_NATIVE_DIR), and
# the core once more built with AddressSanitizer and UndefinedBehaviorSanitizer (BUILD_SANITIZE_DIR),
# where any report fails its test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
"$root/tools/build.sh"
(cd "${BUILD_DIR:-$root/build}" && ctest --output-on-failure)

native=${BUILD_NATIVE_DIR:-$root/build-native}
cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$native" -j"$(nproc)"
ctest --test-dir "$native" --output-on-failure

sanitize=${BUILD_SANITIZE_DIR:-$root/build-san}
cmake -S "$root" -B "$sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DIMAGELOADER_SANITIZERS=ON >/dev/null
cmake --build "$sanitize" -j"$(nproc)"
ctest --test-dir "$sanitize" --output-on-failure
