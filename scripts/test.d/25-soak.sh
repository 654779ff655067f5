#!/usr/bin/env bash
# CI stage: the long runs (label "soak") of the ordinary build, each with a time of its own.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$root/build/test}
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -L soak
echo "soak stage: ${SECONDS}s"
