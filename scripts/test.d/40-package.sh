#!/usr/bin/env bash
# Packaging stage: validates the launcher and the AppStream metainfo, builds a Release Debian
# package, unpacks it into a scratch root, starts the installed trainer offscreen on a copy of
# the installed demo set and runs the installed checker on it, and the installed results window
# and `testolet-check --results` on a folder with a journal; the installed set editor builds
# the demo set again.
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
for needed in libqt6gui6 libqt6widgets6 libqt6charts6 libqt6printsupport6 qt6-qpa-plugins; do
  grep -q "$needed" <<<"$depends" || { echo "the package does not depend on $needed" >&2; exit 1; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
step "unpacking into a scratch root"
dpkg-deb -x "$deb" "$scratch/root"
usr=$scratch/root/usr
for file in bin/testolet bin/testolet-check bin/testolet-results bin/testolet-editor \
  share/applications/io.github.testolet.Results.desktop share/testolet/demo/Коды.txt; do
  [ -e "$usr/$file" ] || { echo "the package lacks /usr/$file" >&2; exit 1; }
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

step "starting the installed trainer offscreen in a copy of the demo set"
status=0
(cd "$scratch/demo" && QT_QPA_PLATFORM=offscreen timeout 5 "$usr/bin/testolet") || status=$?
if [ "$status" -ne 124 ]; then
  echo "the installed trainer stopped by itself within 5 s (exit status $status)" >&2
  exit 1
fi

# Offscreen a failed start (a modal error box) keeps running too; on a virtual X screen the main
# window tells itself apart by its size, larger than its picture area of 649 x 257.
window_size() {
  (cd "$1" && xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    "$0" & pid=$!
    sleep 3
    xwininfo -root -tree | sed -n "s/.*\"Тестолёт\": .* \([0-9]*\)x\([0-9]*\)+.*/\1 \2/p"
    kill $pid' "$usr/bin/testolet" 2>/dev/null) | sort -n | tail -n 1
}
step "checking that the installed trainer opens its main window on the demo set (Xvfb)"
read -r width height < <(window_size "$scratch/demo") || true
echo "   window: ${width:-none} x ${height:-none}"
if [ "${width:-0}" -le 649 ] || [ "${height:-0}" -le 257 ]; then
  echo "the installed trainer did not open its main window on the demo set" >&2
  exit 1
fi
mkdir "$scratch/empty"
read -r width height < <(window_size "$scratch/empty") || true
echo "   without a question file only a message shows: ${width:-none} x ${height:-none}"
if [ "${width:-0}" -gt 649 ]; then
  echo "the window check cannot tell a failed start from a good one" >&2
  exit 1
fi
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
