#!/usr/bin/env bash
# Packaging stage: validates the launchers and the AppStream metainfo, builds a Release Debian
# package, checks it with lintian (no error or warning allowed), unpacks it into a scratch root,
# runs the installed checker on a copy of the installed demo set, builds that set again with the
# installed editor, and runs the installed trainer: offscreen in that copy, then on a virtual X
# screen as the menu starts it (the launcher's Exec line, an empty home): the start dialog, the
# demo set, the remembered set, and the window's place on a screen too small for it; last the
# installed results window and `testolet-check --results` on a folder with a journal.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${PKG_BUILD_DIR:-$root/build/pkg}
app_id=io.github.testolet.Testolet
editor_id=io.github.testolet.TestoletEditor
started=$(date +%s)
step() { echo "-- $* ($(($(date +%s) - started)) s)"; }

step "validating the launcher and the metainfo"
for id in $app_id $editor_id; do
  desktop-file-validate "$root/packaging/$id.desktop"
  appstreamcli validate --no-net "$root/packaging/$id.metainfo.xml"
done
desktop-file-validate "$root/packaging/io.github.testolet.Results.desktop"

step "building Release"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target testolet testolet-check testolet-results testolet-editor

step "making the Debian package"
rm -f "$build"/testolet_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/testolet_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "   $(basename "$deb"): Depends: $depends"
for needed in libqt6gui6 libqt6widgets6 libqt6charts6 libqt6printsupport6 qt6-qpa-plugins \
  qt6-translations-l10n; do
  grep -q "$needed" <<<"$depends" || { echo "the package does not depend on $needed" >&2; exit 1; }
done

step "lintian"
lintian --fail-on error,warning "$deb" 2> >(grep -v "running with root privileges" >&2)

