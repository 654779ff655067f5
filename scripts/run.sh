#!/usr/bin/env bash
# Starts the trainer.
#
#   scripts/run.sh          the bundled demo set: copied into a fresh scratch folder, so that
#                           the results journal of the session never lands in the repository
#   scripts/run.sh FOLDER   a teacher's own folder holding Коды.txt and its pictures; the
#                           results journal Результаты.txt is written there
#
# Builds the trainer first if needed (Release build in build/release, or BUILD_DIR), installing
# missing Debian packages.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${BUILD_DIR:-$root/build/release}")  # the program is started from elsewhere

if [ $# -gt 1 ]; then
  echo "usage: $0 [FOLDER]" >&2
  exit 2
fi
if [ $# -eq 1 ]; then
  if [ ! -d "$1" ]; then
    echo "$0: no such folder: $1" >&2
    exit 2
  fi
  folder=$(cd "$1" && pwd)
  if [ ! -f "$folder/Коды.txt" ]; then
    echo "$0: warning: $folder holds no Коды.txt; the trainer will show its start dialog" >&2
  fi
fi

"$root/scripts/install-deps.sh"
# Configuring again is quick and repairs a build folder whose last configure failed.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target testolet -j"$(nproc)"
program="$build/app/testolet"

if [ -z "${folder:-}" ]; then
  folder=$(mktemp -d "${TMPDIR:-/tmp}/testolet-demo.XXXXXX")
  cp "$root/demo/Коды.txt" "$root"/demo/*.png "$folder/"
  echo "Демонстрационный набор скопирован в $folder; журнал результатов будет там же."
fi

cd "$folder"
exec "$program"
