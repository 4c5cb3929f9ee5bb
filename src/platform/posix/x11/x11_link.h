// The runtime's own connections to the X server that $DISPLAY names, used to reach other programs'
// windows. They are never the main window toolkit's connection.
//
// Invariants:
// - An X error caused on one of these connections is counted on that connection and never ends the
//   process; the error handler, installed with the first connection, hands the errors of other
//   connections to the handler that was installed before it (unless that was Xlib's default, which
//   would end the process: such errors are dropped).
// - A connection that broke (the server went away) is marked broken instead of ending the process;
//   it is never used again. The I/O error handler installed with the error handler hands broken
//   connections of others to the one installed before it.
// - One connection is used by one thread at a time: the shared one under its session lock, others
//   by the one thread that opened them.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <mutex>
#include <string>

struct X11Link;

// Opens a connection to the display named by $DISPLAY; null when DISPLAY is empty or unset or the
// server cannot be reached.
X11Link* x11_open_link();
// Closes the connection and frees the link; nothing for null.
void x11_close_link(X11Link* link);
// The link's display, null for a null or broken link.
Display* x11_display(const X11Link* link);
// Whether the connection broke.
bool x11_link_broken(const X11Link* link);
// The atom of the name on this connection (interned when missing, cached afterwards); None when the
// link is broken.
Atom x11_atom(X11Link* link, const char* name);
// Waits until the server has handled every request sent so far; the number of X errors those (and
// earlier unchecked) requests caused, counted since the last call, or -1 when the link is broken.
int x11_sync_errors(X11Link* link);

// The shared connection, opened on first use and held under its lock for the session's lifetime.
// A session opened while $DISPLAY names another display than the open connection's reconnects; one
// whose display could not be reached does not try again until $DISPLAY changes.
class X11Session {
public:
    X11Session();
    ~X11Session();
    X11Session(const X11Session&) = delete;
    X11Session& operator=(const X11Session&) = delete;

    // Null when no display can be reached.
    X11Link* link() const { return link_; }
    Display* display() const { return x11_display(link_); }

private:
    std::unique_lock<std::mutex> hold_;
    X11Link* link_ = nullptr;
};