scratch=$(mktemp -d)
started_pids=()
cleanup() {
  for pid in "${started_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT
step "unpacking into a scratch root"
dpkg-deb -x "$deb" "$scratch/root"
usr=$scratch/root/usr
for file in bin/testolet bin/testolet-check bin/testolet-results bin/testolet-editor \
  share/applications/io.github.testolet.Results.desktop share/testolet/demo/Коды.txt \
  share/testolet/demo/q01.txt share/doc/testolet/copyright share/doc/testolet/changelog.gz; do
  [ -e "$usr/$file" ] || { echo "the package lacks /usr/$file" >&2; exit 1; }
done
for program in testolet testolet-check testolet-results testolet-editor; do
  for file in share/man/ru/man1/$program.1.gz share/man/man1/$program.1.gz; do
    [ -e "$usr/$file" ] || { echo "the package lacks /usr/$file" >&2; exit 1; }
  done
done
for id in $app_id $editor_id; do
  for file in share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
    share/icons/hicolor/scalable/apps/$id.svg; do
    [ -e "$usr/$file" ] || { echo "the package lacks /usr/$file" >&2; exit 1; }
  done
  for size in 48 64 128 256; do
    file "$usr/share/icons/hicolor/${size}x$size/apps/$id.png" | grep -q "PNG image data, $size x $size" ||
      { echo "the ${size}x$size icon of $id is missing or of another size" >&2; exit 1; }
  done
  desktop-file-validate "$usr/share/applications/$id.desktop"
  appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml" >/dev/null
done
desktop-file-validate "$usr/share/applications/io.github.testolet.Results.desktop"

step "running the installed checker on the installed demo set"
cp -r "$usr/share/testolet/demo" "$scratch/demo"
report=$(cd "$scratch/demo" && "$usr/bin/testolet-check") || {
  echo "$report"
  echo "the installed checker does not pass the installed demo set" >&2
  exit 1
}
echo "   ${report##*$'\n'}"

step "building the installed demo set again with the installed editor"
(cd "$scratch/demo" && "$usr/bin/testolet-editor" --build .)
cmp "$scratch/demo/q01.png" "$usr/share/testolet/demo/q01.png" ||
  { echo "the installed editor does not build the demo set as it was installed" >&2; exit 1; }

# Every start of the installed trainer sees an empty home of its own: no remembered set, no
# demo copy, nothing of the user's.
home=$scratch/home
mkdir "$home"
as_user=(env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u QT_QPA_PLATFORM HOME="$home" PATH="$usr/bin:$PATH")

step "starting the installed trainer offscreen in a copy of the demo set"
status=0
(cd "$scratch/demo" && "${as_user[@]}" QT_QPA_PLATFORM=offscreen timeout 5 testolet) || status=$?
if [ "$status" -ne 124 ]; then
  echo "the installed trainer stopped by itself within 5 s (exit status $status)" >&2
  exit 1
fi
rm -rf "$home" && mkdir "$home"

display=${TESTOLET_XVFB_DISPLAY:-112}
step "starting a virtual X screen :$display (1024 x 768)"
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
xvfb=$!
started_pids+=("$xvfb")
for _ in $(seq 50); do DISPLAY=":$display" xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
# A screen of someone else's on that number would answer too: ours must still be running.
if ! kill -0 "$xvfb" 2>/dev/null || ! DISPLAY=":$display" xdpyinfo >/dev/null 2>&1; then
  cat "$scratch/xvfb.log" >&2
  echo "cannot start Xvfb on :$display (set TESTOLET_XVFB_DISPLAY to a free number)" >&2
  exit 1
fi
export DISPLAY=":$display"

# "ID WIDTH HEIGHT X Y" of the top-level window titled exactly $1, waiting up to 10 s for it
# (or as many fifths of a second as $2 says).
window() {
  for _ in $(seq "${2:-50}"); do
    found=$(xwininfo -root -tree 2>/dev/null | sed -n \
      "s/^ *\(0x[0-9a-f]*\) \"$1\": ([^)]*) *\([0-9]*\)x\([0-9]*\)+\(-\?[0-9]*\)+\(-\?[0-9]*\) .*/\1 \2 \3 \4 \5/p" |
      head -n 1)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.2
  done
  return 1
}
# Starts the trainer as the menu does: the launcher's Exec line without its field codes, in the
# home folder.
exec_line=$(sed -n 's/^Exec=//p' "$usr/share/applications/$app_id.desktop" | head -n 1)
read -r -a menu_command <<<"${exec_line//%[fFuU]/}"
start_from_menu() {
  (cd "$home" && exec "${as_user[@]}" "$@" "${menu_command[@]}") &
  trainer=$!
  started_pids+=("$trainer")
}
stop_trainer() { kill "$trainer" 2>/dev/null || true; wait "$trainer" 2>/dev/null || true; }
dialog_title="Тестолёт — набор вопросов"

step "from the menu with an empty home: the start dialog; Escape leaves with a non-zero status"
start_from_menu
read -r id width height _ _ < <(window "$dialog_title") ||
  { echo "the start dialog did not appear" >&2; exit 1; }
echo "   start dialog: $width x $height"
timeout 10 xdotool windowfocus --sync "$id" key Escape
status=0
timeout 10 tail --pid="$trainer" -f /dev/null || { echo "Escape did not end the trainer" >&2; exit 1; }
wait "$trainer" || status=$?
[ "$status" -ne 0 ] || { echo "leaving the start dialog exited with status 0" >&2; exit 1; }
[ ! -e "$home/.config/testolet/testolet.conf" ] ||
  { echo "a set was remembered though none opened" >&2; exit 1; }

step "the start dialog's demo set opens the window on a copy of the demo set"
start_from_menu
read -r id _ _ _ _ < <(window "$dialog_title") || { echo "no start dialog" >&2; exit 1; }
timeout 10 xdotool windowfocus --sync "$id" key Tab space  # the second button: «Демонстрационный набор»
read -r _ width height _ _ < <(window "Тестолёт") || { echo "no main window" >&2; exit 1; }
echo "   window: $width x $height"
[ "$width x $height" = "724 x 538" ] || { echo "the main window is not 724 x 538" >&2; exit 1; }
cmp "$usr/share/testolet/demo/Коды.txt" "$home/.local/share/testolet/demo/Коды.txt" ||
  { echo "the demo set was not copied into the user's data folder" >&2; exit 1; }
grep -q "$home/.local/share/testolet/demo" "$home/.config/testolet/testolet.conf" ||
  { echo "the demo copy was not remembered" >&2; exit 1; }
stop_trainer

step "a second start from the menu opens the remembered set directly"
start_from_menu
read -r _ width height _ _ < <(window "Тестолёт") || { echo "no main window" >&2; exit 1; }
echo "   window: $width x $height"
[ "$width x $height" = "724 x 538" ] || { echo "the main window is not 724 x 538" >&2; exit 1; }
if window "$dialog_title" 1 >/dev/null; then
  echo "the start dialog appeared though a set was remembered" >&2
  exit 1
fi
stop_trainer

step "at 200 % on 1024 x 768 the window opens at the screen's top-left corner"
(cd "$scratch/demo" && exec "${as_user[@]}" QT_SCALE_FACTOR=2 testolet) &
trainer=$!
started_pids+=("$trainer")
read -r _ width height x y < <(window "Тестолёт") || { echo "no main window" >&2; exit 1; }
echo "   window: $width x $height at $x,$y"
if [ "$x" -lt 0 ] || [ "$y" -lt 0 ] || [ "$x" -ge 1024 ] || [ "$y" -ge 768 ]; then
  echo "the window's top-left corner lies off the screen" >&2
  exit 1
fi
stop_trainer

step "the installed class results: testolet-check --results and the results window"
mkdir "$scratch/class"
printf '"Иванов Пётр 11А : вопросов - 10(верно -7) - оценка 4  (19.12.2026  9:05:07)"\r\n' \
  >"$scratch/class/Результаты.txt"
journal_before=$(md5sum <"$scratch/class/Результаты.txt")
summary=$("$usr/bin/testolet-check" --results "$scratch/class" --csv "$scratch/class.csv")
grep -q "Тестов: 1, учеников: 1." <<<"$summary" || {
  echo "$summary"
  echo "the installed checker does not sum up the class's results" >&2
  exit 1
}
head -c 3 "$scratch/class.csv" | cmp -s - <(printf '\xEF\xBB\xBF') ||
  { echo "the CSV file does not begin with a UTF-8 byte-order mark" >&2; exit 1; }
status=0
QT_QPA_PLATFORM=offscreen timeout 5 "$usr/bin/testolet-results" "$scratch/class" || status=$?
if [ "$status" -ne 124 ]; then
  echo "the installed results window stopped by itself within 5 s (exit status $status)" >&2
  exit 1
fi
[ "$(md5sum <"$scratch/class/Результаты.txt")" = "$journal_before" ] ||
  { echo "the results window changed the journal" >&2; exit 1; }
step "done"
