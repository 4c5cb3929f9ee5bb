// The desktop's screens from Qt's screen list.
#include <QGuiApplication>
#include <QScreen>

#include "platform/window/desktop_screens.h"

namespace {

// Platforms whose screens are made up by the toolkit rather than shown anywhere.
bool platform_is_virtual() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

DesktopScreen describe(const QScreen* screen, size_t index) {
    DesktopScreen d;
    d.name = desktop_device_name(index);
    d.toolkit_name = screen->name().toStdU16String();
    const QRect whole = screen->geometry();
    d.x = whole.x();
    d.y = whole.y();
    d.width = whole.width();
    d.height = whole.height();
    // The area left free by panels and docks, in the same desktop coordinates as the whole screen,
    // not relative to its corner.
    const QRect work = screen->availableGeometry();
    d.work_x = work.x();
    d.work_y = work.y();
    d.work_width = work.width();
    d.work_height = work.height();
    return d;
}

}  // namespace

std::vector<DesktopScreen> desktop_screens() {
    std::vector<DesktopScreen> screens;
    // The application test comes first, so the platform name is read only once a GUI application
    // exists; otherwise the list is empty.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || platform_is_virtual()) return screens;
    const QScreen* primary = QGuiApplication::primaryScreen();
    // The primary goes first and takes index 0; the list's size before each push is the new
    // entry's index. With Qt's order A, B, C and B primary, the result is B 0, A 1, C 2.
    if (primary) screens.push_back(describe(primary, screens.size()));
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != primary) screens.push_back(describe(screen, screens.size()));
    return screens;
}

bool find_desktop_screen(const std::u16string& name, DesktopScreen* screen) {
    // The list is built anew for each search, so screen changes since the last call are seen.
    return find_desktop_screen_in(desktop_screens(), name, screen);
}
