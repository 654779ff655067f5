#!/usr/bin/env bash
# Builds the benchmarks in Release (build/bench, or BUILD_DIR) and reports, as medians over
# repeated runs, every figure beside its goal:
#   - start-up to the first frame and peak resident memory of the trainer on the demo set,
#     against a bare Qt window of the same size measured in the same run, runs taking turns
#     (beside them, for reference, the bare window with one line of text, and with a line in
#     each of the nine faces and sizes the trainer draws);
#   - the time of each handler of the window, against one frame (16 ms at 60 Hz);
#   - the quiz core alone;
#   - the teacher's results window opening 100 000 results (journal and archives) until its
#     table is shown, against 1 s; on 1 000 000 results, read on their thread until the table
#     is shown against 3 s, a keystroke in «Найти» and clearing it against 100 ms;
#   - the answer log: the write at «Оценка» (journal entry and answers) against one frame, and
#     the tab «Вопросы» on 1 000 000 answers until its figures are shown, against 2 s;
#   - the set editor: the preview after a keystroke against one frame, --build of 100 questions.
# ROUNDS (whole-process runs of each program, default 40) and REPETITIONS (of each in-process
# benchmark, default 10) trade time for steadier figures. Figures are not checked anywhere:
# benchmarks are not tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build/bench}
rounds=${ROUNDS:-40}
repetitions=${REPETITIONS:-10}

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target testolet_bench_core testolet_bench_bare_window \
  testolet_bench_text_window testolet_bench_faces_window testolet_bench_trainer \
  testolet_bench_startup testolet_bench_response \
  testolet_bench_results testolet_bench_results_million testolet_bench_answers \
  testolet_bench_editor

# Qt wants a private runtime folder; without one it warns on every start.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$build/runtime"
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
fi
export QT_QPA_PLATFORM=offscreen

# The trainer starts on a copy of the demo set, so that nothing lands in the repository.
demo="$build/demo-set"
rm -rf "$demo" && mkdir -p "$demo" && cp "$root"/demo/*.png "$root/demo/Коды.txt" "$demo"/

logs="$build/logs"
mkdir -p "$logs"
repeated=(--benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true)

echo "== The quiz core"
"$build/bench/core/testolet_bench_core" "${repeated[@]}" | tee "$logs/core.txt"
echo "== The window's handlers"
"$build/bench/response/testolet_bench_response" "${repeated[@]}" | tee "$logs/response.txt"
echo "== The results window"
"$build/bench/results/testolet_bench_results" "${repeated[@]}" | tee "$logs/results.txt"
"$build/bench/results/testolet_bench_results_million" --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true | tee -a "$logs/results.txt"
echo "== The answer log"
"$build/bench/answers/testolet_bench_answers" "${repeated[@]}" | tee "$logs/answers.txt"
echo "== The set editor"
"$build/bench/editor/testolet_bench_editor" "${repeated[@]}" | tee "$logs/editor.txt"
echo "== Start-up"
"$build/bench/startup/testolet_bench_startup" --rounds "$rounds" --folder "$demo" \
  --baseline "$build/bench/startup/testolet_bench_bare_window" \
  --trainer "$build/bench/startup/testolet_bench_trainer" \
  --reference "$build/bench/startup/testolet_bench_text_window" \
  --faces "$build/bench/startup/testolet_bench_faces_window" | tee "$logs/startup.txt"

echo
echo "######## Summary ($(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
for part in startup response results answers editor core; do
  sed -n '/^== /,$p' "$logs/$part.txt"
done
