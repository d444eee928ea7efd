#!/usr/bin/env bash
# Kills the real game at every write barrier of a scripted session, with strace, and checks every
# save that is left. The session (a reward due, the like prompt, a purchase, a coin pack, two days
# with payments and their reports) is recorded as a --script by test_faults, which also checks the
# saves.
#
#   tests/faults/strace_kills.sh GRUBBLY_BINARY TEST_FAULTS_BINARY
#
# strace counts fdatasync and fsync separately, so each is killed at every one of its calls in
# turn: first a clean run counts them, then one run per call. Exit 77 (skipped) without a usable
# strace.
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

if ! "$checker" --gtest_filter=StraceReplay.RecordsTheSessionForTheRealGame >"$work/record.log" 2>&1; then
  cat "$work/record.log" >&2
  echo "strace_kills: the session could not be recorded" >&2
  exit 1
fi
read -r -a flags <"$work/flags.txt"

# play DATA_FOLDER STRACE_OPTION...: the game on a copy of the base save, under strace.
play() {
  local data="$1"
  shift
  rm -rf "$data"
  cp -a "$work/base" "$data"
  local status=0
  # Grouped, so that the shell's own "Killed" notice goes to the log too.
  { strace -f -qq "$@" -- "$game" "${flags[@]}" --data-dir "$data" --script "$work/session.txt"; } \
    >>"$work/game.log" 2>&1 || status=$?
  return $status
}

if ! play "$work/clean" -o "$work/clean.trace" -e trace=fdatasync,fsync; then
  tail -n 20 "$work/game.log" >&2
  echo "strace_kills: the clean run failed" >&2
  exit 1
fi
mkdir -p "$work/killed"
total=0
report=""
for call in fdatasync fsync; do
  count=$(grep -cE "^[0-9]+ +$call\(" "$work/clean.trace" || true)
  survived=0
  for ((n = 1; n <= count; n++)); do
    status=0
    play "$work/killed/$call-$n" -o /dev/null -e trace="$call" \
      -e inject="$call:signal=SIGKILL:when=$n" || status=$?
    # Killed, as asked (strace ends with its tracee's signal).
    if [ "$status" -ne 137 ]; then survived=$((survived + 1)); fi
  done
  total=$((total + count))
  report+=" $count at $call"
  if [ "$survived" -ne 0 ]; then
    echo "strace_kills: $survived of the $count runs killed at a $call were not killed" >&2
    exit 1
  fi
done
echo "strace_kills: $total kill points:$report"

if ! "$checker" --gtest_filter=StraceReplay.EverySaveTheKillsLeftHoldsAStateThePlayerSaw; then
  echo "strace_kills: a save left by a kill is wrong (above)" >&2
  exit 1
fi
