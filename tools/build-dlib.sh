#!/usr/bin/env bash
# Builds the distribution's dlib source package as a static library, for 64-bit Windows ("mingw") or
# for this machine ("native", for the tests natively and under the sanitizers): the same source and the
# same options for both, so that a face is found in the same box either way. Only what the face detector
# needs: no GUI, no BLAS or LAPACK, no image files, SSE4 (AVX changes nothing in its results but speed
# on the machines a shop has, and not every one has it). Does nothing when that build exists.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:?build-dlib.sh mingw|native}
. "$root/tools/dlib-version.sh"
prefix=$("$root/tools/dlib-prefix.sh" "$target")
[ -f "$prefix/.complete" ] && exit 0

mkdir -p "$(dirname "$prefix")"
exec 9>"$prefix.lock"
flock 9
[ -f "$prefix/.complete" ] && exit 0

work=$(mktemp -d "$prefix.build.XXXXXX")
trap 'rm -rf "$work"' EXIT
started=$SECONDS
# apt-get source would also fetch the package's 200 MB tarball of trained models, which are not needed:
# only the source description and the source tarball are fetched, each checked against the SHA-256 that
# apt takes from the signed archive index.
uris() { apt-get source --print-uris -qq "dlib=$dlib_version" 2>/dev/null | grep "^'"; }
listing=$(uris) || { apt-get update -qq && listing=$(uris); }
upstream=${dlib_version%-*}
for file in "dlib_${dlib_version}.dsc" "dlib_${upstream}.orig.tar.bz2"; do
    line=$(grep " $file " <<<"$listing")
    uri=$(cut -d"'" -f2 <<<"$line")
    sum=$(awk '{print $4}' <<<"$line")
    curl -sSfL -o "$work/$file" "$uri"
    echo "${sum#SHA256:}  $work/$file" | sha256sum -c --quiet -
done
# The description names the tarball's checksum too: it must be the tarball the package was made from.
grep -q "$(sha256sum "$work/dlib_${upstream}.orig.tar.bz2" | cut -d' ' -f1) " "$work/dlib_${dlib_version}.dsc"
tar -xjf "$work/dlib_${upstream}.orig.tar.bz2" -C "$work"
source=$(find "$work" -mindepth 2 -maxdepth 2 -name dlib -type d | head -n1)

case $target in
mingw)
    compilers=(-DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=x86_64
               -DCMAKE_C_COMPILER=x86_64-w64-mingw32-gcc-posix -DCMAKE_CXX_COMPILER=x86_64-w64-mingw32-g++-posix
               -DCMAKE_RC_COMPILER=x86_64-w64-mingw32-windres
               -DCMAKE_FIND_ROOT_PATH=/usr/x86_64-w64-mingw32 -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY
               -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY -DCMAKE_FIND_ROOT_PATH_MODE_PROGRAM=NEVER) ;;
native)
    compilers=() ;;
*)
    echo "build-dlib.sh: unknown target $target" >&2
    exit 2 ;;
esac
rm -rf "$prefix"
# The library's messages name its source files: by their paths inside the source tree, not this machine's.
cmake -S "$source" -B "$work/build" "${compilers[@]}" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_CXX_FLAGS="-fmacro-prefix-map=$(dirname "$source")/=" \
      -DCMAKE_INSTALL_PREFIX="$work/prefix" -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
      -DDLIB_NO_GUI_SUPPORT=ON -DDLIB_USE_BLAS=OFF -DDLIB_USE_LAPACK=OFF -DDLIB_USE_CUDA=OFF \
      -DDLIB_USE_MKL_FFT=OFF -DDLIB_LINK_WITH_SQLITE3=OFF -DDLIB_JPEG_SUPPORT=OFF \
      -DDLIB_PNG_SUPPORT=OFF -DDLIB_GIF_SUPPORT=OFF -DDLIB_WEBP_SUPPORT=OFF \
      -DDLIB_ENABLE_ASSERTS=OFF -DDLIB_ENABLE_STACK_TRACE=OFF \
      -DUSE_SSE2_INSTRUCTIONS=ON -DUSE_SSE4_INSTRUCTIONS=ON -DUSE_AVX_INSTRUCTIONS=OFF >"$work/configure.log"
cmake --build "$work/build" -j"${BUILD_JOBS:-2}" >"$work/build.log"
cmake --install "$work/build" >/dev/null
# The licence text goes with the library, so a package of the program can take it from here.
cp "$source/LICENSE.txt" "$work/prefix/"
touch "$work/prefix/.complete"
mv "$work/prefix" "$prefix"
echo "dlib $dlib_version for $target built in $((SECONDS - started)) s into $prefix"
