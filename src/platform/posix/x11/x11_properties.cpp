// Window property reads for other programs' windows (platform/posix/x11/x11_properties.h).
#include "platform/posix/x11/x11_properties.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

namespace {

// Longest list read from one property, in 32-bit units: a client list of this many windows is
// already far beyond any desktop.
constexpr long kMaxLongs = 65536;

std::string this_host_name() {
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

std::string text_property(X11Link* link, Window window, Atom property) {
    Display* display = x11_display(link);
    if (!display || property == None) return {};
    Atom actual_type = None;
    int actual_format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, 1024, False, AnyPropertyType, &actual_type,
                           &actual_format, &count, &remaining, &data) != Success)
        return {};
    std::string text;
    if (data && actual_format == 8) text.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    return text;
}

}  // namespace

std::vector<unsigned long> x11_long_property(X11Link* link, Window window, const char* property, Atom type) {
    Display* display = x11_display(link);
    Atom name = x11_atom(link, property);
    if (!display || name == None || window == None) return {};
    Atom actual_type = None;
    int actual_format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, name, 0, kMaxLongs, False, type, &actual_type, &actual_format, &count,
                           &remaining, &data) != Success)
        return {};
    std::vector<unsigned long> values;
    // Xlib hands format-32 data as an array of long whatever the size of long.
    if (data && actual_type == type && actual_format == 32) {
        const auto* longs = reinterpret_cast<const long*>(data);
        for (unsigned long i = 0; i < count; ++i) values.push_back(static_cast<unsigned long>(longs[i]) & 0xFFFFFFFFul);
    }
    if (data) XFree(data);
    return values;
}

std::string x11_window_class(X11Link* link, Window window) {
    // WM_CLASS holds the instance name and the class name, each ending with a zero byte.
    std::string both = text_property(link, window, XA_WM_CLASS);
    size_t end_of_instance = both.find('\0');
    if (end_of_instance == std::string::npos) return {};
    std::string class_name = both.substr(end_of_instance + 1);
    size_t end_of_class = class_name.find('\0');
    if (end_of_class != std::string::npos) class_name.resize(end_of_class);
    return class_name;
}

std::string x11_window_title(X11Link* link, Window window) {
    std::string title = text_property(link, window, x11_atom(link, "_NET_WM_NAME"));
    if (title.empty()) title = text_property(link, window, XA_WM_NAME);
    return title;
}

std::string x11_client_machine(X11Link* link, Window window) {
    std::string machine = text_property(link, window, XA_WM_CLIENT_MACHINE);
    size_t end = machine.find('\0');
    if (end != std::string::npos) machine.resize(end);
    return machine;
}

long x11_wm_state(X11Link* link, Window window) {
    Atom wm_state = x11_atom(link, "WM_STATE");
    if (wm_state == None) return -1;
    std::vector<unsigned long> state = x11_long_property(link, window, "WM_STATE", wm_state);
    return state.empty() ? -1 : static_cast<long>(state[0]);
}

bool x11_property_has_atom(X11Link* link, Window window, const char* property, const char* atom_name) {
    Atom wanted = x11_atom(link, atom_name);
    if (wanted == None) return false;
    std::vector<unsigned long> atoms = x11_long_property(link, window, property, XA_ATOM);
    return std::find(atoms.begin(), atoms.end(), wanted) != atoms.end();
}

bool x11_window_minimized(X11Link* link, Window window) {
    long state = x11_wm_state(link, window);
    if (state >= 0) return state == IconicState;
    return x11_property_has_atom(link, window, "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN");
}

std::vector<Window> x11_top_level_windows(X11Link* link) {
    Display* display = x11_display(link);
    if (!display) return {};
    Window root = DefaultRootWindow(display);
    std::vector<Window> windows;
    for (unsigned long client : x11_long_property(link, root, "_NET_CLIENT_LIST", XA_WINDOW))
        windows.push_back(static_cast<Window>(client));
    Window root_back = None, parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, root, &root_back, &parent, &children, &count) && children) {
        for (unsigned int i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.override_redirect) continue;
            if (std::find(windows.begin(), windows.end(), children[i]) == windows.end()) windows.push_back(children[i]);
        }
    }
    if (children) XFree(children);
    return windows;
}

bool x11_window_of_process(X11Link* link, Window window, long pid) {
    if (pid <= 0) return false;
    std::vector<unsigned long> owner = x11_long_property(link, window, "_NET_WM_PID", XA_CARDINAL);
    if (owner.empty() || owner[0] != static_cast<unsigned long>(pid)) return false;
    std::string machine = x11_client_machine(link, window);
    static const std::string host = this_host_name();
    return machine.empty() || machine == host;
}
