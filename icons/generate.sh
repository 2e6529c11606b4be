#!/usr/bin/env bash
# Re-creates the packaging images from mercavolt.svg (needs ImageMagick).
# The results are committed; the build does not run this.
set -euo pipefail
cd "$(dirname "$0")"
for size in 32 128 256; do
  convert -background none -density 384 mercavolt.svg -resize "${size}x${size}" "PNG32:${size}x${size}.png"
done
cp 256x256.png 128x128@2x.png
convert 32x32.png 128x128.png 256x256.png icon.ico
