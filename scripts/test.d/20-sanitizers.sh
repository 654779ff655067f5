#!/usr/bin/env bash
# CI stage: the whole test suite, window tests included, built and run under AddressSanitizer
# (with LeakSanitizer) and UndefinedBehaviorSanitizer in build/asan.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${ASAN_BUILD_DIR:-$root/build/asan}
jobs=$(nproc)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTESTOLET_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$jobs"
# Leaks are reported, except those of the third-party libraries named in lsan.supp.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$root/scripts/lsan.supp:print_suppressions=0
export QT_QPA_PLATFORM=offscreen
# The long run of the window drives 400 tests here; the soak stage drives 2 000 in the ordinary build.
export TESTOLET_LONG_RUN_TESTS=${TESTOLET_LONG_RUN_TESTS:-400}
ctest --test-dir "$build" --output-on-failure -j"$jobs" -LE soak
echo "sanitizer stage: ${SECONDS}s"
