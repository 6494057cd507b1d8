#!/usr/bin/env bash
# Prints the folder that holds the build of dlib for the given target, "mingw" (64-bit Windows) or
# "native". Like libjpeg-turbo's, it lies outside every build folder, so worktrees, clean builds and
# reruns of the set-up share one build per version and target.
set -euo pipefail
. "$(dirname "$0")/dlib-version.sh"
echo "${XDG_CACHE_HOME:-$HOME/.cache}/imageloader/dlib-${dlib_version}-$1"
