#!/usr/bin/env bash
# A small file system of a fixed size, for the tests that fill a drive for real.
#
#   tools/small-drive.sh mount FOLDER            mounts an empty 1 MiB tmpfs on FOLDER (needs root)
#   tools/small-drive.sh read-only FOLDER PICTURE mounts a 1 MiB tmpfs on FOLDER that no one, root
#                                                included, can write: an empty "destination" and
#                                                "library", and a "pictures" folder of two copies of
#                                                PICTURE listed in an information file
#   tools/small-drive.sh release FOLDER          unmounts either again
#
# Without the right to mount, FOLDER stays a plain folder, and the tests that need a full drive or a
# read-only one say they were skipped.
set -euo pipefail

action=$1
folder=$2

case $action in
mount)
    mkdir -p "$folder"
    if mountpoint -q "$folder"; then
        find "$folder" -mindepth 1 -delete
    elif ! mount -t tmpfs -o size=1m,mode=0777 imageloader-small-drive "$folder" 2>/dev/null; then
        echo "small-drive.sh: cannot mount a tmpfs on $folder (not root?); the full-drive tests will skip" >&2
    fi
    ;;
read-only)
    picture=$3
    mkdir -p "$folder"
    if mountpoint -q "$folder"; then
        umount "$folder"
    fi
    if ! mount -t tmpfs -o size=1m,mode=0777 imageloader-read-only-drive "$folder" 2>/dev/null; then
        echo "small-drive.sh: cannot mount a tmpfs on $folder (not root?); the read-only tests will skip" >&2
        exit 0
    fi
    mkdir "$folder/destination" "$folder/library" "$folder/pictures"
    cp "$picture" "$folder/pictures/p1.jpg"
    cp "$picture" "$folder/pictures/p2.jpg"
    printf '// image loader information file\r\n2\r\np1.jpg,0,0,before\r\np2.jpg,0,0,\r\n' \
        >"$folder/pictures/_imageloader.txt"
    mount -o remount,ro "$folder"
    ;;
release)
    if mountpoint -q "$folder"; then
        umount "$folder"
    fi
    ;;
*)
    echo "usage: small-drive.sh mount|release FOLDER" >&2
    exit 2
    ;;
esac
