#!/usr/bin/env bash
# How long quitting takes while the program holds the clipboard and the
# desktop's clipboard manager is frozen (it owns CLIPBOARD_MANAGER and never
# answers): the test-hook build copies a text and quits as the menu does,
# ROUNDS times (5), each in a fresh home; printed are the seconds from the
# quit to the end of the process. AMVO_BINARY names the program (a build
# with the test hook: build/debug by default, whose sanitizers make every
# figure slower than a release's); AMVO_STDERR=PATH keeps each run's error
# output in PATH.1, PATH.2, ...
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
amvo=${AMVO_BINARY:-$here/build/debug/src/app/amvo}
rounds=${ROUNDS:-5}
[ -x "$amvo" ] || { echo "clipboard-manager-quit: no program at $amvo" >&2; exit 1; }

. "$here/bench/x11-session"

# The frozen manager: takes the selection and never reads its events.
python3 - <<'PY' &
import ctypes, time
xcb = ctypes.CDLL("libxcb.so.1")
class Cookie(ctypes.Structure):
    _fields_ = [("sequence", ctypes.c_uint)]
class AtomReply(ctypes.Structure):
    _fields_ = [("type", ctypes.c_uint8), ("pad", ctypes.c_uint8), ("sequence", ctypes.c_uint16),
                ("length", ctypes.c_uint32), ("atom", ctypes.c_uint32)]
class Iterator(ctypes.Structure):
    _fields_ = [("data", ctypes.POINTER(ctypes.c_uint32)), ("rem", ctypes.c_int), ("index", ctypes.c_int)]
xcb.xcb_connect.restype = ctypes.c_void_p
xcb.xcb_get_setup.restype = ctypes.c_void_p
xcb.xcb_get_setup.argtypes = [ctypes.c_void_p]
xcb.xcb_setup_roots_iterator.restype = Iterator
xcb.xcb_setup_roots_iterator.argtypes = [ctypes.c_void_p]
xcb.xcb_generate_id.argtypes = [ctypes.c_void_p]
xcb.xcb_intern_atom.restype = Cookie
xcb.xcb_intern_atom.argtypes = [ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint16, ctypes.c_char_p]
xcb.xcb_intern_atom_reply.restype = ctypes.POINTER(AtomReply)
xcb.xcb_intern_atom_reply.argtypes = [ctypes.c_void_p, Cookie, ctypes.c_void_p]
xcb.xcb_create_window.argtypes = [ctypes.c_void_p, ctypes.c_uint8, ctypes.c_uint32, ctypes.c_uint32, ctypes.c_int16,
                                  ctypes.c_int16, ctypes.c_uint16, ctypes.c_uint16, ctypes.c_uint16, ctypes.c_uint16,
                                  ctypes.c_uint32, ctypes.c_uint32, ctypes.c_void_p]
xcb.xcb_set_selection_owner.argtypes = [ctypes.c_void_p, ctypes.c_uint32, ctypes.c_uint32, ctypes.c_uint32]
xcb.xcb_flush.argtypes = [ctypes.c_void_p]
connection = xcb.xcb_connect(None, None)
root = xcb.xcb_setup_roots_iterator(xcb.xcb_get_setup(connection)).data[0]
window = xcb.xcb_generate_id(connection)
xcb.xcb_create_window(connection, 0, window, root, 0, 0, 1, 1, 0, 2, 0, 0, None)  # an input-only window
name = b"CLIPBOARD_MANAGER"
manager = xcb.xcb_intern_atom_reply(connection, xcb.xcb_intern_atom(connection, 0, len(name), name), None).contents.atom
xcb.xcb_set_selection_owner(connection, window, manager, 0)
xcb.xcb_flush(connection)
time.sleep(3600)
PY
pids+=($!)
sleep 1

echo "$amvo, openbox on Xvfb; a clipboard manager that never answers; $rounds quits holding the clipboard"
for round in $(seq "$rounds"); do
  home=$work/amvo$round
  new_home "$home"
  in_home "$home" env AMVO_TEST_HOOK="$work/hook$round" dbus-run-session -- \
    sh -c 'echo $$ >"$0"; exec "$1"' "$work/amvo$round.pid" "$amvo" >/dev/null 2>"${AMVO_STDERR:-/dev/null}${AMVO_STDERR:+.$round}" &
  pids+=($!)
  for _ in $(seq 50); do [ -s "$work/amvo$round.pid" ] && break; sleep 0.1; done
  python3 - "$work/hook$round" "$(cat "$work/amvo$round.pid")" <<'PY'
import json, os, socket, sys, time
path, parent = sys.argv[1], int(sys.argv[2])
def alive():
    return os.path.exists(f"/proc/{parent}") and open(f"/proc/{parent}/stat").read().split()[2] != "Z"
for _ in range(600):
    try:
        hook = socket.socket(socket.AF_UNIX)
        hook.connect(path)
        break
    except OSError:
        time.sleep(0.1)
lines = hook.makefile("rw")
def ask(request):
    lines.write(json.dumps(request) + "\n")
    lines.flush()
    return json.loads(lines.readline())
# Started, then holding the clipboard.
while ask({"cmd": "copyText", "text": "https://example.org/"}).get("ok") is False:
    time.sleep(0.2)
time.sleep(1)
started = time.monotonic()
ask({"cmd": "quit"})
while alive():
    time.sleep(0.005)
print(f"ended {time.monotonic() - started:.2f} s after quitting")
PY
done
