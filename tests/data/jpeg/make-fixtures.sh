#!/usr/bin/env bash
# Makes the JPEG files of the decoder's tests with real encoders: the distribution's cjpeg
# (libjpeg-turbo-progs), ImageMagick's convert, and Pillow (python3-pil) for Adobe CMYK, which neither
# of the others writes. Every picture shows four flat quarters, so that a test can check the colour
# in the middle of each. Run from anywhere; writes beside this script.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Top left red, top right green, bottom left blue, bottom right yellow.
quarters() { # width height file
    local w=$(($1 / 2)) h=$(($2 / 2))
    convert -size ${w}x$h xc:'rgb(200,40,40)' xc:'rgb(40,160,60)' +append \
            \( -size ${w}x$h xc:'rgb(50,70,200)' xc:'rgb(230,220,120)' +append \) -append -depth 8 "$3"
}
quarters 128 96 "$work/q.ppm"

cjpeg -sample 2x2 "$work/q.ppm" >cjpeg_420.jpg
cjpeg -sample 1x1 "$work/q.ppm" >cjpeg_444.jpg
cjpeg -sample 2x1 "$work/q.ppm" >cjpeg_422.jpg
cjpeg -sample 1x2 "$work/q.ppm" >cjpeg_440.jpg
cjpeg -sample 4x1 "$work/q.ppm" >cjpeg_411.jpg
cjpeg -progressive "$work/q.ppm" >cjpeg_progressive.jpg
cjpeg -restart 1B "$work/q.ppm" >cjpeg_restart.jpg
cjpeg -grayscale "$work/q.ppm" >cjpeg_gray.jpg
cjpeg -arithmetic "$work/q.ppm" >cjpeg_arithmetic.jpg
cjpeg -arithmetic -progressive "$work/q.ppm" >cjpeg_arithmetic_progressive.jpg
cjpeg -optimize "$work/q.ppm" >cjpeg_optimized.jpg
convert "$work/q.ppm" -quality 90 magick_baseline.jpg
convert "$work/q.ppm" -quality 90 -interlace JPEG magick_progressive.jpg
convert "$work/q.ppm" -quality 90 -colorspace Gray magick_gray.jpg
# ImageMagick writes CMYK as YCCK with Adobe's marker, inverted.
convert "$work/q.ppm" -quality 90 -colorspace CMYK magick_ycck.jpg
# Pillow writes CMYK as it is, with Adobe's marker, inverted.
/usr/bin/python3 -c "
from PIL import Image
Image.open('$work/q.ppm').convert('CMYK').save('pillow_cmyk.jpg', quality=90)"

# Rows of an odd width, 101 pixels, end between two DIB row boundaries when packed three bytes a pixel.
convert "$work/q.ppm" -resize '101x75!' -depth 8 "$work/odd.ppm"
cjpeg -sample 2x2 "$work/odd.ppm" >cjpeg_101x75.jpg
cjpeg -grayscale "$work/odd.ppm" >cjpeg_gray_101x75.jpg
convert "$work/odd.ppm" -quality 90 -colorspace CMYK magick_ycck_101x75.jpg
/usr/bin/python3 -c "
from PIL import Image
Image.open('$work/odd.ppm').convert('CMYK').save('pillow_cmyk_101x75.jpg', quality=90)"

# 8000x6000, the size of the biggest camera pictures.
quarters 8000 6000 "$work/big.ppm"
cjpeg -optimize -sample 2x2 "$work/big.ppm" >cjpeg_8000x6000.jpg
# The same with a restart marker after every row of blocks, as many cameras write them.
cjpeg -optimize -sample 2x2 -restart 1 "$work/big.ppm" >cjpeg_8000x6000_restart.jpg

# Cut in the middle of the picture data: the top rows decode, the rest is missing.
/usr/bin/python3 - <<'PY'
data = open('cjpeg_444.jpg', 'rb').read()
scan = data.index(b'\xff\xda')
scan += 2 + (data[scan + 2] << 8 | data[scan + 3])
open('cut_short.jpg', 'wb').write(data[:scan + (len(data) - scan) // 2])
PY

# Decompression bombs: small files whose frame header declares 50000x50000 or 20000x20000 pixels.
bomb() { # source width height file
    /usr/bin/python3 - "$@" <<'PY'
import sys
source, width, height, target = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
data = bytearray(open(source, 'rb').read())
i = 2
while data[i + 1] not in (0xC0, 0xC1, 0xC2):
    i += 2 + (data[i + 2] << 8 | data[i + 3])
data[i + 5:i + 9] = bytes([height >> 8, height & 255, width >> 8, width & 255])
open(target, 'wb').write(data)
PY
}
bomb cjpeg_420.jpg 50000 50000 bomb_50000.jpg
bomb cjpeg_420.jpg 20000 20000 bomb_20000.jpg
bomb cjpeg_progressive.jpg 50000 50000 bomb_progressive.jpg
