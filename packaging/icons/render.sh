#!/usr/bin/env bash
# Renders the PNG sizes of the icon from its SVG (needs rsvg-convert from librsvg2-bin).
# The PNGs are committed; run this after changing the SVG.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for size in 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" "$here/io.github.testolet.Testolet.svg" \
    -o "$here/io.github.testolet.Testolet-$size.png"
done
