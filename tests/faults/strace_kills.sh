#!/usr/bin/env bash
# Kills the real game at every write barrier of a scripted session, with strace, and checks every
# save that is left. The session (a reward due, the like prompt, a purchase, a coin pack, two days
# with payments and their reports) is recorded as a --script by test_faults, which also checks the
# saves.
#
#   tests/faults/strace_kills.sh GRUBBLY_BINARY TEST_FAULTS_BINARY
#
# strace counts fdatasync and fsync separately, so each is killed at every one of its calls in
# turn: first a clean run counts them, then one run per call. Then the same session meets, each in
# turn: EIO at every fdatasync followed by a kill a little later, EIO at one fcntl lock call in
# every 25, EIO at the open of data.db (once, and for good), and a data folder full of planted
# links and fifos. Exit 77 (skipped) without a usable strace.
set -euo pipefail
game="$1"
checker="$2"
if ! command -v strace >/dev/null || ! strace -f -qq -o /dev/null true 2>/dev/null; then
  echo "strace_kills: no strace that may trace here; skipped"
  exit 77
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export GRUBBLY_FAULT_SESSION_DIR="$work"
# A sanitizer's leak check traces the process itself, which it cannot under strace.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
started=$SECONDS

if ! "$checker" --gtest_filter=StraceReplay.RecordsTheSessionForTheRealGame >"$work/record.log" 2>&1; then
  cat "$work/record.log" >&2
  echo "strace_kills: the session could not be recorded" >&2
  exit 1
fi
read -r -a flags <"$work/flags.txt"

# prepare DATA_FOLDER: a fresh copy of the base save.
prepare() {
  rm -rf "$1"
  cp -a "$work/base" "$1"
}
# play DATA_FOLDER STRACE_OPTION...: the game on that folder, under strace, at most two minutes.
play() {
  local data="$1"
  shift
  local status=0
  # Grouped, so that the shell's own "Killed" notice goes to the log too.
  { timeout -s KILL 120 strace -f -qq "$@" -- "$game" "${flags[@]}" --data-dir "$data" \
      --script "$work/session.txt"; } >>"$work/game.log" 2>&1 || status=$?
  return $status
}
fail() {
  tail -n 20 "$work/game.log" >&2
  echo "strace_kills: $*" >&2
  exit 1
}

prepare "$work/clean"
play "$work/clean" -o "$work/clean.trace" -e trace=fdatasync,fsync,pwrite64 || fail "the clean run failed"
mkdir -p "$work/killed" "$work/faulted"
total=0
report=""
for call in fdatasync fsync; do
  count=$(grep -cE "^[0-9]+ +$call\(" "$work/clean.trace" || true)
  survived=0
  for ((n = 1; n <= count; n++)); do
    status=0
    prepare "$work/killed/$call-$n"
    play "$work/killed/$call-$n" -o /dev/null -e trace="$call" \
      -e inject="$call:signal=SIGKILL:when=$n" || status=$?
    # Killed, as asked (strace ends with its tracee's signal).
    if [ "$status" -ne 137 ]; then survived=$((survived + 1)); fi
  done
  total=$((total + count))
  report+=" $count at $call"
  if [ "$survived" -ne 0 ]; then
    fail "$survived of the $count runs killed at a $call were not killed"
  fi
done
echo "strace_kills: $total kill points:$report"

