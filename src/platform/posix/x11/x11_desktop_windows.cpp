// Other programs' windows over X11 with the window manager hints of EWMH
// (platform/window/desktop_windows.h): windows are found through the manager's client list and their
// _NET_WM_PID or WM_CLASS; minimising goes through the ICCCM iconify request, restoring, maximising
// and closing through requests to the window manager, keys and messages straight to the one window.
//
// Invariant: every action runs in one session of the shared connection and ends with a round trip,
// so an X error it caused (a window gone meanwhile) is seen as false and by nobody else.
#include "platform/window/desktop_windows.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstring>

#include "platform/posix/x11/x11_keys.h"
#include "platform/posix/x11/x11_link.h"
#include "platform/posix/x11/x11_properties.h"

namespace {

// Source indication of the requests below: a pager or task bar acting for the user, which window
// managers obey without the focus-stealing checks applied to applications.
constexpr long kSourcePager = 2;
// _NET_WM_STATE actions.
constexpr long kStateRemove = 0;
constexpr long kStateAdd = 1;

// Whether the window is one the server knows (and not the root or None).
bool window_exists(X11Session& session, Window window) {
    Display* display = session.display();
    if (!display || window == None || window == DefaultRootWindow(display)) return false;
    XWindowAttributes attributes;
    bool exists = XGetWindowAttributes(display, window, &attributes) != 0;
    return x11_sync_errors(session.link()) == 0 && exists;
}

// A client message of 32-bit data about the window.
XEvent client_message(Window window, Atom type, long d0, long d1 = 0, long d2 = 0, long d3 = 0) {
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = d0;
    event.xclient.data.l[1] = d1;
    event.xclient.data.l[2] = d2;
    event.xclient.data.l[3] = d3;
    return event;
}

// Sends a client message about the window to the root, where the window manager listens.
void send_to_manager(X11Session& session, Window window, const char* type, long d0, long d1, long d2, long d3) {
    Display* display = session.display();
    XEvent event = client_message(window, x11_atom(session.link(), type), d0, d1, d2, d3);
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

// Asks the manager to add or remove both maximised states (_NET_WM_STATE action) of the window.
void change_maximized(X11Session& session, Window window, long action) {
    send_to_manager(session, window, "_NET_WM_STATE", action,
                    static_cast<long>(x11_atom(session.link(), "_NET_WM_STATE_MAXIMIZED_VERT")),
                    static_cast<long>(x11_atom(session.link(), "_NET_WM_STATE_MAXIMIZED_HORZ")), kSourcePager);
}

bool finish(X11Session& session) { return x11_sync_errors(session.link()) == 0; }

void activate(X11Session& session, Window window) {
    send_to_manager(session, window, "_NET_ACTIVE_WINDOW", kSourcePager, CurrentTime, None, 0);
}

bool manager_supports(X11Session& session, const char* hint) {
    Display* display = session.display();
    return x11_property_has_atom(session.link(), DefaultRootWindow(display), "_NET_SUPPORTED", hint);
}

}  // namespace

bool desktop_windows_available() {
    X11Session session;
    return session.display() != nullptr;
}

std::vector<DesktopWindow> desktop_windows_of_process(int32_t pid) {
    std::vector<DesktopWindow> found;
    if (pid <= 0) return found;
    X11Session session;
    if (!session.display()) return found;
    for (Window window : x11_top_level_windows(session.link()))
        if (x11_window_of_process(session.link(), window, pid)) found.push_back(static_cast<DesktopWindow>(window));
    x11_sync_errors(session.link());
    return found;
}

std::vector<DesktopWindow> desktop_windows_of_class(const std::string& class_name) {
    std::vector<DesktopWindow> found;
    if (class_name.empty()) return found;
    X11Session session;
    if (!session.display()) return found;
    for (Window window : x11_top_level_windows(session.link()))
        if (x11_window_class(session.link(), window) == class_name) found.push_back(static_cast<DesktopWindow>(window));
    x11_sync_errors(session.link());
    return found;
}

DesktopWindow desktop_window_find(const std::string& class_name, const std::string& title) {
    X11Session session;
    if (!session.display()) return 0;
    DesktopWindow found = 0;
    for (Window window : x11_top_level_windows(session.link())) {
        if (!class_name.empty() && x11_window_class(session.link(), window) != class_name) continue;
        if (!title.empty() && x11_window_title(session.link(), window) != title) continue;
        found = static_cast<DesktopWindow>(window);
        break;
    }
    x11_sync_errors(session.link());
    return found;
}

bool desktop_window_size(DesktopWindow window, int32_t* width, int32_t* height) {
    X11Session session;
    Display* display = session.display();
    if (!display || window == None) return false;
    XWindowAttributes attributes;
    bool known = XGetWindowAttributes(display, window, &attributes) != 0;
    if (!finish(session) || !known) return false;
    *width = attributes.width;
    *height = attributes.height;
    return true;
}

bool desktop_window_minimize(DesktopWindow window) {
    X11Session session;
    if (!window_exists(session, window)) return false;
    Display* display = session.display();
    XIconifyWindow(display, window, DefaultScreen(display));
    return finish(session);
}

bool desktop_window_restore(DesktopWindow window) {
    X11Session session;
    if (!window_exists(session, window)) return false;
    Display* display = session.display();
    if (x11_window_minimized(session.link(), window)) {
        // Mapping an iconic window brings it back (ICCCM); the manager returns it to the size it had.
        XMapWindow(display, window);
    } else {
        change_maximized(session, window, kStateRemove);
    }
    activate(session, window);
    return finish(session);
}

bool desktop_window_maximize(DesktopWindow window) {
    X11Session session;
    if (!window_exists(session, window)) return false;
    Display* display = session.display();
    if (x11_window_minimized(session.link(), window)) XMapWindow(display, window);
    change_maximized(session, window, kStateAdd);
    activate(session, window);
    return finish(session);
}

bool desktop_window_close(DesktopWindow window) {
    X11Session session;
    if (!window_exists(session, window)) return false;
    if (manager_supports(session, "_NET_CLOSE_WINDOW")) {
        send_to_manager(session, window, "_NET_CLOSE_WINDOW", CurrentTime, kSourcePager, 0, 0);
        return finish(session);
    }
    // Without a manager that closes windows, the window is asked itself when it takes the request.
    if (!x11_property_has_atom(session.link(), window, "WM_PROTOCOLS", "WM_DELETE_WINDOW")) return false;
    XEvent event = client_message(window, x11_atom(session.link(), "WM_PROTOCOLS"),
                                  static_cast<long>(x11_atom(session.link(), "WM_DELETE_WINDOW")), CurrentTime);
    XSendEvent(session.display(), window, False, NoEventMask, &event);
    return finish(session);
}

bool desktop_window_send_key(DesktopWindow window, int32_t vk, int32_t modifier_vk) {
    if (vk <= 0) return false;
    uint32_t keysym = x11_keysym_of_vk(vk);
    uint32_t modifier_keysym = modifier_vk > 0 ? x11_keysym_of_vk(modifier_vk) : 0;
    unsigned int modifier_mask = modifier_vk > 0 ? x11_modifier_mask_of_vk(modifier_vk) : 0;
    if (keysym == 0 || (modifier_vk > 0 && modifier_mask == 0)) return false;
    X11Session session;
    if (!window_exists(session, window)) return false;
    Display* display = session.display();
    KeyCode code = XKeysymToKeycode(display, keysym);
    KeyCode modifier_code = modifier_keysym ? XKeysymToKeycode(display, modifier_keysym) : 0;
    if (code == 0 || (modifier_keysym && modifier_code == 0)) return false;
    auto send = [&](int type, KeyCode key, unsigned int state) {
        XEvent event;
        std::memset(&event, 0, sizeof event);
        event.xkey.type = type;
        event.xkey.display = display;
        event.xkey.window = window;
        event.xkey.root = DefaultRootWindow(display);
        event.xkey.subwindow = None;
        event.xkey.time = CurrentTime;
        event.xkey.x = event.xkey.y = 1;
        event.xkey.x_root = event.xkey.y_root = 1;
        event.xkey.state = state;
        event.xkey.keycode = key;
        event.xkey.same_screen = True;
        XSendEvent(display, window, False, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
    };
    if (modifier_code) send(KeyPress, modifier_code, 0);
    send(KeyPress, code, modifier_mask);
    send(KeyRelease, code, modifier_mask);
    if (modifier_code) send(KeyRelease, modifier_code, modifier_mask);
    return finish(session);
}

bool desktop_window_send_message(DesktopWindow window, const std::string& message_name, int64_t data) {
    if (message_name.empty()) return false;
    X11Session session;
    if (!window_exists(session, window)) return false;
    Atom type = x11_atom(session.link(), message_name.c_str());
    if (type == None) return false;
    XEvent event = client_message(window, type, static_cast<long>(data));
    XSendEvent(session.display(), window, False, NoEventMask, &event);
    return finish(session);
}
