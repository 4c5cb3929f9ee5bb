// The GUI application object on Qt: a QGuiApplication (windows and OpenGL surfaces come from Qt's
// GUI module), the platform plug-in choice and the frame timer of windowless programs.
#include "platform/window/gui_application.h"

#include <clocale>
#include <cstdlib>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QTimer>

namespace {

QGuiApplication* g_application = nullptr;
QTimer* g_frame_timer = nullptr;
void (*g_frame_tick)() = nullptr;

bool environment_set(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0];
}

}  // namespace

std::string choose_gui_platform(bool windowless) {
    if (environment_set("QT_QPA_PLATFORM")) return {};
    if (!windowless && (environment_set("DISPLAY") || environment_set("WAYLAND_DISPLAY"))) return {};
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return "offscreen";
}

void gui_application_create(int* argc, char** argv) {
    if (g_application) return;
    g_application = new QGuiApplication(*argc, argv);
    std::setlocale(LC_NUMERIC, "C");
}

bool gui_application_exists() { return g_application != nullptr; }

int gui_application_run() {
    if (!g_application) return -1;
    return QGuiApplication::exec();
}

void gui_application_quit_soon() {
    if (!g_application) return;
    QTimer::singleShot(0, g_application, [] { QCoreApplication::quit(); });
}

void gui_application_exit(int exit_code) {
    if (!g_application) return;
    QMetaObject::invokeMethod(g_application, [exit_code] { QCoreApplication::exit(exit_code); }, Qt::QueuedConnection);
}

void gui_run_soon(void (*call)()) {
    if (!g_application || !call) return;
    QTimer::singleShot(0, g_application, call);
}

void gui_frame_timer_start(uint32_t interval_ms, void (*tick)()) {
    if (!g_application) return;
    g_frame_tick = tick;
    if (!g_frame_timer) {
        g_frame_timer = new QTimer(g_application);
        g_frame_timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(g_frame_timer, &QTimer::timeout, [] {
            if (g_frame_tick) g_frame_tick();
        });
    }
    g_frame_timer->start(static_cast<int>(interval_ms ? interval_ms : 1));
}

void gui_frame_timer_set_interval(uint32_t interval_ms) {
    if (!g_frame_timer || !g_frame_timer->isActive()) return;
    int interval = static_cast<int>(interval_ms ? interval_ms : 1);
    if (g_frame_timer->interval() != interval) g_frame_timer->setInterval(interval);
}

void gui_frame_timer_stop() {
    if (g_frame_timer) g_frame_timer->stop();
}
