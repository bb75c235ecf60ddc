#!/usr/bin/env bash
# Start-up of the rail counted in instructions, which the machine's load
# does not sway: under callgrind, the instructions the interface thread runs
# from the start of the process (the loader's work included) until the
# program asks the X server to map its first window, for Amvo and the empty
# tool window (bench/EmptyToolWindow), each with a fresh temporary HOME on a
# private X server under openbox. The workers' instructions are left out:
# they run beside the interface thread. AMVO_BINARY overrides the program;
# AMVO_BEFORE names another build of it to count as well.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
amvo=${AMVO_BINARY:-$here/build/release/src/app/amvo}
empty=$here/build/release/bench/EmptyToolWindow
command -v valgrind >/dev/null || { echo "rail-startup-instructions: needs valgrind" >&2; exit 1; }

. "$here/bench/x11-session"

# count NAME PROGRAM: the interface thread's instructions until the first
# map request. Callgrind writes one profile per thread and dump; the dump
# before the first xcb_map_window of thread 1 is the one counted.
count() {
  local name=$1 program=$2 home=$work/home-$1
  local profile=$work/$name.out.1-01
  new_home "$home"
  # The program runs on after its first map: once that profile is written
  # it is asked to end (the timeout's process passes the signal on).
  in_home "$home" dbus-run-session -- sh -c 'echo $$ >"$0"; exec timeout -s TERM 120 "$@"' "$work/$name.pid" \
    valgrind --tool=callgrind --separate-threads=yes --dump-before=xcb_map_window \
    --callgrind-out-file="$work/$name.out" "$program" >/dev/null 2>&1 &
  local session=$!
  for _ in $(seq 1200); do
    [ -s "$profile" ] && grep -q '^totals:' "$profile" && break
    kill -0 "$session" 2>/dev/null || break
    sleep 0.1
  done
  [ -s "$work/$name.pid" ] && kill -TERM "$(cat "$work/$name.pid")" 2>/dev/null || true
  wait "$session" 2>/dev/null || true
  if [ ! -s "$profile" ]; then
    echo "$name: the program did not reach its first map under callgrind" >&2
    return
  fi
  awk -v name="$name ($program)" '/^(summary|totals):/ { printf "%-60s %12d instructions to the first map request\n", name, $2; exit }' "$profile"
}

echo "interface thread, start of the process to the first map request:"
count amvo "$amvo"
[ -n "${AMVO_BEFORE:-}" ] && count before "$AMVO_BEFORE"
count empty "$empty"
