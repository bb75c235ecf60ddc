#!/usr/bin/env bash
# What the collapsed rail costs while nothing happens, beside an empty Qt
# Widgets tool window as the baseline, both on one private 1920x1080 X
# server under openbox, each with a temporary HOME:
#   - CPU seconds of the whole process over 60 s with the pointer still,
#   - the same with the pointer moving all the time across the far side of
#     the screen (the rail is at the right edge, the pointer stays left),
#   - resident memory after start-up.
# SECONDS_MEASURED overrides the 60 s; AMVO_BINARY the program,
# BASELINE_BINARY the baseline.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
amvo=${AMVO_BINARY:-$here/build/release/src/app/amvo}
[ -x "$amvo" ] || amvo=$here/build/debug/src/app/amvo
baseline=${BASELINE_BINARY:-$(dirname "$(dirname "$(dirname "$amvo")")")/bench/EmptyToolWindow}
measured=${SECONDS_MEASURED:-60}
[ -x "$baseline" ] || { echo "rail-idle-cpu: no baseline program at $baseline" >&2; exit 1; }

. "$here/bench/x11-session"

# start NAME PROGRAM: runs it with a home of its own on a private session
# bus; its process id lands in $work/NAME.pid.
start() {
  local name=$1 program=$2 home=$work/$1
  new_home "$home"
  in_home "$home" dbus-run-session -- sh -c 'echo $$ >"$0"; exec "$1"' "$work/$name.pid" "$program" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do [ -s "$work/$name.pid" ] && break; sleep 0.1; done
  pids+=("$(cat "$work/$name.pid")")
}
start amvo "$amvo"
start baseline "$baseline"
amvo_pid=$(cat "$work/amvo.pid")
baseline_pid=$(cat "$work/baseline.pid")

# The pointer rests in the middle of the screen's left half.
python3 "$here/bench/x11bench.py" move-pointer 0.05 480 481
sleep 5   # past start-up and the first refresh of every module

ticks=$(getconf CLK_TCK)
cpu() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
rss() { awk '/^VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }
seconds() { awk -v t="$1" -v hz="$ticks" 'BEGIN { printf "%.2f", t / hz }'; }
percent() { awk -v t="$1" -v hz="$ticks" -v s="$measured" 'BEGIN { printf "%.2f", 100 * t / hz / s }'; }

amvo_rss=$(rss "$amvo_pid")
baseline_rss=$(rss "$baseline_pid")

# measure PHASE [COMMAND...]: CPU of both over the measured time while the
# command (if any) runs.
measure() {
  local phase=$1
  shift
  local a0 b0 a1 b1
  a0=$(cpu "$amvo_pid")
  b0=$(cpu "$baseline_pid")
  if [ $# -gt 0 ]; then "$@"; else sleep "$measured"; fi
  a1=$(cpu "$amvo_pid")
  b1=$(cpu "$baseline_pid")
  printf '%-26s amvo %6s s CPU in %s s (%5s %% of one core)   empty tool window %6s s (%5s %%)\n' "$phase:" \
    "$(seconds $((a1 - a0)))" "$measured" "$(percent $((a1 - a0)))" "$(seconds $((b1 - b0)))" \
    "$(percent $((b1 - b0)))"
}
echo "collapsed rail of $amvo, openbox on Xvfb 1920x1080"
measure "pointer still"
measure "pointer moving far away" python3 "$here/bench/x11bench.py" move-pointer "$measured" 100 900
ratio=$(awk -v a="$amvo_rss" -v b="$baseline_rss" 'BEGIN { printf "%.2f", a / b }')
echo "resident after start-up:   amvo ${amvo_rss} MiB   empty tool window ${baseline_rss} MiB   (${ratio} x)"
