#!/usr/bin/env bash
# Makes the textured JPEG files of the tests that compare decodes of one file pixel for pixel: noise
# over a plasma, so that every row differs from its neighbours and a row out of place shows.
# 131x93: neither side a multiple of any block size. Made by the distribution's cjpeg
# (libjpeg-turbo-progs) and ImageMagick's convert. Run from anywhere; writes beside this script.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

convert -seed 7 -size 131x93 plasma:fractal -attenuate 0.6 +noise Gaussian -depth 8 "$work/t.ppm"
cjpeg -quality 90 -sample 2x2 "$work/t.ppm" >textured_420.jpg
cjpeg -quality 90 -progressive "$work/t.ppm" >textured_progressive.jpg
# ImageMagick writes CMYK as YCCK with Adobe's marker, inverted.
convert "$work/t.ppm" -quality 90 -colorspace CMYK textured_ycck.jpg
