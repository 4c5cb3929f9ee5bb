#!/bin/sh
# Runs the GL test binary under a virtual X server with Qt on GLX; without xvfb-run the binary runs
# without a display and its tests skip.
if command -v xvfb-run >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1; then
    QT_XCB_GL_INTEGRATION=xcb_glx QT_QPA_PLATFORM=xcb exec xvfb-run -a -s "-screen 0 1024x768x24" "$@"
fi
unset DISPLAY
exec "$@"
