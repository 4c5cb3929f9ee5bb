// The window manager check over the runtime's shared X connection.
#include "platform/posix/x11/x11_manager.h"

#include <X11/Xatom.h>

#include "platform/posix/x11/x11_link.h"
#include "platform/posix/x11/x11_properties.h"

bool x11_window_manager_running() {
    X11Session session;
    if (!session.link()) return false;
    return !x11_long_property(session.link(), DefaultRootWindow(session.display()), "_NET_SUPPORTING_WM_CHECK",
                              XA_WINDOW)
                    .empty();
}
