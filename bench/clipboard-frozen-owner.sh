#!/usr/bin/env bash
# What a clipboard holder that never answers costs Amvo: the real program
# on a private 1920x1080 X server under openbox, with a fresh home, while
# another client takes the CLIPBOARD selection every COPY_EVERY seconds
# (5) and never answers a request for it, for SECONDS_MEASURED (60):
#   - CPU seconds of the process over the run,
#   - in a second run of the same length, how late Amvo's main thread
#     answers a ping every 20 ms (p50, p99, max; a frozen rail answers late
#     or not at all; the pings cost CPU of their own, so not in the first),
#   - resident memory after start-up, at the end, and its peak.
# AMVO_BINARY names the program (before/after comparisons).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
amvo=${AMVO_BINARY:-$here/build/release/src/app/amvo}
[ -x "$amvo" ] || amvo=$here/build/debug/src/app/amvo
holder=${HOLDER_BINARY:-$(dirname "$(dirname "$(dirname "$amvo")")")/bench/FrozenClipboardOwner}
[ -x "$holder" ] || holder=$here/build/debug/bench/FrozenClipboardOwner
measured=${SECONDS_MEASURED:-60}
every=${COPY_EVERY:-5}
[ -x "$holder" ] || { echo "clipboard-frozen-owner: no FrozenClipboardOwner at $holder" >&2; exit 1; }

. "$here/bench/x11-session"

home=$work/amvo
new_home "$home"
in_home "$home" dbus-run-session -- sh -c 'echo $$ >"$0"; exec "$1"' "$work/amvo.pid" "$amvo" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/amvo.pid" ] && break; sleep 0.1; done
amvo_pid=$(cat "$work/amvo.pid")
pids+=("$amvo_pid")
sleep 5 # past start-up and the first refresh of every module

ticks=$(getconf CLK_TCK)
cpu() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
memory() { awk -v key="$2" '$1 == key ":" { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }

rss_start=$(memory "$amvo_pid" VmRSS)
cpu_start=$(cpu "$amvo_pid")
echo "$amvo, openbox on Xvfb 1920x1080; a holder that never answers copies every $every s for $measured s"
"$holder" "$amvo_pid" "$measured" "$every" quiet
cpu_end=$(cpu "$amvo_pid")
"$holder" "$amvo_pid" "$measured" "$every" | tail -n 1
printf 'CPU: %s s in %s s   resident: %s MiB after start-up, %s MiB at the end, peak %s MiB\n' \
  "$(awk -v t=$((cpu_end - cpu_start)) -v hz="$ticks" 'BEGIN { printf "%.2f", t / hz }')" "$measured" \
  "$rss_start" "$(memory "$amvo_pid" VmRSS)" "$(memory "$amvo_pid" VmHWM)"
