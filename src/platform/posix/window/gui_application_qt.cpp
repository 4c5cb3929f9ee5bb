// The GUI application object on Qt: a QApplication for a program with windows (windows and OpenGL
// surfaces come from Qt's GUI module; the widget application also serves the file dialogs), a
// QCoreApplication for a windowless one, the platform plug-in choice and the frame timer with its
// early passes.
#include "platform/window/gui_application.h"

#include "platform/posix/webview/web_engine_setup.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include <QApplication>
#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

namespace {

QCoreApplication* g_application = nullptr;
std::thread::id g_main_thread;  // the thread that made the application object
QTimer* g_frame_timer = nullptr;
void (*g_frame_tick)() = nullptr;
// The single-shot timer of an early pass between two ticks, and its call.
QTimer* g_early_timer = nullptr;
void (*g_early_pass)() = nullptr;
// A wake is on its way to the main thread: later wakes before it arrives add nothing.
std::atomic<bool> g_wake_posted{false};
std::atomic<bool> g_loop_running{false};  // gui_application_run is inside the event loop

// A call handed to the main thread: the caller waits on it until it ran or was given up.
struct HandedCall {
    std::mutex lock;
    std::condition_variable changed;
    bool taken = false;      // the main thread started it (it then runs to its end)
    bool done = false;
    bool abandoned = false;  // the caller stopped waiting before the main thread took it
};

// Runs a tick or an early pass. A frame that waits in a local event loop (a page answering a query)
// must not start another frame inside itself: a call made meanwhile is skipped.
void run_frame_call(void (*call)()) {
    static bool in_frame = false;
    if (!call || in_frame) return;
    in_frame = true;
    call();
    in_frame = false;
}

bool environment_set(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0];
}

}  // namespace

std::string choose_gui_platform(bool windowless) {
    if (windowless || environment_set("QT_QPA_PLATFORM")) return {};
    if (environment_set("DISPLAY") || environment_set("WAYLAND_DISPLAY")) return {};
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return "offscreen";
}

bool gui_platform_named() { return environment_set("QT_QPA_PLATFORM"); }

void gui_application_create(int* argc, char** argv, bool windowless) {
    if (g_application) return;
    g_main_thread = std::this_thread::get_id();
    if (windowless) {
        g_application = new QCoreApplication(*argc, argv);
    } else {
        web_engine_prepare_application();
        g_application = new QApplication(*argc, argv);
    }
    std::setlocale(LC_NUMERIC, "C");
}

bool gui_application_exists() { return g_application != nullptr; }

int gui_application_run() {
    if (!g_application) return -1;
    g_loop_running = true;
    // The widget application's loop also sets up accessibility for its windows.
    int code = qobject_cast<QApplication*>(g_application) ? QApplication::exec() : QCoreApplication::exec();
    g_loop_running = false;
    return code;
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

bool gui_run_on_main_thread(const std::function<void()>& call) {
    if (!call) return false;
    if (!g_application || QThread::currentThread() == g_application->thread()) {
        call();
        return true;
    }
    if (!g_loop_running) return false;
    auto handed = std::make_shared<HandedCall>();
    QMetaObject::invokeMethod(g_application, [handed, call] {
        {
            std::lock_guard<std::mutex> hold(handed->lock);
            if (handed->abandoned) return;
            handed->taken = true;
        }
        call();
        std::lock_guard<std::mutex> hold(handed->lock);
        handed->done = true;
        handed->changed.notify_all();
    }, Qt::QueuedConnection);
    // Waits for the call; the loop ending first (the program quitting) would leave it queued for
    // ever, so the wait looks at the loop now and then and gives up when it stopped.
    std::unique_lock<std::mutex> hold(handed->lock);
    while (!handed->done) {
        handed->changed.wait_for(hold, std::chrono::milliseconds(100));
        if (!handed->done && !handed->taken && !g_loop_running) {
            handed->abandoned = true;
            return false;
        }
    }
    return true;
}

void gui_post_to_main_thread(std::function<void()> call) {
    if (!g_application || !call) return;
    QMetaObject::invokeMethod(g_application, std::move(call), Qt::QueuedConnection);
}

bool gui_on_main_thread() { return !g_application || std::this_thread::get_id() == g_main_thread; }

void gui_frame_timer_start(uint32_t interval_ms, void (*tick)(), void (*early)()) {
    if (!g_application) return;
    g_frame_tick = tick;
    g_early_pass = early;
    if (!g_frame_timer) {
        g_frame_timer = new QTimer(g_application);
        g_frame_timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(g_frame_timer, &QTimer::timeout, [] {
            // The tick does all an early pass would have done.
            g_early_timer->stop();
            run_frame_call(g_frame_tick);
        });
        g_early_timer = new QTimer(g_application);
        g_early_timer->setTimerType(Qt::PreciseTimer);
        g_early_timer->setSingleShot(true);
        QObject::connect(g_early_timer, &QTimer::timeout, [] { run_frame_call(g_early_pass); });
    }
    g_early_timer->stop();
    g_frame_timer->start(static_cast<int>(interval_ms ? interval_ms : 1));
}

void gui_frame_timer_set_interval(uint32_t interval_ms) {
    if (!g_frame_timer || !g_frame_timer->isActive()) return;
    int interval = static_cast<int>(interval_ms ? interval_ms : 1);
    if (g_frame_timer->interval() != interval) g_frame_timer->setInterval(interval);
}

void gui_frame_timer_stop() {
    if (g_frame_timer) g_frame_timer->stop();
    if (g_early_timer) g_early_timer->stop();
}

void gui_frame_timer_early_in(uint32_t ms) {
    if (!g_frame_timer || !g_frame_timer->isActive() || !g_early_pass) return;
    const int wait = static_cast<int>(std::min<uint32_t>(ms, 1u << 30));
    if (g_frame_timer->remainingTime() <= wait) return;  // the tick comes first
    if (g_early_timer->isActive() && g_early_timer->remainingTime() <= wait) return;
    g_early_timer->start(wait);
}

void gui_frame_timer_wake() {
    if (!g_application || g_wake_posted.exchange(true)) return;
    QMetaObject::invokeMethod(g_application, [] {
        // Cleared first: an event posted from now on needs a pass after the one asked for here.
        g_wake_posted = false;
        gui_frame_timer_early_in(0);
    }, Qt::QueuedConnection);
}
