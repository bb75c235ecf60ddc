#!/usr/bin/env python3
"""X11 helpers of the rail benches, on the system's own libX11 and libXtst
through ctypes (nothing to install).

  x11bench.py move-pointer SECONDS X_FROM X_TO
      moves the pointer as a mouse would (XTest), back and forth between
      X_FROM and X_TO across the middle of the screen, 100 steps a second.
  x11bench.py put-pointer X Y
      puts the pointer at (X, Y) as a mouse move would (XTest).
  x11bench.py time-to-mapped PROGRAM [ARGUMENT...]
      starts the program and prints the milliseconds from its start until the
      X server maps its collapsed rail (a window at most 40 pixels across and
      at least 300 long); the program is then ended with SIGTERM.
  x11bench.py time-to-window PROGRAM [ARGUMENT...]
      the same until the first window of at least 16 by 16 pixels maps, for
      programs without a rail (a dock, a clipboard manager's window).
"""
import ctypes
import ctypes.util
import os
import signal
import subprocess
import sys
import time

x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XPending.argtypes = [ctypes.c_void_p]
x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]


class WindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("rest", ctypes.c_char * 256)]


x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(WindowAttributes)]

SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
MAP_NOTIFY = 19


def open_display():
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("x11bench: cannot open the display")
    return display


def move_pointer(seconds, x_from, x_to):
    xtst = ctypes.cdll.LoadLibrary(ctypes.util.find_library("Xtst") or "libXtst.so.6")
    xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                          ctypes.c_ulong]
    display = open_display()
    end = time.monotonic() + seconds
    step, x, direction = 0, x_from, 1
    while time.monotonic() < end:
        xtst.XTestFakeMotionEvent(display, -1, x, 400 + (step % 200), 0)
        x11.XFlush(display)
        x += direction * 7
        if x >= x_to or x <= x_from:
            direction = -direction
        step += 1
        time.sleep(0.01)
    x11.XCloseDisplay(display)


def put_pointer(x, y):
    xtst = ctypes.cdll.LoadLibrary(ctypes.util.find_library("Xtst") or "libXtst.so.6")
    xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                          ctypes.c_ulong]
    display = open_display()
    xtst.XTestFakeMotionEvent(display, -1, x, y, 0)
    x11.XFlush(display)
    x11.XCloseDisplay(display)



def is_collapsed_rail(width, height):
    short, long_ = sorted((width, height))
    return short <= 40 and long_ >= 300


def is_window(width, height):
    return width >= 16 and height >= 16


def time_to_mapped(command, wanted=is_collapsed_rail):
    display = open_display()
    root = x11.XDefaultRootWindow(display)
    x11.XSelectInput(display, root, SUBSTRUCTURE_NOTIFY_MASK)
    x11.XSync(display, 0)
    event = (ctypes.c_long * 24)()
    started = time.monotonic()
    program = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    elapsed = None
    deadline = started + 30
    while elapsed is None and time.monotonic() < deadline and program.poll() is None:
        if not x11.XPending(display):
            time.sleep(0.001)
            continue
        x11.XNextEvent(display, event)
        if event[0] & 0x7f != MAP_NOTIFY:
            continue
        window = ctypes.c_ulong(event[5]).value
        attributes = WindowAttributes()
        if not x11.XGetWindowAttributes(display, window, ctypes.byref(attributes)):
            continue
        if wanted(attributes.width, attributes.height):
            elapsed = (time.monotonic() - started) * 1000
    program.send_signal(signal.SIGTERM)
    try:
        program.wait(10)
    except subprocess.TimeoutExpired:
        program.kill()
        program.wait()
    x11.XCloseDisplay(display)
    if elapsed is None:
        sys.exit("x11bench: the window never appeared")
    print(f"{elapsed:.1f}")


if __name__ == "__main__":
    if len(sys.argv) == 5 and sys.argv[1] == "move-pointer":
        move_pointer(float(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]))
    elif len(sys.argv) == 4 and sys.argv[1] == "put-pointer":
        put_pointer(int(sys.argv[2]), int(sys.argv[3]))
    elif len(sys.argv) >= 3 and sys.argv[1] == "time-to-mapped":
        time_to_mapped(sys.argv[2:])
    elif len(sys.argv) >= 3 and sys.argv[1] == "time-to-window":
        time_to_mapped(sys.argv[2:], is_window)
    else:
        sys.exit(__doc__)
