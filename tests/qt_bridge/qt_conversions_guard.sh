#!/usr/bin/env bash
# Every conversion between Qt and the core goes through qt_bridge/. Fails, naming the file and the
# line, where a program's code converts a QString or a QByteArray by hand: std::string by
# toStdString (no rule for what is no text), a path by toStdString (the ANSI code page on
# Windows), or UTF-16 and wide strings beside the core's path layer; and where a test, a
# benchmark or a fuzz harness makes a path of a QString, or a QString of a path, by hand.
# Usage: qt_conversions_guard.sh SOURCE_ROOT
set -euo pipefail
root=${1:?usage: qt_conversions_guard.sh SOURCE_ROOT}
cd "$root"

# The programs' folders: no conversion by hand at all. The bridge itself is not among them.
folders=(window app results checker editor tools)
pattern='QString::fromStdString|QByteArray::fromStdString|\.toStdString\(\)|toStdU16String|'
pattern+='fromStdU16String|toStdWString|fromStdWString'

# The tests, the benchmarks and the fuzz harnesses compare texts as they like, but their paths
# go through the bridge too: no path made of toStdString, no path text made of string().
harnesses=(tests bench fuzz)
pathPattern='path\([^;]*\.toStd(U16|W)?String\(\)|fromStdString\([^;]*\.string\(\)\)|'
pathPattern+='toStdU16String|fromStdU16String|toStdWString|fromStdWString'

found=$(grep -rnsE --include='*.cpp' --include='*.h' "$pattern" "${folders[@]}" || true)
found+=$'\n'$(grep -rnsE --include='*.cpp' --include='*.h' "$pathPattern" "${harnesses[@]}" || true)
found=$(grep -v '^$' <<<"$found" || true)
if [ -n "$found" ]; then
  echo "Conversions between Qt and the core outside qt_bridge/ (use qt_bridge/qt_text.h or" \
       "qt_bridge/qt_path.h):"
  echo "$found"
  exit 1
fi
echo "Every conversion between Qt and the core goes through qt_bridge/."
