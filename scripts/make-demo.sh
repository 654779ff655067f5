#!/usr/bin/env bash
# Regenerates the demo question set: make-demo-source turns demo/source/questions.json into the
# set editor's source (demo/Набор.testolet.json and the figures in demo/исходники/), then
# testolet-editor --build draws every question into demo/qNN.png and writes demo/Коды.txt.
# Edit the description (or open demo/ in the editor), run this script, look at the pictures,
# commit demo/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build/demo}
"$root/scripts/install-deps.sh"
# Configuring again is quick and repairs a build folder whose last configure failed.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target make-demo-source testolet-editor -j"$(nproc)"
# Pictures and figures of questions that were removed from the description must not stay behind.
find "$root/demo" -maxdepth 1 -name '*.png' -delete
find "$root/demo" -maxdepth 1 -name 'q*.txt' -delete
rm -rf "$root/demo/исходники"
QT_QPA_PLATFORM=offscreen "$build/tools/make-demo-source" \
  "$root/demo/source/questions.json" "$root/demo"
QT_QPA_PLATFORM=offscreen "$build/editor/testolet-editor" --build "$root/demo"
