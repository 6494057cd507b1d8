# Sourced by the benchmarks' run-*-bench.sh wrappers: root is the repository, build the build folder
# (the wrapper's first argument, else BUILD_DIR, else build), pictures and small the folders of the
# picture benchmarks' camera-sized and 640x480 pictures.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-${BUILD_DIR:-$root/build}}
pictures=$build/bench-pictures
small=$build/bench-pictures-small

# link_sources FOLDER: the two pictures source11.jpg and source12.jpg of FOLDER linked in turn as its 22
# pictures p00.jpg ... p21.jpg. Every picture is its own path, so that each step shows another file;
# hard links cost no space.
link_sources() {
    for i in $(seq 0 21); do
        ln -f "$1/source$((11 + i % 2)).jpg" "$1/$(printf 'p%02d.jpg' "$i")"
    done
}

# linked_pictures FOLDER MAKE...: two noisy pictures like real photographs, made once by ImageMagick from
# the options MAKE that draw and size them, linked as the 22 pictures of FOLDER.
linked_pictures() {
    local folder=$1
    shift
    mkdir -p "$folder"
    for seed in 11 12; do
        if [ ! -f "$folder/source$seed.jpg" ]; then
            convert -seed $seed "$@" -attenuate 0.4 +noise Gaussian -quality 92 -sampling-factor 2x2 \
                    "$folder/source$seed.jpg"
        fi
    done
    link_sources "$folder"
}

# The picture size of a camera: 6000x4000.
camera_pictures() {
    linked_pictures "$1" -size 600x400 plasma:fractal -resize '6000x4000!'
}

# The size of the small pictures the picture benchmarks set the camera-sized ones against: 640x480.
small_pictures() {
    linked_pictures "$1" -size 640x480 plasma:fractal
}

# restart_pictures FOLDER CAMERA_FOLDER: the camera pictures of CAMERA_FOLDER encoded again by cjpeg
# with a restart marker after every row of blocks, as many cameras write them, made once and linked
# as the 22 pictures of FOLDER.
restart_pictures() {
    local folder=$1 camera=$2
    mkdir -p "$folder"
    for seed in 11 12; do
        if [ ! -f "$folder/source$seed.jpg" ]; then
            djpeg "$camera/source$seed.jpg" | cjpeg -quality 92 -sample 2x2 -restart 1 >"$folder/source$seed.jpg"
        fi
    done
    link_sources "$folder"
}

# The path Wine gives FOLDER of this machine.
wine_path() {
    echo "Z:${1//\//\\}"
}

# run_in_test_prefix PROGRAM ARGUMENT...: runs a benchmark under Wine in the test prefix (made by the
# test suite's first test when it is missing), niced below the other work of the machine.
run_in_test_prefix() {
    local prefix=$build/wine-prefix
    if [ ! -f "$prefix/system.reg" ]; then
        (cd "$build" && ctest -R wine_prefix >/dev/null)
    fi
    WINEPREFIX=$prefix WINEDEBUG=-all nice -n 10 "$root/tools/wine-run.sh" "$@"
}
