// The desktop tests' other program (desktop_peer beside the test binary) and independent reads of
// what the X server holds about its window.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "helpers/temp_folder.h"

// Turns until the condition holds or a generous bound (ten seconds) passed; the last answer.
bool wait_until(const std::function<bool()>& condition);
// The path of desktop_peer, beside the test binary.
std::string desktop_peer_path();
// The lines of a peer's record file (none while it does not exist).
std::vector<std::string> recorded_lines(const std::string& path);
// Waits until the record file names the shown window and returns its id; 0 when it never did.
unsigned long wait_for_recorded_window(const std::string& path);

// One started desktop_peer with its record file; ended (SIGTERM) and reaped at the end of its scope.
class PeerProgram {
public:
    // Starts the peer with a window of the class; check started().
    explicit PeerProgram(const std::string& class_name);
    ~PeerProgram();
    PeerProgram(const PeerProgram&) = delete;
    PeerProgram& operator=(const PeerProgram&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // Waits until the window is shown and returns its id; 0 when it never was.
    unsigned long wait_for_window();
    // The lines recorded so far.
    std::vector<std::string> lines() const;
    // Waits until the line was recorded.
    bool wait_for_line(const std::string& line) const;
    // Waits until the program ended by itself; its exit status, -1 when it did not end.
    int wait_for_exit();

private:
    ScratchFolder folder_;
    pid_t pid_ = -1;
    bool reaped_ = false;
};

// A connection of the test's own for reading window properties.
class DesktopReader {
public:
    DesktopReader();
    ~DesktopReader();
    bool available() const { return display_ != nullptr; }
    // WM_STATE of the window: 1 normal, 3 iconic, -1 absent.
    long wm_state(unsigned long window);
    // Whether the window's _NET_WM_STATE holds the atom of the name.
    bool has_net_state(unsigned long window, const char* state);

private:
    Display* display_ = nullptr;
};

// A second virtual X server of the test's own, on a free display number; ended by stop() or at the
// end of its scope.
class ExtraServer {
public:
    ExtraServer();
    ~ExtraServer() { stop(); }
    ExtraServer(const ExtraServer&) = delete;
    ExtraServer& operator=(const ExtraServer&) = delete;
    // ":N", or empty when the server could not be started.
    const std::string& display() const { return display_; }
    // Ends the server and waits for its end.
    void stop();

private:
    pid_t pid_ = -1;
    std::string display_;
};

// Sets DISPLAY for its scope and puts the old value back afterwards.
class ScopedDisplay {
public:
    explicit ScopedDisplay(const std::string& value);
    ~ScopedDisplay();
    ScopedDisplay(const ScopedDisplay&) = delete;
    ScopedDisplay& operator=(const ScopedDisplay&) = delete;

private:
    std::string old_;
    bool had_old_ = false;
};
