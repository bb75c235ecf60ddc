#!/usr/bin/env bash
# What an edge alert costs while it stands on screen: one calendar event
# starting in 4 minutes raises the calendar alert at the right edge, and
# the CPU time of the whole process (children counted in) is taken over
# the measured time, given as CPU seconds per second, on a private
# 1920x1080 X server under openbox:
#   - the collapsed rail showing the alert, without a compositing manager
#     (the window is cut down to what it draws) and with xcompmgr,
#   - the expanded rail held open by the pointer (the Calendar button
#     pulses and the alert's card stands beside the detail card), likewise
#     without and with the compositor.
# What an alert at rest may cost: 0.02 CPU-s per second (2 % of one core)
# on the release build.
# SECONDS_MEASURED overrides the 20 s; AMVO_BINARY the program.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
amvo=${AMVO_BINARY:-$here/build/release/src/app/amvo}
[ -x "$amvo" ] || amvo=$here/build/debug/src/app/amvo
measured=${SECONDS_MEASURED:-20}
command -v xcompmgr >/dev/null || { echo "edge-alert-cpu: xcompmgr is not installed" >&2; exit 1; }

. "$here/bench/x11-session"

ticks=$(getconf CLK_TCK)
# utime + stime + cutime + cstime
cpu() { awk '{ print $14 + $15 + $16 + $17 }' "/proc/$1/stat"; }

# widest: the width of the widest window of the amvo process on screen.
widest() {
  xwininfo -root -tree 2>/dev/null | awk '/"Amvo"/ { split($(NF-1), g, "[x+]"); if (g[1] > w) w = g[1] } END { print w + 0 }'
}

# run_case NAME COMPOSITOR(yes|no) FORM(collapsed|expanded)
run_case() {
  local name=$1 compositor=$2 form=$3 home=$work/$1 compositor_pid=
  new_home "$home"
  # One ordinary event, 4 minutes ahead, in a calendar of the vdir store.
  local now start end
  now=$(date -u +%Y%m%dT%H%M%SZ)
  start=$(date -u -d '+4 minutes' +%Y%m%dT%H%M%SZ)
  end=$(date -u -d '+34 minutes' +%Y%m%dT%H%M%SZ)
  mkdir -p "$home/.local/share/calendars/work"
  printf '%s\r\n' BEGIN:VCALENDAR VERSION:2.0 'PRODID:-//edge alert bench//EN' BEGIN:VEVENT UID:bench-meeting \
    "DTSTAMP:$now" "DTSTART:$start" "DTEND:$end" 'SUMMARY:Design review' END:VEVENT END:VCALENDAR \
    >"$home/.local/share/calendars/work/bench-meeting.ics"
  if [ "$compositor" = yes ]; then
    xcompmgr >/dev/null 2>&1 &
    compositor_pid=$!
    pids+=("$compositor_pid")
    sleep 0.5
  fi
  # The pointer rests far from the rail.
  python3 "$here/bench/x11bench.py" move-pointer 0.05 480 481
  in_home "$home" dbus-run-session -- sh -c 'echo $$ >"$0"; exec "$1"' "$work/$name.pid" "$amvo" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do [ -s "$work/$name.pid" ] && break; sleep 0.1; done
  local pid
  pid=$(cat "$work/$name.pid")
  pids+=("$pid")
  for _ in $(seq 100); do [ "$(widest)" -ge 10 ] && break; sleep 0.1; done
  if [ "$form" = expanded ]; then
    # Open before the alert comes (the hot zone at the middle of the right
    # edge does nothing while an alert shows), then onto the tool strip,
    # where the pointer keeps the rail open.
    python3 "$here/bench/x11bench.py" put-pointer 1917 540
    sleep 1
    python3 "$here/bench/x11bench.py" put-pointer 1880 540
    sleep 1
    # 441 wide expanded, 18 collapsed.
    [ "$(widest)" -ge 436 ] || { echo "edge-alert-cpu: the rail did not expand ($name)" >&2; exit 1; }
    # The first alert check comes within the first 20 s or so.
    sleep 25
  else
    # The alert widens the collapsed rail to 430; the first alert check
    # comes within the first 20 s or so.
    local shown=no
    for _ in $(seq 600); do
      if [ "$(widest)" -ge 400 ]; then shown=yes; break; fi
      sleep 0.1
    done
    [ $shown = yes ] || { echo "edge-alert-cpu: the calendar alert never showed ($name)" >&2; exit 1; }
  fi
  sleep 3   # past the alert's arrival and the first refresh of every module
  local before after
  before=$(cpu "$pid")
  sleep "$measured"
  after=$(cpu "$pid")
  awk -v name="$name" -v t=$((after - before)) -v hz="$ticks" -v s="$measured" \
    'BEGIN { printf "%-44s %6.2f CPU-s in %d s = %.3f CPU-s per second\n", name ":", t / hz, s, t / hz / s }'
  kill "$pid" 2>/dev/null || true
  [ -z "$compositor_pid" ] || kill "$compositor_pid" 2>/dev/null || true
  sleep 1
}

echo "edge alert of $amvo, openbox on Xvfb 1920x1080"
run_case "collapsed alert, no compositor" no collapsed
run_case "collapsed alert, xcompmgr" yes collapsed
run_case "expanded rail with the alert, no compositor" no expanded
run_case "expanded rail with the alert, xcompmgr" yes expanded
