#!/usr/bin/env bash
# A class sharing one folder: WRITERS trainer processes append RESULTS graded tests each to one
# journal while another presses «Очистить» three times; then every result must be in the
# journal or an archive exactly once, its answers in the answer log or an archived log exactly
# once, and no entry or line torn.
#   many_trainers.sh local TOOL   the folder is on the local disk
#   many_trainers.sh share TOOL   the folder is served by an sshd on 127.0.0.1 and mounted
#                                 twice with sshfs, as on two computers; half the trainers use
#                                 each mount. The test starts and stops the server and mounts.
#   many_trainers.sh outage TOOL  as share, the trainers keeping each result on their computer
#                                 first; in the middle of the run the server's connections end
#                                 and the share is gone for OUTAGE_SECONDS (default 3) until it
#                                 is mounted again.
# Without what the share needs it skips (77), but fails when CI is set.
set -euo pipefail
mode=$1
tool=$2
writers=${WRITERS:-12}
results=${RESULTS:-60}
rounds=${ROUNDS:-1}

work=$(mktemp -d /tmp/testolet-share.XXXXXX)
sshd_pid=
mounts=()
cleanup() {
  for mount in "${mounts[@]}"; do
    fusermount3 -u -z "$mount" 2>/dev/null || umount -l "$mount" 2>/dev/null || true
  done
  if [ -n "$sshd_pid" ]; then
    kill "$sshd_pid" 2>/dev/null || true
    wait "$sshd_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

unavailable() {
  echo "cannot start the network share: $*" >&2
  if [ -n "${CI:-}" ]; then
    exit 1
  fi
  exit 77
}

start_share() {
  for program in /usr/sbin/sshd ssh-keygen sshfs fusermount3; do
    command -v "$program" >/dev/null || unavailable "$program is not installed"
  done
  [ -e /dev/fuse ] || unavailable "no /dev/fuse"
  ssh-keygen -q -t ed25519 -N '' -f "$work/host_key"
  ssh-keygen -q -t ed25519 -N '' -f "$work/user_key"
  cp "$work/user_key.pub" "$work/authorized_keys"
  chmod 600 "$work/authorized_keys"
  # The server drops its privileges into this folder when it runs as root.
  if [ "$(id -u)" = 0 ]; then
    mkdir -p /run/sshd
  fi
  mkdir -p "$work/served"
  local port
  for attempt in $(seq 20); do
    port=$(shuf -i 20000-60999 -n 1)
    cat >"$work/sshd_config" <<CONFIG
Port $port
ListenAddress 127.0.0.1
HostKey $work/host_key
PidFile $work/sshd.pid
AuthorizedKeysFile $work/authorized_keys
StrictModes no
UsePAM no
PasswordAuthentication no
KbdInteractiveAuthentication no
PermitRootLogin prohibit-password
Subsystem sftp internal-sftp
LogLevel ERROR
CONFIG
    /usr/sbin/sshd -D -e -f "$work/sshd_config" 2>>"$work/sshd.log" &
    sshd_pid=$!
    for wait in $(seq 50); do
      if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
        break 2
      fi
      kill -0 "$sshd_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$sshd_pid" 2>/dev/null || true
    wait "$sshd_pid" 2>/dev/null || true
    sshd_pid=
  done
  [ -n "$sshd_pid" ] || unavailable "sshd does not start: $(tail -3 "$work/sshd.log")"
  share_port=$port
  mount_share
}

mount_share() {
  for name in a b; do
    mkdir -p "$work/mount-$name"
    sshfs -p "$share_port" "$(id -un)@127.0.0.1:$work/served" "$work/mount-$name" \
      -o "IdentityFile=$work/user_key,StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null" \
      -o BatchMode=yes,LogLevel=ERROR ${SSHFS_OPTIONS:+-o "$SSHFS_OPTIONS"} \
      2>>"$work/sshfs.log" || unavailable "sshfs does not mount: $(tail -3 "$work/sshfs.log")"
    mounts+=("$work/mount-$name")
  done
}

# One run: writers take turns over the folders given; the clearer uses the last one.
run_class() {
  local tally_folder=$1
  shift
  local folders=("$@")
  local done_file="$work/writers-done"
  rm -f "$done_file"
  local pids=()
  for writer in $(seq 0 $((writers - 1))); do
    "$tool" append "${folders[$((writer % ${#folders[@]}))]}" "$writer" "$results" \
      2> >(sed "s/^/trainer $writer: /" >&2) &
    pids+=($!)
  done
  "$tool" clear "${folders[-1]}" 3 $((writers * results)) "$done_file" &
  local clearer=$!
  local failed=0
  for pid in "${pids[@]}"; do
    wait "$pid" || failed=1
  done
  touch "$done_file"
  wait "$clearer" || failed=1
  "$tool" tally "$tally_folder" "$writers" "$results" || failed=1
  return $failed
}

# The share goes away in the middle of a class: the server's connections end, both mounts
# fail, then they are mounted again. Each trainer keeps its results in an outbox of its own;
# once all have ended, what still waits is written, and every result must be in the journal
# exactly once.
run_outage() {
  local tally_folder=$1
  shift
  local folders=("$@")
  local pids=()
  for writer in $(seq 0 $((writers - 1))); do
    "$tool" keep "${folders[$((writer % ${#folders[@]}))]}" "$writer" "$results" \
      "$work/outbox-$writer" 2> >(sed "s/^/trainer $writer: /" >&2) &
    pids+=($!)
  done
  sleep "${OUTAGE_AFTER:-2}"
  local sessions
  sessions=$(ps -o pid= --ppid "$sshd_pid" || true)
  echo "the share goes: ending the server's sessions $sessions"
  for session in $sessions; do
    kill "$session" 2>/dev/null || true
  done
  sleep "${OUTAGE_SECONDS:-3}"
  for mount in "${mounts[@]}"; do
    fusermount3 -u -z "$mount" 2>/dev/null || umount -l "$mount" 2>/dev/null || true
  done
  mounts=()
  mount_share
  echo "the share is back"
  local failed=0
  for pid in "${pids[@]}"; do
    wait "$pid" || failed=1
  done
  for writer in $(seq 0 $((writers - 1))); do
    "$tool" deliver "${folders[$((writer % ${#folders[@]}))]}" "$work/outbox-$writer" || failed=1
  done
  "$tool" tally "$tally_folder" "$writers" "$results" || failed=1
  return $failed
}

start=$(date +%s%N)
failed=0
for round in $(seq "$rounds"); do
  case $mode in
    local)
      rm -rf "$work/local" && mkdir -p "$work/local"
      echo -n "local folder, round $round: "
      run_class "$work/local" "$work/local" || failed=1
      ;;
    share)
      [ -n "$sshd_pid" ] || start_share
      # A fresh folder of the share for each round.
      mkdir "$work/served/$round"
      echo -n "sshfs share on two mounts, round $round: "
      run_class "$work/served/$round" "$work/mount-a/$round" "$work/mount-b/$round" || failed=1
      ;;
    outage)
      [ -n "$sshd_pid" ] || start_share
      mkdir "$work/served/$round"
      printf '"Набор"\r\n' >"$work/served/$round/Коды.txt"  # a results journal needs its set
      echo "sshfs share gone for a while, round $round:"
      run_outage "$work/served/$round" "$work/mount-a/$round" "$work/mount-b/$round" || failed=1
      ;;
    *)
      echo "unknown mode $mode" >&2
      exit 2
      ;;
  esac
done
echo "$mode: $writers writers x $results results, $rounds round(s) in" \
  "$((($(date +%s%N) - start) / 1000000)) ms"
exit $failed
