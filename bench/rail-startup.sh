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

. "$here/bench/x11-session"

times=()
for launch in $(seq "$launches"); do
  home=$work/home$launch
  new_home "$home"
  times+=("$(in_home "$home" dbus-run-session -- python3 "$here/bench/x11bench.py" time-to-mapped "$amvo" 2> >(grep -v 'fd limit' >&2))")
done
printf '%s\n' "${times[@]}" | sort -n | awk -v n="$launches" -v build="$amvo" '
  { t[NR] = $1; sum += $1 }
  END { printf "start-up to the mapped rail of %s, %d launches: median %.0f ms, mean %.0f ms, min %.0f ms, max %.0f ms\n",
        build, n, (n % 2 ? t[(n + 1) / 2] : (t[n / 2] + t[n / 2 + 1]) / 2), sum / n, t[1], t[n] }'
