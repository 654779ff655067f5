#!/usr/bin/env bash
# CI stage: clang-tidy over the core (scripts/tidy.sh).
set -euo pipefail
bash "$(dirname "$0")/../tidy.sh"
echo "tidy stage: ${SECONDS}s"
