#!/usr/bin/env bash
# Start-up of the rail: milliseconds from the start of the process until
# the X server maps the collapsed rail, over several launches (LAUNCHES,
# default 10), each with a fresh temporary HOME, on a private 1920x1080 X
# server under openbox. AMVO_BINARY overrides the program; AMVO_BEFORE
# names another build of it to measure in the same run (a change's before).
#
# Beside it, in the same run and launch for launch in turn (so a busy
# moment of the machine falls on all alike): the empty tool window
# (bench/EmptyToolWindow, the least a Qt program with a window on screen
# costs) until it maps, and, when they are installed, Plank (a dock) and
# CopyQ (a clipboard manager, asked to show its window) until their first
# window maps. Nothing is installed for them.
#
# bench/rail-startup-instructions.sh counts the same start-up in
# instructions; bench/README.md holds the figures and what they showed.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
amvo=${AMVO_BINARY:-$here/build/release/src/app/amvo}
[ -x "$amvo" ] || amvo=$here/build/debug/src/app/amvo
empty=$here/build/release/bench/EmptyToolWindow
[ -x "$empty" ] || empty=$here/build/debug/bench/EmptyToolWindow
launches=${LAUNCHES:-10}

names=(amvo empty)
commands=("time-to-mapped $amvo" "time-to-mapped $empty")
if [ -n "${AMVO_BEFORE:-}" ]; then
  names+=(before)
  commands+=("time-to-mapped $AMVO_BEFORE")
fi
if command -v plank >/dev/null; then
  names+=(plank)
  commands+=("time-to-window plank")
fi
if command -v copyq >/dev/null; then
  names+=(copyq)
  commands+=("time-to-window copyq --start-server show")
fi

. "$here/bench/x11-session"

for launch in $(seq "$launches"); do
  for i in "${!names[@]}"; do
    home=$work/home-${names[$i]}-$launch
    new_home "$home"
    # The figure is the last line: what the programs the bus starts for
    # Plank print comes before it.
    # shellcheck disable=SC2086 # the command's words
    if out=$(in_home "$home" dbus-run-session -- python3 "$here/bench/x11bench.py" ${commands[$i]} 2>/dev/null); then
      tail -n 1 <<<"$out" >>"$work/${names[$i]}.times"
    else
      echo "${names[$i]}: launch $launch did not map" >&2
    fi
  done
done

summary() {
  sort -n "$work/$1.times" | awk -v name="$2" '
    { t[NR] = $1; sum += $1 }
    END { if (NR == 0) { printf "%s: no launch mapped\n", name; exit }
          printf "%-48s %3d launches: median %5.0f ms, mean %5.0f ms, min %5.0f ms, max %5.0f ms\n",
            name, NR, (NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2), sum / NR, t[1], t[NR] }'
}
median() { sort -n "$work/$1.times" | awk '{ t[NR] = $1 } END { print (NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2) }'; }

echo "start-up to the first map, interleaved launches:"
summary amvo "Amvo, collapsed rail ($amvo)"
[ -s "$work/before.times" ] && summary before "Amvo before ($AMVO_BEFORE)"
summary empty "empty Qt tool window"
[ -s "$work/plank.times" ] && summary plank "Plank, dock window"
[ -s "$work/copyq.times" ] && summary copyq "CopyQ, main window"
ratio() { awk -v a="$(median "$1")" -v e="$(median empty)" -v name="$2" 'BEGIN { printf "%s / empty window (medians): %.2fx\n", name, a / e }'; }
ratio amvo Amvo
[ -s "$work/before.times" ] && ratio before "Amvo before"
true
