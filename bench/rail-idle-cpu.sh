#!/usr/bin/env bash
# What the collapsed rail costs while nothing happens, beside an empty Qt
# Widgets tool window as the baseline and, where they are installed, the
# CopyQ clipboard manager and the Plank dock (nothing is installed for
# them), all at once on one private 1920x1080 X server under openbox, each
# with a temporary HOME:
#   - CPU seconds of the whole process over 60 s with the pointer still
#     (the first minute after start-up and the one after it),
#     with the children it waited for (the programs it ran) counted in,
#     then (finer, to the ms, but without the children and the threads
#     that ended meanwhile) the CPU of its threads, and their wakes (their
#     context switches),
#   - the same with the pointer moving all the time across the far side of
#     the screen (the rail is at the right edge, the pointer stays left),
#     beside bench/PointerLookBaseline, the least a look at the pointer
#     every 0.06 s costs on Qt's main loop (a timer and a round trip to the
#     X server; it looks all the time, so only its moving figure counts),
#   - memory after start-up: resident (RSS), proportional (PSS, shared
#     pages split between their users) and unique (USS, the pages no other
#     process maps).
# What a minute of the pointer moving far away cost (release builds, three
# runs of MOVING_ONLY=1 on the shared 8-core build machine, load 6 to 8,
# the CPU of the threads): the rail 64 to 72 ms and about 2,020 wakes, all
# of them on the pointer monitor's own thread and none on the main loop,
# the build before it 125 to 149 ms and about 2,050 wakes, a look every
# 0.06 s on Qt's main loop alone 98 to 114 ms and as many wakes, the empty
# tool window, CopyQ and Plank nothing and a wake or two. The rail's monitor
# looks at the pointer every 0.06 s while it moves, from a thread that
# sleeps in poll() on its own X connection (a wake of the timeout and one
# of the X server's answer), and wakes the main loop only for a look near
# the rail, on another display, at rest after motion or at a press.
# SECONDS_MEASURED overrides the 60 s; AMVO_BINARY the program,
# BASELINE_BINARY the baseline; AMVO_BEFORE names another build of the
# program to measure beside it in the same run (a change's before);
# MOVING_ONLY=1 measures only the moving pointer.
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
names=(amvo "empty tool window")
watched=("$amvo_pid" "$baseline_pid")
looker=$(dirname "$baseline")/PointerLookBaseline
if [ -x "$looker" ]; then
  start looker "$looker"
  names+=("look every 0.06 s")
  watched+=("$(cat "$work/looker.pid")")
fi
if [ -n "${AMVO_BEFORE:-}" ]; then
  start before "$AMVO_BEFORE"
  names+=(before)
  watched+=("$(cat "$work/before.pid")")
fi
if command -v copyq >/dev/null 2>&1; then
  start copyq copyq
  names+=(copyq)
  watched+=("$(cat "$work/copyq.pid")")
fi
if command -v plank >/dev/null 2>&1; then
  start plank plank
  names+=(plank)
  watched+=("$(cat "$work/plank.pid")")
fi

# The pointer rests in the middle of the screen's left half.
python3 "$here/bench/x11bench.py" move-pointer 0.05 480 481
sleep 5   # past start-up and the first refresh of every module

ticks=$(getconf CLK_TCK)
# utime + stime + cutime + cstime
cpu() { awk '{ print $14 + $15 + $16 + $17 }' "/proc/$1/stat"; }
# memory PID: "rss pss uss" in MiB from the kernel's page accounting.
memory() {
  awk '/^Rss:/ { r = $2 } /^Pss:/ { p = $2 } /^Private_(Clean|Dirty):/ { u += $2 }
       END { printf "%.1f %.1f %.1f", r / 1024, p / 1024, u / 1024 }' "/proc/$1/smaps_rollup"
}
seconds() { awk -v t="$1" -v hz="$ticks" 'BEGIN { printf "%.2f", t / hz }'; }
# threads PID FILE: for each of its threads so far, a line into FILE: its
# id, its context switches (each one a wake) and its CPU time in ns.
threads() {
  local task
  for task in /proc/"$1"/task/*; do
    awk -v t="${task##*/}" 'FILENAME ~ /schedstat$/ { ns = $1 } /ctxt_switches/ { s += $2 }
      END { if (ns != "") print t, s + 0, ns }' "$task/status" "$task/schedstat" 2>/dev/null || true
  done >"$2"
}
# since BEFORE AFTER COLUMN: what the threads did between two counts. A
# thread that ended meanwhile takes its count with it: only what the
# threads still there did is summed (all of it for those that began since).
since() {
  awk -v c="$3" 'NR == FNR { was[$1] = $c; next } NF == 3 { s += $c - ($1 in was ? was[$1] : 0) } END { printf "%d", s }' "$1" "$2"
}

declare -a mem
for i in "${!watched[@]}"; do mem[$i]=$(memory "${watched[$i]}"); done

# measure PHASE [COMMAND...]: CPU of each over the measured time while the
# command (if any) runs.
measure() {
  local phase=$1 line i
  shift
  local -a before after
  for i in "${!watched[@]}"; do before[$i]=$(cpu "${watched[$i]}"); threads "${watched[$i]}" "$work/threads-$i.before"; done
  if [ $# -gt 0 ]; then "$@"; else sleep "$measured"; fi
  for i in "${!watched[@]}"; do after[$i]=$(cpu "${watched[$i]}"); threads "${watched[$i]}" "$work/threads-$i.after"; done
  echo "$phase (in $measured s: CPU with children; CPU of the threads still there, to the ms; their wakes):"
  for i in "${!watched[@]}"; do
    printf '  %-26s %6s s, %6s ms, %6s wakes\n' "${names[$i]}" "$(seconds $((after[i] - before[i])))" \
      "$(($(since "$work/threads-$i.before" "$work/threads-$i.after" 3) / 1000000))" \
      "$(since "$work/threads-$i.before" "$work/threads-$i.after" 2)"
  done
}
echo "collapsed rail of $amvo, openbox on Xvfb 1920x1080"
if [ -z "${MOVING_ONLY:-}" ]; then
  measure "pointer still"
  # The first minute still holds start-up's tail (the first refresh of every
  # module, the first look at the media players, idle pool threads ending);
  # the next one is what the rail costs at rest all day.
  measure "pointer still, next minute"
fi
measure "pointer moving far away" python3 "$here/bench/x11bench.py" move-pointer "$measured" 100 900
echo "memory after start-up (MiB):   RSS    PSS    USS"
for i in "${!watched[@]}"; do
  read -r r p u <<<"${mem[$i]}"
  printf '  %-26s %6s %6s %6s\n' "${names[$i]}" "$r" "$p" "$u"
done
