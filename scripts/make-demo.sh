#!/usr/bin/env bash
# Regenerates the demo question set: builds make-demo-pictures, then draws every question of
# demo/source/questions.json into demo/qNN.png and writes demo/Коды.txt.
# Edit the description, run this script, look at the pictures, commit demo/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build/demo}
"$root/scripts/install-deps.sh"
# Configuring again is quick and repairs a build folder whose last configure failed.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target make-demo-pictures -j"$(nproc)"
# Pictures of questions that were removed from the description must not stay behind.
find "$root/demo" -maxdepth 1 -name '*.png' -delete
QT_QPA_PLATFORM=offscreen "$build/tools/make-demo-pictures" \
  "$root/demo/source/questions.json" "$root/demo"
