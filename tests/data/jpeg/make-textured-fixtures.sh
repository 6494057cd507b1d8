#!/usr/bin/env bash
# Makes the textured JPEG files of the tests that compare two decodes of one file pixel for pixel:
# noise over a plasma, so that every row differs from its neighbours and a row out of place shows.
# 131x93: neither side a multiple of any block size. Made by the distribution's cjpeg
# (libjpeg-turbo-progs) and ImageMagick's convert. Run from anywhere; writes beside this script.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

convert -seed 7 -size 131x93 plasma:fractal -attenuate 0.6 +noise Gaussian -depth 8 "$work/t.ppm"
cjpeg -quality 90 -sample 1x1 "$work/t.ppm" >textured_444.jpg
cjpeg -quality 90 -sample 2x1 "$work/t.ppm" >textured_422.jpg
cjpeg -quality 90 -sample 2x2 "$work/t.ppm" >textured_420.jpg
cjpeg -quality 90 -sample 1x2 "$work/t.ppm" >textured_440.jpg
cjpeg -quality 90 -grayscale "$work/t.ppm" >textured_gray.jpg
cjpeg -quality 90 -progressive "$work/t.ppm" >textured_progressive.jpg
cjpeg -quality 90 -restart 1 "$work/t.ppm" >textured_restart.jpg
cjpeg -quality 90 -arithmetic "$work/t.ppm" >textured_arithmetic.jpg
# Tall enough for a restart marker near halfway that begins a row of blocks and counts from the
# first again: one row of blocks per interval, and three blocks per interval for intervals that end
# within a row.
convert -seed 7 -size 131x517 plasma:fractal -attenuate 0.6 +noise Gaussian -depth 8 "$work/tall.ppm"
cjpeg -quality 90 -sample 1x1 -restart 1 "$work/tall.ppm" >textured_tall_restart_444.jpg
cjpeg -quality 90 -sample 2x1 -restart 1 "$work/tall.ppm" >textured_tall_restart_422.jpg
cjpeg -quality 90 -sample 2x2 -restart 1 "$work/tall.ppm" >textured_tall_restart_420.jpg
cjpeg -quality 90 -sample 1x2 -restart 1 "$work/tall.ppm" >textured_tall_restart_440.jpg
cjpeg -quality 90 -grayscale -restart 1 "$work/tall.ppm" >textured_tall_restart_gray.jpg
cjpeg -quality 90 -sample 2x2 -restart 3B "$work/tall.ppm" >textured_tall_restart_420_3b.jpg
# ImageMagick writes CMYK as YCCK with Adobe's marker, inverted.
convert "$work/t.ppm" -quality 90 -colorspace CMYK textured_ycck.jpg
