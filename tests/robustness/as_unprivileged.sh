#!/usr/bin/env bash
# Runs a test program as the unprivileged user "nobody", so that file permissions hold for it.
# Only root can switch users; any other user already has its permissions enforced, and the
# program's ordinary run covers it: exit 77 (skipped).
# Usage: as_unprivileged.sh PROGRAM [ARGUMENTS...]
set -uo pipefail
if [ "$(id -u)" -ne 0 ]; then
  echo "not root: the ordinary run already enforces file permissions"
  exit 77
fi
program=$1
shift
# The build tree may lie where nobody cannot reach it: run a copy from a fresh folder.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$program" "$scratch/"
chmod 755 "$scratch"
cd "$scratch"
group=$(id -gn nobody 2>/dev/null || echo nogroup)
exec_as=(setpriv --reuid=nobody --regid="$group" --clear-groups)
command -v setpriv >/dev/null || exec_as=(runuser -u nobody --)
mkdir -m 700 "$scratch/home"
chown nobody "$scratch/home"
status=0
HOME=$scratch/home TMPDIR=/tmp XDG_RUNTIME_DIR=$scratch/home "${exec_as[@]}" \
  "$scratch/$(basename "$program")" "$@" 2>&1 | tee "$scratch/output" || status=$?
[ "$status" -eq 0 ] || exit "$status"
# Unprivileged, a permission test has no reason to skip: a skip here hides a fault.
if grep -qE '^\[  SKIPPED \]|^SKIP   :' "$scratch/output"; then
  echo "a test skipped although it ran without root"
  exit 1
fi
