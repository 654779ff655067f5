#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build=${BUILD_DIR:-$root/build/test}
jobs=$(nproc)
# CI builds with every warning an error; a developer's build only shows them.
werror=OFF
[ "${CI:-}" = true ] && werror=ON
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTESTOLET_WERROR="$werror"
cmake --build "$build" -j"$jobs"
# Soaks run later as a stage of their own, with their own time.
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j"$jobs" -LE soak
# Further stages (sanitizers, fuzzing, packaging), each a script of its own.
for stage in "$root"/scripts/test.d/*.sh; do
  [ -e "$stage" ] || continue
  echo "== $(basename "$stage")"
  bash "$stage"
done
