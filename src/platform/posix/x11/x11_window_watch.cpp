// Watching other programs' windows for minimising and restoring (platform/window/desktop_windows.h).
//
// One watching thread with a connection of its own runs while at least one watch exists. It follows
// the root window (the manager's client list changing, windows being mapped) to find the top-level
// windows of each watched process id, and follows the ICCCM and EWMH state properties of those
// windows; a change between minimised and not minimised calls the watch's listener on this thread.
// A watch that asks for it has the first of its windows that the manager shows minimised by this
// thread (a program started minimised): it asks as soon as the window's WM_STATE is normal, since a
// manager ignores the request for a window it has not taken in yet.
//
// Invariants:
// - g_watches lists the live watches; a listener runs only while its watch is listed and only with
//   g_delivery held, so removing a watch and then taking g_delivery once guarantees it never runs again.
// - Lock order: g_lifecycle, then g_delivery, then g_watches_lock; none is held while joining the
//   thread except g_lifecycle, which the thread never takes.
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/posix/x11/x11_link.h"
#include "platform/posix/x11/x11_properties.h"
#include "platform/system/athread.h"
#include "platform/window/desktop_windows.h"

namespace {

struct WatchEntry {
    uint64_t id;
    long pid;
    std::function<void(bool)> listener;
    bool minimize_first_window;
};

std::mutex g_lifecycle;
std::mutex g_delivery;
std::mutex g_watches_lock;
std::vector<std::shared_ptr<WatchEntry>> g_watches;
uint64_t g_next_id = 1;

class WindowWatchThread : public AThread {
public:
    WindowWatchThread() : AThread("WindowWatch") { wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK); }
    ~WindowWatchThread() override {
        stop();
        if (wake_ >= 0) close(wake_);
    }
    bool usable() const { return wake_ >= 0; }
    // Makes the thread look at the list of watches again.
    void wake() {
        uint64_t one = 1;
        ssize_t written = write(wake_, &one, sizeof one);
        (void)written;
    }

protected:
    int run() override {
        known_.clear();
        link_ = x11_open_link();
        bool stopped = false;
        if (link_) {
            Display* display = x11_display(link_);
            XSelectInput(display, DefaultRootWindow(display), PropertyChangeMask | SubstructureNotifyMask);
            stopped = watch_loop();
            x11_close_link(link_);
            link_ = nullptr;
        }
        // Without a connection nothing is reported; the thread only waits to be stopped.
        while (!stopped) stopped = should_stop(1000);
        return 0;
    }

private:
    // What the thread knows of one watch: its windows, whether each was minimised when last seen,
    // and whether its first shown window is still to be minimised.
    struct Known {
        std::shared_ptr<WatchEntry> entry;
        std::map<Window, bool> windows;
        bool minimize_pending = false;
    };

    // Follows the desktop until a stop request (true) or until the connection broke (false).
    bool watch_loop() {
        refresh_watches(true);
        for (;;) {
            Display* display = x11_display(link_);
            if (!display) return false;
            while (x11_display(link_) && XPending(display)) {
                XEvent event;
                XNextEvent(display, &event);
                handle(event);
            }
            if (!x11_display(link_)) return false;
            pollfd fds[3] = {{ConnectionNumber(display), POLLIN, 0}, {stop_event_fd(), POLLIN, 0}, {wake_, POLLIN, 0}};
            if (poll(fds, 3, -1) < 0) continue;
            if (fds[1].revents && should_stop(0)) return true;
            if (fds[2].revents) {
                uint64_t count = 0;
                ssize_t got = read(wake_, &count, sizeof count);
                (void)got;
                refresh_watches(false);
            }
        }
    }

    // Takes in new watches (scanning their windows) and drops removed ones; with rescan_all every
    // watch looks for new windows.
    void refresh_watches(bool rescan_all) {
        std::vector<std::shared_ptr<WatchEntry>> listed;
        {
            std::lock_guard<std::mutex> hold(g_watches_lock);
            listed = g_watches;
        }
        std::map<uint64_t, Known> kept;
        std::vector<uint64_t> fresh;
        for (auto& entry : listed) {
            auto found = known_.find(entry->id);
            if (found != known_.end()) {
                kept.emplace(entry->id, std::move(found->second));
            } else {
                kept.emplace(entry->id, Known{entry, {}, entry->minimize_first_window});
                fresh.push_back(entry->id);
            }
        }
        known_ = std::move(kept);
        if (rescan_all || !fresh.empty()) scan_windows();
    }

    // Finds the windows of every watched process not known yet and reports those already minimised.
    void scan_windows() {
        if (known_.empty()) return;
        Display* display = x11_display(link_);
        if (!display) return;
        std::vector<Window> top_level = x11_top_level_windows(link_);
        std::vector<std::pair<uint64_t, bool>> reports;
        for (auto& [id, known] : known_) {
            for (Window window : top_level) {
                if (known.windows.count(window) || !x11_window_of_process(link_, window, known.entry->pid)) continue;
                XSelectInput(display, window, PropertyChangeMask | StructureNotifyMask);
                bool minimized = x11_window_minimized(link_, window);
                known.windows[window] = minimized;
                if (minimized) reports.emplace_back(id, true);
                minimize_if_first_shown(known, window, minimized);
            }
        }
        x11_sync_errors(link_);
        for (auto& [id, minimized] : reports) deliver(id, minimized);
    }

