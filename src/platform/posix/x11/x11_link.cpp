// Connections to the X server with their error handling (platform/posix/x11/x11_link.h).
#include "platform/posix/x11/x11_link.h"

#include <array>
#include <atomic>
#include <cassert>
#include <cstdlib>
#include <unordered_map>

#include "support/core/error_log.h"

struct X11Link {
    Display* display = nullptr;
    std::atomic<int> errors{0};
    std::atomic<bool> broken{false};
    std::unordered_map<std::string, Atom> atoms;
};

namespace {

// The links open now, for the error handler to tell this runtime's connections from others.
constexpr size_t kMaxLinks = 16;
std::array<std::atomic<X11Link*>, kMaxLinks> g_links{};

std::mutex g_handler_lock;
XErrorHandler g_default_handler = nullptr;
XErrorHandler g_previous_handler = nullptr;
XIOErrorHandler g_previous_io_handler = nullptr;

X11Link* link_of(Display* display) {
    for (auto& slot : g_links) {
        X11Link* link = slot.load();
        if (link && link->display == display) return link;
    }
    return nullptr;
}

int count_error(Display* display, XErrorEvent* event) {
    if (X11Link* link = link_of(display)) {
        ++link->errors;
        return 0;
    }
    XErrorHandler previous = g_previous_handler;
    if (previous && previous != g_default_handler) return previous(display, event);
    return 0;
}

// A broken connection of ours is only marked (by mark_broken, which Xlib calls next); other
// connections get the handler that was there before, Xlib's default included.
int note_io_error(Display* display) {
    if (link_of(display)) return 0;
    XIOErrorHandler previous = g_previous_io_handler;
    return previous ? previous(display) : 0;
}

// Puts count_error in place when another handler replaced it (the toolkit installs its own when it
// connects), remembering the replaced one for the errors of other connections.
void install_error_handler() {
    std::lock_guard<std::mutex> hold(g_handler_lock);
    if (!g_default_handler) {
        // Setting null installs Xlib's default and answers the one before; setting that back
        // answers the default's address.
        XErrorHandler current = XSetErrorHandler(nullptr);
        g_default_handler = XSetErrorHandler(current);
    }
    XErrorHandler replaced = XSetErrorHandler(count_error);
    if (replaced != count_error) g_previous_handler = replaced;
    XIOErrorHandler replaced_io = XSetIOErrorHandler(note_io_error);
    if (replaced_io != note_io_error) g_previous_io_handler = replaced_io;
}

// Called by Xlib instead of ending the process when the connection broke.
void mark_broken(Display*, void* data) {
    auto* link = static_cast<X11Link*>(data);
    if (!link->broken.exchange(true)) log_printf(LOG_WARN, "The connection to the X server was lost.");
}

bool register_link(X11Link* link) {
    for (auto& slot : g_links) {
        X11Link* empty = nullptr;
        if (slot.compare_exchange_strong(empty, link)) return true;
    }
    return false;
}

void unregister_link(X11Link* link) {
    for (auto& slot : g_links) {
        X11Link* expected = link;
        if (slot.compare_exchange_strong(expected, nullptr)) return;
    }
}

std::string display_name() {
    const char* name = std::getenv("DISPLAY");
    return name ? name : "";
}

// The shared connection and the display name it was opened for (or could not be opened for).
std::mutex g_session_lock;
X11Link* g_shared = nullptr;
std::string g_shared_name;
bool g_shared_failed = false;

}  // namespace

X11Link* x11_open_link() {
    std::string name = display_name();
    if (name.empty()) return nullptr;
    install_error_handler();
    Display* display = XOpenDisplay(name.c_str());
    if (!display) return nullptr;
    auto* link = new X11Link;
    link->display = display;
    if (!register_link(link)) {
        XCloseDisplay(display);
        delete link;
        return nullptr;
    }
    XSetIOErrorExitHandler(display, mark_broken, link);
    return link;
}

void x11_close_link(X11Link* link) {
    if (!link) return;
    // A broken connection skips the final round trip inside XCloseDisplay.
    XCloseDisplay(link->display);
    unregister_link(link);
    delete link;
}

Display* x11_display(const X11Link* link) { return link && !link->broken.load() ? link->display : nullptr; }

bool x11_link_broken(const X11Link* link) { return link && link->broken.load(); }

Atom x11_atom(X11Link* link, const char* name) {
    Display* display = x11_display(link);
    if (!display) return None;
    auto found = link->atoms.find(name);
    if (found != link->atoms.end()) return found->second;
    Atom atom = XInternAtom(display, name, False);
    if (atom != None) link->atoms.emplace(name, atom);
    return atom;
}

int x11_sync_errors(X11Link* link) {
    Display* display = x11_display(link);
    if (!display) return -1;
    XSync(display, False);
    if (link->broken.load()) return -1;
    return link->errors.exchange(0);
}

X11Session::X11Session() : hold_(g_session_lock) {
    std::string name = display_name();
    if (g_shared && (g_shared->broken.load() || name != g_shared_name)) {
        x11_close_link(g_shared);
        g_shared = nullptr;
        g_shared_failed = false;
    }
    if (!g_shared && (!g_shared_failed || name != g_shared_name)) {
        g_shared = x11_open_link();
        g_shared_name = name;
        g_shared_failed = g_shared == nullptr;
    }
    if (g_shared) install_error_handler();
    link_ = g_shared;
}

X11Session::~X11Session() {
    assert(hold_.owns_lock());
}
