#!/usr/bin/env bash
# Cross-builds the distribution's own libjpeg-turbo source package, at the version of the installed
# development package, for 64-bit Windows: static, SIMD on. Does nothing when that build exists.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
prefix=$("$root/tools/libjpeg-turbo-prefix.sh")
[ -f "$prefix/.complete" ] && exit 0

mkdir -p "$(dirname "$prefix")"
# Two set-ups at once (two worktrees) must not build into the same folder.
exec 9>"$prefix.lock"
flock 9
[ -f "$prefix/.complete" ] && exit 0

version=$(dpkg-query -W -f='${Version}' libjpeg62-turbo-dev)
work=$(mktemp -d "$prefix.build.XXXXXX")
trap 'rm -rf "$work"' EXIT
started=$SECONDS
fetch_source() { (cd "$work" && apt-get source -qq --download-only "libjpeg-turbo=$version" >/dev/null 2>&1); }
# Package lists older than the source entry know no source packages yet.
fetch_source || { apt-get update -qq && fetch_source; }
# apt has checked the files against the signed archive index; the uploader's key is not needed.
(cd "$work" && dpkg-source --no-check -x ./*.dsc source >/dev/null)
# A folder without the completion mark is what an interrupted build left.
rm -rf "$prefix"
cmake -S "$work/source" -B "$work/build" -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=x86_64 \
      -DCMAKE_C_COMPILER=x86_64-w64-mingw32-gcc-posix -DCMAKE_RC_COMPILER=x86_64-w64-mingw32-windres \
      -DCMAKE_ASM_NASM_COMPILER=nasm -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$work/unused" \
      -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON -DREQUIRE_SIMD=ON \
      -DWITH_ARITH_DEC=ON -DWITH_ARITH_ENC=OFF >/dev/null
# Only the library: the command-line tools are not needed.
cmake --build "$work/build" -j"$(nproc)" --target jpeg-static >/dev/null
staging="$work/prefix"
mkdir -p "$staging/lib" "$staging/include"
cp "$work/build/libjpeg.a" "$staging/lib/"
cp "$work/build/jconfig.h" "$work/source/jpeglib.h" "$work/source/jmorecfg.h" "$work/source/jerror.h" \
   "$staging/include/"
# The licence texts go with the library, so a package of the program can take them from here.
cp "$work/source/LICENSE.md" "$work/source/README.ijg" "$staging/"
# Renamed into place only when whole, so an interrupted build is never taken for a finished one.
touch "$staging/.complete"
mv "$staging" "$prefix"
echo "libjpeg-turbo $version for Windows built in $((SECONDS - started)) s into $prefix"
