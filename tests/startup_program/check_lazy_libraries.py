#!/usr/bin/env python3
"""Checks that a program which plays, prints, downloads and browses nothing starts without mapping
the libraries the runtime opens on first use (the media, printing, download, database, imaging and
model libraries, the web engine's plugin, and the OpenGL plugin with GLEW and the GL library it links): the dynamic loader's own log of the files it opens
must name none of them.

    check_lazy_libraries.py STARTUP_PROGRAM
"""
import os
import subprocess
import sys

OPENED_ON_FIRST_USE = ["libavformat.so", "libavcodec.so", "libavutil.so", "libswscale.so",
                       "libswresample.so", "libSDL2-2.0.so", "libfftw3.so", "libcurl.so", "libcups.so",
                       "libcivetweb.so", "libsqlite3.so", "libjpeg.so", "libopencv_core.so",
                       "libopencv_imgproc.so", "libsmf.so", "libassimp.so", "libbz2.so",
                       "libGLU.so", "libquorel_webview.so", "libQt6WebEngineCore.so", "libquorel_opengl.so",
                       "libGLEW.so", "libGL.so.1"]


def main():
    program = sys.argv[1]
    env = dict(os.environ, LD_DEBUG="files", QT_QPA_PLATFORM="offscreen", SDL_AUDIODRIVER="dummy")
    run = subprocess.run([program, "--renderer", "none"], env=env, capture_output=True, text=True, timeout=60)
    if run.returncode != 0:
        sys.exit(f"the program failed ({run.returncode}):\n{run.stderr[-2000:]}")
    opened = [line for line in run.stderr.splitlines() if "file=" in line and "[0];  needed by" in line
              or "calling init:" in line]
    if not opened:
        sys.exit("the loader's log is empty: LD_DEBUG is not honoured here")
    found = sorted({name for name in OPENED_ON_FIRST_USE for line in opened if name in line})
    if found:
        sys.exit("mapped at start-up although nothing used them: " + ", ".join(found))
    print(f"{len(opened)} loader lines, none for the {len(OPENED_ON_FIRST_USE)} libraries opened on first use")


if __name__ == "__main__":
    main()
