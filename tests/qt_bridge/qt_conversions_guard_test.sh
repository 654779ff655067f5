#!/usr/bin/env bash
# The guard against conversions outside the bridge, on a small tree with one hand-made
# conversion of each kind: each is named with its file and line, and what is allowed is not.
# Usage: qt_conversions_guard_test.sh GUARD
set -euo pipefail
guard=${1:?usage: qt_conversions_guard_test.sh GUARD}
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/window/src" "$tree/editor/src" "$tree/results/src" "$tree/qt_bridge/src" \
         "$tree/tests/window"

cat >"$tree/window/src/by_hand.cpp" <<'CPP'
const fs::path folder = fs::path(folders.front().toStdString());
label->setText(QString::fromStdString(reason));
const QByteArray bytes = QByteArray::fromStdString(file);
const fs::path data(path.toStdU16String());
const fs::path wide(path.toStdWString());
const QString shown = QString::fromStdU16String(path.u16string());
const QString named = QString::fromStdWString(path.wstring());
throw QuizError(kind, QStringLiteral("Файл «%1»").arg(name)
                          .toStdString());
CPP
cat >"$tree/results/src/through_bridge.cpp" <<'CPP'
label->setText(qtText(reason));
const fs::path folder = fsPath(chosen);
CPP
cat >"$tree/qt_bridge/src/qt_text.cpp" <<'CPP'
return QString::fromStdString(text);
CPP
cat >"$tree/tests/window/start_test.cpp" <<'CPP'
QCOMPARE(QString::fromStdString(reason), shown);
CPP
cat >"$tree/editor/src/editor_window.cpp" <<'CPP'
showError(QString::fromStdString(error.what()));
CPP

status=0
output=$(bash "$guard" "$tree") || status=$?
echo "$output"
fail() {
  echo "FAILED: $*" >&2
  exit 1
}
[ "$status" -eq 1 ] || fail "the guard ended with $status, not 1"
for line in 1 2 3 4 5 6 7 9; do
  grep -q "^window/src/by_hand.cpp:$line:" <<<"$output" || fail "line $line not named"
done
reported=$(grep -c "^window/src/by_hand.cpp:" <<<"$output")
[ "$reported" -eq 8 ] || fail "$reported lines named instead of 8"
named=$(grep -oE '^[^ :]+:[0-9]+:' <<<"$output" | cut -d: -f1 | sort -u)
[ "$named" = window/src/by_hand.cpp ] || fail "files named besides the one by hand: $named"

# A tree with nothing by hand passes.
rm "$tree/window/src/by_hand.cpp"
bash "$guard" "$tree" >/dev/null || fail "the guard fails a tree that converts through the bridge"
echo "The guard names every conversion by hand and nothing else."
