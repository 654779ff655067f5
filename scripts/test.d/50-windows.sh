#!/usr/bin/env bash
# Windows stage: cross-builds the core and its Qt-free tests (core, robustness, set check) with
# MinGW-w64 and runs them under Wine. Everything lies in a scratch folder with Cyrillic names: the build (so the programs and
# the working folder of every test have Cyrillic paths) and the Windows temporary folder, in
# which each test makes its own Cyrillic-named folder. Tests that mean nothing on Windows are
# left out by the list in tests/CMakeLists.txt.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
started=$(date +%s)
jobs=${JOBS:-$(nproc)}
step() { echo "-- $* ($(($(date +%s) - started)) s)"; }
"$root/scripts/install-deps.sh"

scratch=$(mktemp -d)
work="$scratch/Тестолёт под Windows"
build="$work/Сборка"
temp="$work/Временные файлы"
export WINEPREFIX="$scratch/wine" WINEDEBUG=-all LC_ALL=C.UTF-8 HOME="$scratch/home"
mkdir -p "$build" "$temp" "$HOME"

# As root, Wine lets every file be written whatever its read-only attribute says; the tests
# run as "nobody", for whom it holds as it does on Windows.
as_tester=()
if [ "$(id -u)" -eq 0 ]; then
  as_tester=(setpriv --reuid=nobody --regid="$(id -gn nobody 2>/dev/null || echo nogroup)"
             --clear-groups)
fi
cleanup() {
  "${as_tester[@]}" wineserver -k 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

step "cross-building the core and its tests"
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DTESTOLET_WINDOW=OFF -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$build" -j"$jobs"

if [ ${#as_tester[@]} -gt 0 ]; then
  chmod 755 "$scratch"
  chown -R nobody "$scratch"
fi
step "creating the Wine prefix"
cd "$work"  # Wine needs a working folder that the tester can enter
"${as_tester[@]}" wineboot -i >/dev/null 2>&1
windows_temp=$("${as_tester[@]}" winepath -w "$temp")
for name in TEMP TMP; do
  "${as_tester[@]}" wine reg add 'HKCU\Environment' /v "$name" /t REG_SZ /d "$windows_temp" /f \
    >/dev/null
done
# A folder made in %TEMP% on the Windows side must land in the Cyrillic folder.
printf 'mkdir "%%TEMP%%\\probe"\r\n' >"$work/probe.bat"  # a batch file keeps the quotes whole
"${as_tester[@]}" wine cmd /c probe.bat >/dev/null
if [ ! -d "$temp/probe" ]; then
  echo "the Windows temporary folder is not «$windows_temp»" >&2
  exit 1
fi
rmdir "$temp/probe"
rm "$work/probe.bat"
echo "   Windows temporary folder: $windows_temp"

step "running the tests under Wine"
"${as_tester[@]}" ctest --test-dir "$build" --output-on-failure --no-tests=error -j"$jobs" \
  --timeout 300 | tee "$scratch/ctest.log"
# What means nothing on Windows is not registered at all: a skip here hides a fault.
if grep -q '\*\*\*Skipped' "$scratch/ctest.log"; then
  echo "a test skipped under Wine" >&2
  exit 1
fi
echo "windows stage: $(($(date +%s) - started)) s"