# EIO at fdatasync N, then a kill at the first write after fdatasync N+2: the game has gone on
# from what it said about the failure, and what it wrote next must add up with what the file held.
syncs=$(grep -cE "^[0-9]+ +fdatasync\(" "$work/clean.trace" || true)
for ((n = 1; n <= syncs; n++)); do
  kill_at=$(awk -v after=$((n + 2)) '
    / fdatasync\(/ { s++ }
    / pwrite64\(/ { w++; if (s >= after) { print w; exit } }' "$work/clean.trace")
  inject=(-e trace=fdatasync,pwrite64 -e "inject=fdatasync:error=EIO:when=$n")
  [ -n "$kill_at" ] && inject+=(-e "inject=pwrite64:signal=SIGKILL:when=$kill_at")
  status=0
  prepare "$work/killed/eio-$n"
  play "$work/killed/eio-$n" -o /dev/null "${inject[@]}" || status=$?
  if [ "$status" -ne 137 ] && { [ -n "$kill_at" ] || [ "$status" -ne 0 ]; }; then
    fail "the run with EIO at fdatasync $n ended with $status"
  fi
done
echo "strace_kills: $syncs failed syncs, each followed by a kill"

# EIO at one fcntl call (the save's locks): one in every 25, and every release of a reader's mark
# held exclusively (SQLite then believes it still holds it). Never a hang, never minutes of retries.
prepare "$work/locks"
play "$work/locks" -o "$work/fcntl.trace" -e trace=fcntl || fail "the counting run failed"
points=$(awk '/fcntl\(/ {
    n++; t = ""; st = -1
    if (match($0, /l_type=F_[A-Z]+/)) t = substr($0, RSTART + 9, RLENGTH - 9)
    if (match($0, /l_start=[0-9]+/)) st = substr($0, RSTART + 8, RLENGTH - 8) + 0
    if (n % 25 == 1 || (t == "UNLCK" && st >= 123 && last[st] == "WRLCK")) print n
    if (st >= 0) last[st] = t
  }' "$work/fcntl.trace")
slowest=0
tried=0
for n in $points; do
  before=$SECONDS
  status=0
  prepare "$work/faulted/fcntl-$n"
  play "$work/faulted/fcntl-$n" -o /dev/null -e trace=fcntl -e "inject=fcntl:error=EIO:when=$n" || status=$?
  took=$((SECONDS - before))
  [ "$took" -gt "$slowest" ] && slowest=$took
  [ "$status" -eq 0 ] || fail "the run with EIO at fcntl $n ended with $status"
  [ "$took" -le 30 ] || fail "the run with EIO at fcntl $n took $took s"
  tried=$((tried + 1))
done
echo "strace_kills: EIO at $tried of $(grep -c "fcntl(" "$work/fcntl.trace") fcntl calls, the slowest run ${slowest} s"

# EIO at the open of data.db: once (a second try opens it and the session is kept), and at every
# open (the run plays on the memory copy and the file is left as it was).
db_of() { echo "$1/Documents/data.db"; }
prepare "$work/killed/open-once"
play "$work/killed/open-once" -o /dev/null -P "$(db_of "$work/killed/open-once")" -e trace=openat,open \
  -e inject=openat:error=EIO:when=1 || fail "the run with EIO at the first open of the save failed"
cmp -s "$(db_of "$work/killed/open-once")" "$(db_of "$work/base")" &&
  fail "the session after one failed open of the save was not kept"
prepare "$work/faulted/open-always"
play "$work/faulted/open-always" -o /dev/null -P "$(db_of "$work/faulted/open-always")" -e trace=openat,open \
  -e inject=openat:error=EIO:when=1+ || fail "the run with EIO at every open of the save failed"
cmp -s "$(db_of "$work/faulted/open-always")" "$(db_of "$work/base")" ||
  fail "a run that could not open its save changed the file"
echo "strace_kills: EIO at the open of the save, once and always"

# A data folder full of planted things: links to /dev/zero and to a file outside it, fifos, at
# every name the game reads or writes beside its save (and where it once wrote temporary files),
# the raster cache's files included (their names from a run that drew the first screen).
printf 'wait 1500\nshot %s\n' "$work/pictures.png" >"$work/pictures.txt"
pictures() { timeout -s KILL 120 "$game" "${flags[@]}" --data-dir "$1" --script "$work/pictures.txt" >>"$work/game.log" 2>&1; }
prepare "$work/pictures"
pictures "$work/pictures" || fail "the pictures run failed"
hostile="$work/hostile"
prepare "$hostile"
victim="$work/victim"
echo secret >"$victim"
ln -sfn "$victim" "$hostile/grubbly.lock"
ln -sfn /dev/zero "$hostile/device-id"
mkfifo "$hostile/Documents/facebook-token"
ln -sfn "$victim" "$hostile/Documents/sandbox-store.json.tmp"
mkdir -p "$hostile/Caches/rasters"
ln -sfn "$victim" "$hostile/Caches/analytics-queue.json.tmp"
planted=5
for f in "$work/pictures/Caches/rasters/"*.raster; do
  [ -e "$f" ] || continue
  name="$(basename "$f")"
  if ((planted % 2)); then mkfifo "$hostile/Caches/rasters/$name"; else ln -sfn /dev/zero "$hostile/Caches/rasters/$name"; fi
  planted=$((planted + 1))
done
[ "$planted" -gt 5 ] || fail "the pictures run left no raster to plant over"
play "$hostile" -o /dev/null -e trace=none || fail "the session in a hostile data folder failed or hung"
cp -a "$hostile" "$work/killed/hostile" # its save: as the clean run's
rm -f "$work/pictures.png"
pictures "$hostile" || fail "drawing the first screen over planted raster files failed or hung"
[ -s "$work/pictures.png" ] || fail "no picture drawn over planted raster files"
[ "$(cat "$victim")" = secret ] || fail "a file outside the data folder was written through a planted link"
[ -L "$hostile/grubbly.lock" ] && [ -p "$hostile/Documents/facebook-token" ] ||
  fail "a planted file was replaced"
echo "strace_kills: a data folder with $planted planted links and fifos"

if ! "$checker" --gtest_filter=StraceReplay.EverySaveTheKillsLeftHoldsAStateThePlayerSaw; then
  fail "a save left by a kill is wrong (above)"
fi
echo "strace_kills: done in $((SECONDS - started)) s"
