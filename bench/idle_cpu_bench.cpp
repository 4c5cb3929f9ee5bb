// Processor time of the user interface at rest, beside a bare window's; run by hand after a build
// with -DQUOREL_BENCH=ON, on an X display with a window manager:
//   QUOREL_TEST_SCREENS="-screen 0 1280x800x24" tests/window/run_with_desktop.sh build/bin/idle_cpu_bench
// It starts build/bin/orvelle (which starts its engine) in a fake HOME of its own, waits for its
// first frame and lets the home screen settle, and starts beside it the peer: a plain GLX window of
// the same size that clears and swaps only when the X server exposes it, as a window that draws
// nothing between exposes does. Then, for the same 30 s, it reads both processes' processor time
// and prints it as a share of one core. The goal for the user interface is under 2 %.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_support.h"
#include "line_child.h"
#include "monotonic_clock.h"

namespace {

constexpr int kMeasureMs = 30000;
constexpr int kSettleMs = 15000;
constexpr int kHangMs = 60000;
constexpr double kGoalShare = 2.0;
const char* const kFirstFrameLine = "USER\t[SYS] - First frame drawn";

// The peer, in a child process: a double-buffered GLX window that draws only on Expose.
[[noreturn]] void run_bare_window(int width, int height) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) _exit(2);
    int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_DEPTH_SIZE, 24, None};
    XVisualInfo* visual = glXChooseVisual(display, DefaultScreen(display), attributes);
    if (!visual) _exit(3);
    Window root = RootWindow(display, visual->screen);
    XSetWindowAttributes set{};
    set.colormap = XCreateColormap(display, root, visual->visual, AllocNone);
    set.event_mask = ExposureMask | StructureNotifyMask;
    Window window = XCreateWindow(display, root, 0, 0, width, height, 0, visual->depth, InputOutput,
                                  visual->visual, CWColormap | CWEventMask, &set);
    GLXContext context = glXCreateContext(display, visual, nullptr, True);
    XMapWindow(display, window);
    glXMakeCurrent(display, window, context);
    while (true) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != Expose) continue;
        glClearColor(0.1f, 0.1f, 0.1f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glXSwapBuffers(display, window);
    }
}

struct Share {
    double ms = -1;
    double percent() const { return ms * 100.0 / kMeasureMs; }
};

}  // namespace

int main() {
    if (!std::getenv("DISPLAY")) {
        std::printf("idle_cpu_bench needs an X display: QUOREL_TEST_SCREENS=\"-screen 0 1280x800x24\" "
                    "tests/window/run_with_desktop.sh build/bin/idle_cpu_bench\n");
        return 1;
    }
    const std::string bin = QUOREL_BIN_DIR;
    std::string folder = bench::make_work_folder("idle_cpu_bench");
    if (!bench::enter_fake_home(folder + "/home", "")) return 1;

    bench::LineChild ui;
    if (!bench::start_line_child(ui, {bin + "/orvelle", "--output", "stdout"}, false, true) ||
        !bench::wait_for_line(ui, kFirstFrameLine, false, kHangMs)) {
        std::printf("the user interface did not draw its first frame\n");
        bench::end_line_child(ui, false, kHangMs);
        bench::end_programs(bin + "/orvelleengine", kHangMs);
        bench::remove_folder(folder);
        return 1;
    }
    pid_t bare = fork();
    if (bare == 0) run_bare_window(1280, 800);
    // The home screen fills in (library counts, pictures) and the peer maps; the output is read
    // meanwhile, so that the program never waits on a full pipe.
    bench::wait_for_line(ui, "\x01", false, kSettleMs);

    Share ours, peer;
    const double ui_before = bench::processor_ms(ui.pid), bare_before = bench::processor_ms(bare);
    bench::wait_for_line(ui, "\x01", false, kMeasureMs);
    ours.ms = bench::processor_ms(ui.pid) - ui_before;
    peer.ms = bench::processor_ms(bare) - bare_before;

    kill(bare, SIGKILL);
    waitpid(bare, nullptr, 0);
    bench::end_line_child(ui, true, kHangMs);
    bench::end_programs(bin + "/orvelleengine", kHangMs);
    chdir("/");
    bench::remove_folder(folder);

    std::printf("processor time over %d s with no input, share of one core\n", kMeasureMs / 1000);
    bench::print_machine_load();
    std::printf("  orvelle, home screen       %8.1f ms  %6.2f %%\n", ours.ms, ours.percent());
    std::printf("  bare GLX window (peer)     %8.1f ms  %6.2f %%\n", peer.ms, peer.percent());
    std::printf("  goal: the home screen under %.0f %% of a core: %s\n", kGoalShare,
                ours.percent() < kGoalShare ? "met" : "NOT met");
    return ours.ms >= 0 && peer.ms >= 0 ? 0 : 1;
}
