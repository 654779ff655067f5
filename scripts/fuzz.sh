#!/usr/bin/env bash
# Fuzzes the core and the editor's readers: builds the libFuzzer targets with clang in build/fuzz and runs each for
# SECONDS (default 60) on the seed corpus in fuzz/corpus/<target>. New inputs that libFuzzer
# finds go to build/fuzz/corpus/<target>, crashes to build/fuzz/crashes/<target>.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]   (targets: field_reader question_file typed_count
# class_journal answer_log record_line lock_owner picture_description, and where Qt 6 is
# found source_json markup)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
targets=("$@")
build=${FUZZ_BUILD_DIR:-$root/build/fuzz}
jobs=$(nproc)

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTESTOLET_FUZZ=ON -DTESTOLET_WINDOW=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target fuzzers
if [ ${#targets[@]} -eq 0 ]; then
  targets=(field_reader question_file typed_count class_journal answer_log record_line lock_owner
           picture_description)
  # The editor's fuzzers need Qt; the build leaves them out where it finds none.
  [ -x "$build/fuzz/fuzz_source_json" ] && targets+=(source_json)
  [ -x "$build/fuzz/fuzz_markup" ] && targets+=(markup)
fi

status=0
for target in "${targets[@]}"; do
  corpus=$build/corpus/$target
  crashes=$build/crashes/$target
  mkdir -p "$corpus" "$crashes"
  log=$build/$target.log
  # A target's dictionary of the words of its format, where it has one.
  dict=()
  [ -f "$root/fuzz/$target.dict" ] && dict=(-dict="$root/fuzz/$target.dict")
  echo "-- fuzz_$target for ${seconds}s"
  # A run of one input longer than 10 s is a hang; 2 GB of memory is a leak or a blow-up.
  if ! UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/fuzz/fuzz_$target" "$corpus" "$root/fuzz/corpus/$target" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -artifact_prefix="$crashes/" -print_final_stats=1 "${dict[@]}" >"$log" 2>&1; then
    status=1
    echo "fuzz_$target FAILED; the last lines of $log:"
    tail -n 40 "$log"
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n1 || true)
  echo "fuzz_$target: ${runs:-?} executions in ${seconds}s, ${cov:-cov: ?}, corpus $(ls "$corpus" | wc -l) files"
done
exit $status
