#!/usr/bin/env bash
# A small file system of a fixed size, for the tests that fill a drive for real.
#
#   tools/small-drive.sh mount FOLDER    mounts an empty 1 MiB tmpfs on FOLDER (needs root)
#   tools/small-drive.sh release FOLDER  unmounts it again
#
# Without the right to mount, FOLDER stays a plain folder, and the tests that need a full drive say
# they were skipped.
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