    void handle(const XEvent& event) {
        Display* display = x11_display(link_);
        if (!display) return;
        Window root = DefaultRootWindow(display);
        switch (event.type) {
        case PropertyNotify:
            if (event.xproperty.window == root) {
                if (event.xproperty.atom == x11_atom(link_, "_NET_CLIENT_LIST")) scan_windows();
            } else if (event.xproperty.atom == x11_atom(link_, "WM_STATE") ||
                       event.xproperty.atom == x11_atom(link_, "_NET_WM_STATE")) {
                state_may_have_changed(event.xproperty.window);
            }
            break;
        case MapNotify:
            if (event.xmap.event == root) scan_windows();
            break;
        case DestroyNotify:
            for (auto& [id, known] : known_) known.windows.erase(event.xdestroywindow.window);
            break;
        default:
            break;
        }
    }

    void state_may_have_changed(Window window) {
        std::vector<std::pair<uint64_t, bool>> reports;
        bool minimized = x11_window_minimized(link_, window);
        x11_sync_errors(link_);
        for (auto& [id, known] : known_) {
            auto found = known.windows.find(window);
            if (found == known.windows.end()) continue;
            minimize_if_first_shown(known, window, minimized);
            if (found->second == minimized) continue;
            found->second = minimized;
            reports.emplace_back(id, minimized);
        }
        for (auto& [id, state] : reports) deliver(id, state);
    }

    // Asks the manager to minimise the window when the watch still waits for its first shown window
    // and this one is shown (WM_STATE normal); a window already minimised ends the wait. The
    // minimising comes back as a state change like any other.
    void minimize_if_first_shown(Known& known, Window window, bool minimized) {
        if (!known.minimize_pending) return;
        if (minimized) {
            known.minimize_pending = false;
            return;
        }
        if (x11_wm_state(link_, window) != NormalState) return;
        known.minimize_pending = false;
        Display* display = x11_display(link_);
        if (!display) return;
        XIconifyWindow(display, window, DefaultScreen(display));
        XFlush(display);
    }

    // Calls the watch's listener when the watch is still listed.
    void deliver(uint64_t id, bool minimized) {
        std::lock_guard<std::mutex> delivering(g_delivery);
        std::shared_ptr<WatchEntry> entry;
        {
            std::lock_guard<std::mutex> hold(g_watches_lock);
            for (auto& listed : g_watches)
                if (listed->id == id) entry = listed;
        }
        if (entry && entry->listener) entry->listener(minimized);
    }

    int wake_ = -1;
    X11Link* link_ = nullptr;
    std::map<uint64_t, Known> known_;
};

// The watching thread; made once and never destroyed, so that no join runs in static destruction.
WindowWatchThread& watch_thread() {
    static WindowWatchThread* thread = new WindowWatchThread;
    return *thread;
}

}  // namespace

uint64_t desktop_watch_process_windows(int32_t pid, std::function<void(bool minimized)> listener,
                                       bool minimize_first_window) {
    if (pid <= 0 || !listener || !desktop_windows_available()) return 0;
    std::lock_guard<std::mutex> lifecycle(g_lifecycle);
    WindowWatchThread& thread = watch_thread();
    if (!thread.usable()) return 0;
    uint64_t id = 0;
    {
        std::lock_guard<std::mutex> hold(g_watches_lock);
        id = g_next_id++;
        g_watches.push_back(
                std::make_shared<WatchEntry>(WatchEntry{id, pid, std::move(listener), minimize_first_window}));
    }
    if (!thread.start()) {
        std::lock_guard<std::mutex> hold(g_watches_lock);
        g_watches.pop_back();
        return 0;
    }
    thread.wake();
    return id;
}

void desktop_unwatch(uint64_t watch) {
    if (watch == 0) return;
    std::lock_guard<std::mutex> lifecycle(g_lifecycle);
    bool none_left = false;
    bool removed = false;
    {
        std::lock_guard<std::mutex> hold(g_watches_lock);
        auto found = std::find_if(g_watches.begin(), g_watches.end(), [&](auto& entry) { return entry->id == watch; });
        if (found != g_watches.end()) {
            g_watches.erase(found);
            removed = true;
        }
        none_left = g_watches.empty();
    }
    if (!removed) return;
    // A listener running now finishes before this returns; later ones find the watch gone.
    { std::lock_guard<std::mutex> delivering(g_delivery); }
    WindowWatchThread& thread = watch_thread();
    if (none_left) {
        thread.stop();
    } else {
        thread.wake();
    }
}
