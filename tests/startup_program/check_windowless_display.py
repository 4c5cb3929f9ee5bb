#!/usr/bin/env python3
"""Checks that a windowless program (renderer none or null) started on a desktop loads nothing of
the display: with $DISPLAY naming a running X server and no platform named in $QT_QPA_PLATFORM, the
dynamic loader's log of the files it opens must name no platform plug-in of the toolkit, no Mesa GLX
and no software renderer (which would bring LLVM and some 60 MiB with it).

    check_windowless_display.py STARTUP_PROGRAM

Without Xvfb the check is skipped (exit status 77), except in CI, where that is a broken set-up.
"""
import os
import shutil
import subprocess
import sys

DISPLAY_STACK = ["/plugins/platforms/", "libGLX_mesa.so", "swrast_dri.so"]
SKIPPED = 77


def start_x_server():
    """Xvfb on a free display: (process, display name), or (None, None) when it did not start."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "640x480x24",
                               "-nolisten", "tcp", "+extension", "GLX"],
                              pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as announced:
        while not number.endswith(b"\n"):
            chunk = announced.read(1)
            if not chunk:
                break
            number += chunk
    if not number.strip():
        server.kill()
        server.wait()
        return None, None
    return server, ":" + number.decode().strip()


def loaded_files(program, renderer, display):
    env = {k: v for k, v in os.environ.items() if k not in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY")}
    env.update(DISPLAY=display, LD_DEBUG="files", SDL_AUDIODRIVER="dummy", QUOREL_FIXED_STEP="20")
    run = subprocess.run([program, "--renderer", renderer], env=env, capture_output=True, text=True, timeout=60)
    if run.returncode != 0:
        sys.exit(f"the program with renderer {renderer} failed ({run.returncode}):\n{run.stderr[-2000:]}")
    opened = [line for line in run.stderr.splitlines() if "file=" in line]
    if not opened:
        sys.exit("the loader's log is empty: LD_DEBUG is not honoured here")
    return opened


def main():
    program = sys.argv[1]
    if not shutil.which("Xvfb"):
        if os.environ.get("CI", "false") not in ("", "false"):
            sys.exit("Xvfb is missing (tools/bootstrap installs xvfb); CI needs it")
        print("no Xvfb: skipped")
        sys.exit(SKIPPED)
    server, display = start_x_server()
    if not server:
        sys.exit("Xvfb did not start")
    try:
        failures = []
        for renderer in ("none", "null"):
            opened = loaded_files(program, renderer, display)
            found = sorted({name for name in DISPLAY_STACK for line in opened if name in line})
            if found:
                failures.append(f"renderer {renderer} loaded " + ", ".join(found))
        if failures:
            sys.exit("a windowless program on a desktop loaded the display: " + "; ".join(failures))
        print(f"renderers none and null on {display}: nothing of the display loaded")
    finally:
        server.kill()
        server.wait()


if __name__ == "__main__":
    main()
