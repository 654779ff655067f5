#!/usr/bin/env bash
# Renders the PNG sizes of the icons, the trainer's and the editor's, from their SVGs (needs
# rsvg-convert from librsvg2-bin; ImageMagick's convert -density 300 also serves).
# The PNGs are committed; run this after changing the SVG.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for id in io.github.testolet.Testolet io.github.testolet.TestoletEditor; do
  for size in 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" "$here/$id.svg" -o "$here/$id-$size.png"
  done
done
