#!/usr/bin/env bash
# Prints the folder that holds the Windows build of libjpeg-turbo for the version of the distribution's
# development package installed here. It lies outside every build folder, so worktrees, clean builds
# and reruns of the set-up share one build per version.
set -euo pipefail
version=$(dpkg-query -W -f='${Version}' libjpeg62-turbo-dev)
echo "${XDG_CACHE_HOME:-$HOME/.cache}/imageloader/libjpeg-turbo-${version#*:}-mingw"
