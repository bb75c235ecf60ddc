#!/usr/bin/env bash
# The private heap of the collapsed rail at rest, beside the CopyQ
# clipboard manager as the yardstick, both at once on one private 1920x1080
# X server under openbox, each with a temporary HOME and the pointer still:
# RssAnon (the anonymous resident pages: heap, stacks, private mappings
# written to; not the program's own file or the libraries' shared pages),
# sampled every few seconds through the second minute after start-up (the
# first still holds start-up's tail), with the minimum, the last sample and
# the maximum of each, and the rail's last sample over CopyQ's.
# CopyQ is Debian's `copyq` package (apt-get install copyq); it is only
# the yardstick, so without it the rail is measured alone.
# AMVO_BINARY names the program; AMVO_BEFORE another build of it to
# measure beside it in the same run (a change's before); SAMPLE_SECONDS
# the time between samples (5 s).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
amvo=${AMVO_BINARY:-$here/build/release/src/app/amvo}
[ -x "$amvo" ] || { echo "rest-heap: no program at $amvo (build the release preset)" >&2; exit 1; }
step=${SAMPLE_SECONDS:-5}

. "$here/bench/x11-session"

# start NAME PROGRAM...: runs it with a home of its own on a private
# session bus; its process id lands in $work/NAME.pid.
start() {
  local name=$1 home=$work/$1
  shift
  new_home "$home"
  in_home "$home" dbus-run-session -- sh -c 'echo $$ >"$0"; exec "$@"' "$work/$name.pid" "$@" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do [ -s "$work/$name.pid" ] && break; sleep 0.1; done
  pids+=("$(cat "$work/$name.pid")")
}
names=(amvo)
start amvo "$amvo"
if [ -n "${AMVO_BEFORE:-}" ]; then
  names+=(before)
  start before "$AMVO_BEFORE"
fi
if command -v copyq >/dev/null 2>&1; then
  names+=(copyq)
  start copyq copyq
else
  echo "rest-heap: copyq is not installed (apt-get install copyq); measuring without it" >&2
fi

python3 "$here/bench/x11bench.py" move-pointer 0.05 480 481
sleep 60

# rss_anon PID: RssAnon in KiB.
rss_anon() { awk '/^RssAnon:/ { print $2 }' "/proc/$1/status"; }
for name in "${names[@]}"; do : >"$work/$name.samples"; done
for ((t = 0; t < 60; t += step)); do
  for name in "${names[@]}"; do
    pid=$(cat "$work/$name.pid")
    [ -d "/proc/$pid" ] || { echo "rest-heap: $name ended" >&2; exit 1; }
    rss_anon "$pid" >>"$work/$name.samples"
  done
  sleep "$step"
done

echo "RssAnon at rest, the second minute after start-up (MiB), openbox on Xvfb 1920x1080"
echo "  program       min   last    max"
for name in "${names[@]}"; do
  awk -v n="$name" 'NR == 1 || $1 < lo { lo = $1 } $1 > hi { hi = $1 } { last = $1 }
    END { printf "  %-8s %7.2f %6.2f %6.2f\n", n, lo / 1024, last / 1024, hi / 1024 }' "$work/$name.samples"
done
if [ -s "$work/copyq.samples" ] 2>/dev/null; then
  for name in "${names[@]}"; do
    [ "$name" = copyq ] && continue
    printf '  %s / copyq: %.2fx\n' "$name" \
      "$(( $(tail -n1 "$work/$name.samples") * 1000 / $(tail -n1 "$work/copyq.samples") ))e-3"
  done
fi
