#!/usr/bin/env bash
# CI stage: fuzzes each target for a bounded time (FUZZ_SECONDS, default 45).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
"$root/scripts/fuzz.sh" "${FUZZ_SECONDS:-45}"
echo "fuzz stage: ${SECONDS}s"
