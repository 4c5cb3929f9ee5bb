#include "platform/window/session_end.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

#include <QCoreApplication>
#include <QSocketNotifier>

namespace {

constexpr int kWatchedSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The handler may only do what is safe in a signal: it counts, and writes one byte to the pipe the
// main thread's notifier reads.
std::atomic<int> g_signals_seen{0};
std::atomic<int> g_first_signal{0};
int g_wake_pipe[2] = {-1, -1};
void (*g_on_end)() = nullptr;
QSocketNotifier* g_notifier = nullptr;

void on_signal(int signal_number) {
    if (g_signals_seen.fetch_add(1) > 0) {
        // The second signal: the default action ends the process, killed by the signal.
        ::signal(signal_number, SIG_DFL);
        ::raise(signal_number);
        return;
    }
    g_first_signal.store(signal_number);
    const char byte = 1;
    ssize_t written = ::write(g_wake_pipe[1], &byte, 1);
    (void)written;  // a full pipe already wakes the main thread
}

void run_end_call() {
    char drained[16];
    while (::read(g_wake_pipe[0], drained, sizeof drained) > 0) {
    }
    if (g_on_end) g_on_end();
}

}  // namespace

void watch_session_end(void (*on_end)()) {
    g_on_end = on_end;
    if (g_wake_pipe[0] >= 0) return;
    if (::pipe2(g_wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    // Without an application object no loop turns: the flag alone tells the program.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        g_notifier = new QSocketNotifier(g_wake_pipe[0], QSocketNotifier::Read, application);
        QObject::connect(g_notifier, &QSocketNotifier::activated, [] { run_end_call(); });
    }
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal_number : kWatchedSignals) sigaction(signal_number, &action, nullptr);
}

int session_end_signal() { return g_first_signal.load(); }
