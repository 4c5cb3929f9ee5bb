// The end of a session and Ctrl+C: SIGTERM, SIGINT and SIGHUP, the Linux form of closing a
// program's main window.
//
// Once watched, the first of these signals asks the program to end as a closed window does: the
// call given runs on the main thread when its event loop next turns, and session_end_signal() names
// that signal from then on (a program without event loop polls it at its own checks). A second signal
// ends the process at once, killed by that signal, for a program whose quit does not come to an end.
#pragma once

// Installs the handlers (once; a later call only replaces on_end). Main thread, after the GUI
// application object exists; on_end may be null (then only the flag is set).
void watch_session_end(void (*on_end)());
// The first of the signals that arrived since the watch began, 0 while none did. Any thread.
int session_end_signal();
