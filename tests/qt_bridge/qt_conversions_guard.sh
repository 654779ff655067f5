#!/usr/bin/env bash
# Every conversion between Qt and the core goes through qt_bridge/. Fails, naming the file and the
# line, where a program's code converts a QString or a QByteArray by hand: std::string by
# toStdString (no rule for what is no text), a path by toStdString (the ANSI code page on
# Windows), or UTF-16 and wide strings beside the core's path layer.
# Usage: qt_conversions_guard.sh SOURCE_ROOT
set -euo pipefail
root=${1:?usage: qt_conversions_guard.sh SOURCE_ROOT}
cd "$root"

# The programs' folders; the bridge itself, the tests and the fuzz harnesses are not among them.
folders=(window app results checker editor tools)
# Files still to be moved onto the bridge, each removed from here when it is.
pending=(editor/src/editor_window.cpp)

pattern='QString::fromStdString|QByteArray::fromStdString|\.toStdString\(\)|toStdU16String|'
pattern+='fromStdU16String|toStdWString|fromStdWString'
found=$(grep -rnsE --include='*.cpp' --include='*.h' "$pattern" "${folders[@]}" || true)
for file in "${pending[@]}"; do
  found=$(grep -v "^$file:" <<<"$found" || true)
done
if [ -n "$found" ]; then
  echo "Conversions between Qt and the core outside qt_bridge/ (use qt_bridge/qt_text.h or" \
       "qt_bridge/qt_path.h):"
  echo "$found"
  exit 1
fi
echo "Every conversion between Qt and the core goes through qt_bridge/."
