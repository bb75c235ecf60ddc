#!/usr/bin/env bash
# How late the interface thread's event loop runs in a hostile desktop: the
# D-Bus services Amvo talks to own their names and never answer (UPower,
# logind, the power profiles daemon, KDE Connect, a media player, the
# notification server, the desktop portal), the clipboard offers a
# 12000 x 12000 PNG, the File Tray holds a named pipe, a sparse gigabyte and
# 500 small files, and the calendars folder is a named pipe. A scripted tour
# of every card presses the buttons that stay in the program (on Keep Awake,
# the File Tray and Soundscapes those that reach the services and the sound
# stack), on a private X server under openbox. Prints p50/p99/max lateness
# of the program's 10 ms watchdog on opening each card, on each press (named
# by the control's object name, text or class), on all the presses of each
# card, and over the whole tour. Needs xclip (scripts/setup installs it).
#
# The program must be built with the test hook. AMVO_BINARY names it; by
# default build/release-hooks/src/app/amvo, made with
#   cmake -S . -B build/release-hooks -G Ninja -DCMAKE_BUILD_TYPE=Release \
#         -DAMVO_TEST_HOOKS=ON -DAMVO_BUILD_TESTS=OFF -DAMVO_BUILD_BENCH=OFF
#   cmake --build build/release-hooks --target amvo
# else the debug build's (sanitised, so slower than a user's).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
amvo=${AMVO_BINARY:-$here/build/release-hooks/src/app/amvo}
[ -x "$amvo" ] || amvo=$here/build/debug/src/app/amvo
tour=${TOUR_BINARY:-$here/build/release/bench/HungServicesTour}
[ -x "$tour" ] || tour=$here/build/debug/bench/HungServicesTour
if [ ! -x "$amvo" ] || [ ! -x "$tour" ]; then
  echo "gui-lateness: skipped, it needs amvo built with the test hook and HungServicesTour (see the top of $0)"
  exit 0
fi

. "$here/bench/x11-session"

echo "program: $amvo"
# Two private buses: the outer one serves as the system bus.
dbus-run-session -- sh -c 'DBUS_SYSTEM_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" exec dbus-run-session -- "$@"' \
  sh "$tour" "$amvo"
