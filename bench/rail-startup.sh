#!/usr/bin/env bash
# Start-up of the rail: milliseconds from the start of the process until
# the X server maps the collapsed rail, over several launches (LAUNCHES,
# default 10), each with a fresh temporary HOME, on a private 1920x1080 X
# server under openbox. AMVO_BINARY overrides the program.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
amvo=${AMVO_BINARY:-$here/build/release/src/app/amvo}
[ -x "$amvo" ] || amvo=$here/build/debug/src/app/amvo
launches=${LAUNCHES:-10}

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
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
sleep 1

times=()
for launch in $(seq "$launches"); do
  home=$work/home$launch
  mkdir -p "$home/.config/Amvo" "$home/run"
  chmod 700 "$home/run"
  echo '{"hasCompletedTovikOnboarding": true}' >"$home/.config/Amvo/defaults.json"
  times+=("$(HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
    XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home/run QT_QPA_PLATFORM=xcb \
    dbus-run-session -- python3 "$here/bench/x11bench.py" time-to-mapped "$amvo" 2> >(grep -v 'fd limit' >&2))")
done
printf '%s\n' "${times[@]}" | sort -n | awk -v n="$launches" -v build="$amvo" '
  { t[NR] = $1; sum += $1 }
  END { printf "start-up to the mapped rail of %s, %d launches: median %.0f ms, mean %.0f ms, min %.0f ms, max %.0f ms\n",
        build, n, (n % 2 ? t[(n + 1) / 2] : (t[n / 2] + t[n / 2 + 1]) / 2), sum / n, t[1], t[n] }'
