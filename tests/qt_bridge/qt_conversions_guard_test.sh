#!/usr/bin/env bash
# The guard against conversions outside the bridge, on a small tree with one hand-made
# conversion of each kind in a program and each path made by hand in a test: each is named with
# its file and line, and what is allowed (the bridge, a test's texts) is not.
# Usage: qt_conversions_guard_test.sh GUARD
set -euo pipefail
guard=${1:?usage: qt_conversions_guard_test.sh GUARD}
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/window/src" "$tree/results/src" "$tree/qt_bridge/src" \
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
const fs::path folder = fs::path(dir.path().toStdString()) / "Набор";
ASSERT_TRUE(image.save(QString::fromStdString((folder / name).string()), "PNG"));
const fs::path target(out.path().toStdU16String());
const std::string name = picture.toStdString();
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
# In the tests only the paths made by hand.
for line in 2 3 4; do
  grep -q "^tests/window/start_test.cpp:$line:" <<<"$output" || fail "test line $line not named"
done
named=$(grep -oE '^[^ :]+:[0-9]+:' <<<"$output" | sort -u)
expected=$(printf '%s\n' window/src/by_hand.cpp:{1,2,3,4,5,6,7,9}: tests/window/start_test.cpp:{2,3,4}: |
           sort -u)
[ "$named" = "$expected" ] || fail "named besides the conversions by hand: $named"

# A tree with nothing by hand passes.
rm "$tree/window/src/by_hand.cpp"
sed -i 2,4d "$tree/tests/window/start_test.cpp"
bash "$guard" "$tree" >/dev/null || fail "the guard fails a tree that converts through the bridge"
echo "The guard names every conversion by hand and nothing else."
