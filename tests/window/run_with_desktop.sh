#!/bin/sh
# Runs the window test binary under a virtual X server with Qt on GLX and openbox managing the
# windows (maximise, minimise and full screen need a window manager). Without xvfb-run the binary
# runs without a display and its tests skip, except in CI (CI set and not "false"): there a missing X
# server is a broken set-up that would let every window test pass by skipping, so the test fails.
# QUOREL_TEST_SCREENS gives the server's screens (Xvfb's -screen options) when one 1024x768 screen
# is not what the test needs; QUOREL_TEST_OPENBOX_CONFIG an openbox configuration file (for example
# margins, which leave a work area smaller than the screen); QUOREL_TEST_NO_WINDOW_MANAGER=1 runs the
# binary on the bare server, without a window manager.
if [ "$1" = "--inside" ]; then
    shift
    wm_pid=""
    if [ "${QUOREL_TEST_NO_WINDOW_MANAGER:-}" != "1" ] && command -v openbox >/dev/null 2>&1; then
        openbox ${QUOREL_TEST_OPENBOX_CONFIG:+--config-file "$QUOREL_TEST_OPENBOX_CONFIG"} >/dev/null 2>&1 &
        wm_pid=$!
        sleep 1
    fi
    "$@"
    status=$?
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    exit $status
fi
if command -v xvfb-run >/dev/null 2>&1 && command -v Xvfb >/dev/null 2>&1; then
    QT_XCB_GL_INTEGRATION=xcb_glx QT_QPA_PLATFORM=xcb exec xvfb-run -a -s "${QUOREL_TEST_SCREENS:--screen 0 1024x768x24}" "$0" --inside "$@"
fi
if [ -n "${CI:-}" ] && [ "$CI" != "false" ]; then
    echo "run_with_desktop.sh: xvfb-run or Xvfb is missing (tools/bootstrap installs xvfb); CI needs them" >&2
    exit 1
fi
unset DISPLAY
exec "$@"
