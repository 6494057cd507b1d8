#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks to build, test and run the program. Safe to run again.
set -euo pipefail

packages=(
    cmake make g++ pkg-config
    clang libclang-rt-dev   # the fuzz targets (tools/fuzz.sh); the sanitizer run of tools/test.sh uses g++
    g++-mingw-w64-x86-64-posix mingw-w64-tools
    googletest
    wine wine64
    xvfb xauth x11-utils fonts-ipafont-gothic
    imagemagick python3
    libexif-dev
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    # Wine draws windows and text through the X libraries it only recommends: take recommendations too.
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi
