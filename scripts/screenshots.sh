#!/usr/bin/env bash
# Makes the README's screenshots of the trainer and of the set editor, on a virtual X screen:
#   docs/screenshots/trainer.png          the trainer on the demo set, a question answered
#   docs/screenshots/editor-typed.png     the editor with a typed question and its figure
#   docs/screenshots/editor-picture.png   the editor with a screenshot cropped with the mouse
#   docs/screenshots/editor-problems.png  the editor on a hand-made set with problems listed
# Builds the two programs first (in build/release, configured as Release if new, or BUILD_DIR). SCREEN picks the X
# display (default :114), so that it does not meet another one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build/release}
display=${SCREEN:-:114}
out=$root/docs/screenshots
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is missing (xvfb, xdotool, imagemagick)" >&2; exit 1; }
done
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"${JOBS:-4}" --target testolet testolet-editor

scratch=$(mktemp -d)
Xvfb "$display" -screen 0 1366x768x24 >/dev/null 2>&1 &
xvfb=$!
started=()
cleanup() {
  for pid in "${started[@]}" "$xvfb"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT
# The trainer remembers its last set in the scratch folder, not in the user's settings.
export DISPLAY=$display XDG_RUNTIME_DIR=$scratch/runtime XDG_CONFIG_HOME=$scratch/config \
  XDG_DATA_HOME=$scratch/data
mkdir -m 700 "$XDG_RUNTIME_DIR"
sleep 1
mkdir -p "$out"

# Starts a program in a folder and waits for its window: its id in $window.
start() { # FOLDER TITLE PROGRAM [ARGUMENT]
  (cd "$1" && exec "${@:3}") >/dev/null 2>&1 &
  started+=($!)
  window=$(xdotool search --sync --onlyvisible --name "$2" | head -n 1)
}
stop_last() { kill "${started[-1]}"; unset 'started[-1]'; sleep 0.5; }
click() { # WINDOW X Y, in the window's pixels
  xdotool mousemove --window "$1" "$2" "$3" click 1
  sleep 0.5
}

# The trainer: register, take the first question and answer it with «Б».
cp -r "$root/demo" "$scratch/trainer"
start "$scratch/trainer" "Тестолёт" "$build/app/testolet"
trainer=$window
sleep 1
xdotool windowfocus --sync "$trainer"
xdotool type --delay 30 "Иванова Мария 11А"
click "$trainer" 84 72         # «Регистрация» (600, 840 twips and half its size)
xdotool key Return             # the count prompt: all questions
sleep 0.5
click "$trainer" 408 416       # «Вопрос»
click "$trainer" 148 432       # the answer button «Б»
xdotool mousemove 5 5          # no hover colour in the picture
sleep 0.5
import -window "$trainer" "$out/trainer.png"
import -window root "$scratch/screen.png"
eval "$(xdotool getwindowgeometry --shell "$trainer")"  # X, Y, WIDTH, HEIGHT on the screen
stop_last

# The editor on the demo set: its first question is typed, with a graph beside the text.
cp -r "$root/demo" "$scratch/typed"
start "$scratch/typed" "Редактор наборов" "$build/editor/testolet-editor" .
sleep 1.5
import -window "$window" "$out/editor-typed.png"
stop_last

# A question made from a screenshot of the whole screen: the trainer's question cut out of it.
mkdir -p "$scratch/picture/исходники"
cp "$scratch/screen.png" "$scratch/picture/исходники/q01.png"
cat >"$scratch/picture/Набор.testolet.json" <<JSON
{"format": 1, "title": "Снимки экрана", "labels": "АБВГ", "questions": [
  {"kind": "picture", "picture": "q01.png", "right": 2, "image": "исходники/q01.png",
   "crop": [$((X + 30)), $((Y + 110)), 700, 280]}]}
JSON
start "$scratch/picture" "Редактор наборов" "$build/editor/testolet-editor" .
sleep 1.5
import -window "$window" "$out/editor-picture.png"
stop_last

# A hand-made set: a picture missing, one too large, the same picture twice, a run of answers.
mkdir "$scratch/problems"
cp "$root"/demo/q0[1-4].png "$scratch/problems/"
cp "$scratch/screen.png" "$scratch/problems/q05.png"
printf '"Оптика, черновик"\r\nq01.png,2\r\nq02.png,2\r\nq03.png,2\r\nq04.png,2\r\nq05.png,1\r\nq06.png,3\r\nq02.png,2\r\n' |
  iconv -f UTF-8 -t CP1251 >"$scratch/problems/Коды.txt"
start "$scratch/problems" "Редактор наборов" "$build/editor/testolet-editor" .
sleep 1.5
import -window "$window" "$out/editor-problems.png"
stop_last
echo "screenshots written to $out"
