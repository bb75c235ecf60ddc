#!/usr/bin/env bash
# Idle cost of the collapsed rail: CPU time of the whole amvo process (the
# 0.06 s pointer poll, the one-second tick and everything else) over 60 s
# with the pointer still, on a private 1920x1080 X server, temporary HOME.
# SECONDS_MEASURED overrides the 60 s; AMVO_BINARY the program.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
amvo=${AMVO_BINARY:-$here/build/release/src/app/amvo}
[ -x "$amvo" ] || amvo=$here/build/debug/src/app/amvo
measured=${SECONDS_MEASURED:-60}

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  sleep 0.5
  rm -rf "$work" 2>/dev/null || true
}
trap cleanup EXIT

display=:$((190 + RANDOM % 100))
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xsetroot -solid '#4a5d73' 2>/dev/null && break; sleep 0.1; done

home=$work/home
mkdir -p "$home/.config/Amvo" "$home/run"
chmod 700 "$home/run"
echo '{"hasCompletedTovikOnboarding": true}' >"$home/.config/Amvo/defaults.json"
HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache \
  XDG_RUNTIME_DIR=$home/run QT_QPA_PLATFORM=xcb \
  dbus-run-session -- sh -c 'echo $$ >"$0"; exec "$1"' "$work/pid" "$amvo" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/pid" ] && break; sleep 0.1; done
pid=$(cat "$work/pid")
pids+=("$pid")

# The pointer stays where the X server put it: the middle of the screen.
sleep 5   # past start-up and the first refresh of every module

cpu() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
ticks=$(getconf CLK_TCK)
before=$(cpu)
sleep "$measured"
after=$(cpu)
seconds=$(awk -v t=$((after - before)) -v hz="$ticks" 'BEGIN { printf "%.2f", t / hz }')
percent=$(awk -v t=$((after - before)) -v hz="$ticks" -v s="$measured" 'BEGIN { printf "%.2f", 100 * t / hz / s }')
echo "collapsed rail idle: ${seconds} s CPU in ${measured} s (${percent} % of one core), $(basename "$(dirname "$(dirname "$(dirname "$amvo")")")") build"
