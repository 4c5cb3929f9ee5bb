#!/bin/sh
# Runs the GL test binary under a virtual X server with Qt on GLX. Without xvfb-run the binary runs
# without a display and its tests skip, except in CI (CI set and not "false"): there a missing X
# server is a broken set-up that would let every GL test pass by skipping, so the test fails.
if command -v xvfb-run >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1; then
    QT_XCB_GL_INTEGRATION=xcb_glx QT_QPA_PLATFORM=xcb exec xvfb-run -a -s "-screen 0 1024x768x24" "$@"
fi
if [ -n "${CI:-}" ] && [ "$CI" != "false" ]; then
    echo "run_under_xvfb.sh: xvfb-run or Xvfb is missing (tools/bootstrap installs xvfb); CI needs them" >&2
    exit 1
fi
unset DISPLAY
exec "$@"
