// desktop_peer: another program with one top-level window, for the tests of reaching other programs'
// windows. It writes what its window receives to a record file, one line each, flushed at once:
//   ready <window id>                  the window is shown and managed
//   key press|release <keysym> <state> a key event (keysym name, modifier mask)
//   message <type name> <first long>   a client message other than the window manager's protocols
//   closed by request                  WM_DELETE_WINDOW arrived; the program then ends with status 0
//
//   desktop_peer [--class NAME] [--record FILE] [--id-file FILE] [--iconify-until FILE]
// --class sets the window's class (default "QuorelDesktopPeer"); --id-file receives the window id in
// decimal once the window is shown (removed again when the program ends by request or SIGTERM);
// --iconify-until minimises the window once it is shown and brings it back when the file exists.
// Exits with status 2 without an X display.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char* g_id_file = nullptr;

void end_on_signal(int) {
    if (g_id_file) unlink(g_id_file);
    _exit(0);
}

void record(FILE* out, const std::string& line) {
    if (!out) return;
    std::fputs((line + "\n").c_str(), out);
    std::fflush(out);
}

void write_id_file(const char* path, Window window) {
    std::string temporary = std::string(path) + ".part";
    FILE* f = std::fopen(temporary.c_str(), "w");
    if (!f) return;
    std::fprintf(f, "%lu", static_cast<unsigned long>(window));
    std::fclose(f);
    std::rename(temporary.c_str(), path);
}

}  // namespace

int main(int argc, char** argv) {
    std::string class_name = "QuorelDesktopPeer";
    const char* record_path = nullptr;
    const char* restore_trigger = nullptr;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--class")) class_name = argv[i + 1];
        else if (!std::strcmp(argv[i], "--record")) record_path = argv[i + 1];
        else if (!std::strcmp(argv[i], "--id-file")) g_id_file = argv[i + 1];
        else if (!std::strcmp(argv[i], "--iconify-until")) restore_trigger = argv[i + 1];
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 2;
    FILE* out = record_path ? std::fopen(record_path, "a") : nullptr;
    signal(SIGTERM, end_on_signal);

    Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 10, 10, 200, 150, 0, 0, 0xFFFFFF);
    std::string instance = "desktop_peer";
    XClassHint hint;
    hint.res_name = instance.data();
    hint.res_class = class_name.data();
    // Sets WM_NAME, WM_CLASS and WM_CLIENT_MACHINE (this host's name).
    XTextProperty name;
    char title[] = "desktop peer";
    char* titles[] = {title};
    XStringListToTextProperty(titles, 1, &name);
    XSetWMProperties(display, window, &name, &name, argv, argc, nullptr, nullptr, &hint);
    XFree(name.value);
    long pid = getpid();
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);
    Atom wm_protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    Atom wm_delete = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &wm_delete, 1);
    XSelectInput(display, window, KeyPressMask | KeyReleaseMask | StructureNotifyMask);
    XMapWindow(display, window);

    bool ready = false;
    bool iconified = false;
    for (;;) {
        // While minimised and waiting for the trigger file, look for it between events.
        if (iconified && restore_trigger && !XPending(display)) {
            if (access(restore_trigger, F_OK) == 0) {
                restore_trigger = nullptr;
                XMapWindow(display, window);
                XFlush(display);
            } else {
                pollfd connection = {ConnectionNumber(display), POLLIN, 0};
                poll(&connection, 1, 20);
            }
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type) {
        case MapNotify:
            if (!ready) {
                ready = true;
                if (g_id_file) write_id_file(g_id_file, window);
                record(out, "ready " + std::to_string(window));
                if (restore_trigger) XIconifyWindow(display, window, DefaultScreen(display));
            }
            break;
        case UnmapNotify:
            if (restore_trigger) iconified = true;
            break;
        case KeyPress:
        case KeyRelease: {
            KeySym keysym = XLookupKeysym(&event.xkey, 0);
            const char* keysym_name = XKeysymToString(keysym);
            record(out, std::string("key ") + (event.type == KeyPress ? "press " : "release ") +
                                (keysym_name ? keysym_name : "?") + " " + std::to_string(event.xkey.state));
            break;
        }
        case ClientMessage:
            if (event.xclient.message_type == wm_protocols &&
                static_cast<Atom>(event.xclient.data.l[0]) == wm_delete) {
                record(out, "closed by request");
                if (g_id_file) unlink(g_id_file);
                XCloseDisplay(display);
                return 0;
            } else {
                char* type = XGetAtomName(display, event.xclient.message_type);
                record(out, std::string("message ") + (type ? type : "?") + " " + std::to_string(event.xclient.data.l[0]));
                if (type) XFree(type);
            }
            break;
        default:
            break;
        }
    }
}
