#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy) over the core's sources. Fails on any finding, a
# function above the cognitive complexity of .clang-tidy among them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TIDY_BUILD_DIR:-$root/build/tidy}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
run-clang-tidy-14 -p "$build" -j"$(nproc)" -quiet "$root/quiz/.*\.cpp$" >"$log" 2>&1 || status=$?
findings=$(sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '(warning|error): ' | sort -u || true)
if [ -n "$findings" ] || [ "$status" -ne 0 ]; then
  echo "clang-tidy found:"
  sed "s|$root/||" <<<"${findings:-$(cat "$log")}"
  exit 1
fi
echo "clang-tidy: the core is clean."
