#!/usr/bin/env bash
# Sets up what is missing, builds the program if needed and makes the package a shop installs by
# copying: build/ImageLoader-VERSION.zip (BUILD_DIR for another build folder).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
"$root/tools/build.sh" imageloader_package
# The newest, should an older version's package lie beside it.
ls -t "${BUILD_DIR:-$root/build}"/ImageLoader-*.zip | head -n 1
