#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks to build, test and run the program. Safe to run again.
set -euo pipefail

packages=(
    cmake make g++ pkg-config
    clang libclang-rt-dev   # the fuzz targets (tools/fuzz.sh); the sanitizer run of tools/test.sh uses g++
    g++-mingw-w64-x86-64-posix mingw-w64-tools
    googletest
    wine wine64 fonts-wine   # fonts-wine: the symbol font of the title bar's buttons
    xvfb xauth x11-utils fonts-ipafont-gothic
    imagemagick python3
    libexif-dev
    libjpeg62-turbo-dev libjpeg-turbo-progs   # the native build's JPEG decoder; cjpeg for the fixtures
    nasm dpkg-dev                             # the Windows build of the same decoder from its source package
    curl bzip2                                # dlib's source tarball (tools/build-dlib.sh)
)

# The Windows build takes libjpeg-turbo from the distribution's own source package: a source entry for
# the archive the machine already uses.
source_list=/etc/apt/sources.list.d/imageloader-deb-src.sources
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
if [ ! -f "$source_list" ]; then
    $sudo tee "$source_list" >/dev/null <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
    $sudo apt-get update -qq
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    # Wine draws windows and text through the X libraries it only recommends: take recommendations too.
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi

"$(dirname "$0")/build-libjpeg-turbo.sh"
# The face detector, from the distribution's dlib source package, for Windows and for the native tests.
"$(dirname "$0")/build-dlib.sh" mingw
"$(dirname "$0")/build-dlib.sh" native
