// The shared steps of the OpenGL grid benches.
#include "gl_bench_run.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "bench_support.h"

namespace bench {
namespace {

constexpr int kHangMs = 120000;
// Only the presence of this variable counts, never its value. It is set before the exec below, so
// the program started inside xvfb-run inherits it and does not start a second server.
const char* kInside = "QUOREL_GL_BENCH_INSIDE";

double per_frame(double cpu_ms, int frames) { return frames > 0 ? cpu_ms / frames : 0; }

}  // namespace

bool inside_virtual_server() { return std::getenv(kInside) != nullptr; }

int rerun_under_virtual_server(char** argv, int width, int height) {
    const std::string screen = "-screen 0 " + std::to_string(width) + "x" + std::to_string(height) + "x24";
    setenv(kInside, "1", 1);
    setenv("QT_XCB_GL_INTEGRATION", "xcb_glx", 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // On success this replaces the process, so the lines after it run only when xvfb-run could not
    // be started. The screen description travels as one argument despite its spaces, and only
    // argv[0] is handed on, so the rerun gets no other arguments.
    execlp("xvfb-run", "xvfb-run", "-a", "-s", screen.c_str(), argv[0], static_cast<char*>(nullptr));
    std::printf("xvfb-run could not be started (tools/bootstrap installs xvfb)\n");
    return 1;
}

ProgramScroll run_program_scroll(const std::string& program, const std::vector<std::string>& extra,
                                 const std::string& before, const std::string& scrolling, const std::string& done) {
    ProgramScroll run;
    std::vector<std::string> args = {program, "--renderer", "opengl", "--touch", "none", "--output", "stdout"};
    args.insert(args.end(), extra.begin(), extra.end());
    LineChild child;
    std::string done_line;
    Span scroll;
    // A failed start or a missing first line skips the timing, and the default Span left in
    // `scroll` then decides the return below.
    if (start_line_child(child, args, false, true) &&
        (before.empty() || wait_for_line_text(child, before, kHangMs, nullptr)))
        scroll = time_between_lines(child, scrolling, done, kHangMs, &done_line);
    // Comes before the check of the result so that the program is ended on the failing paths too.
    end_line_child(child, true, 5000);
    if (!scroll.ok) return run;
    int slowest = 0;
    // Reading starts just past the prefix `done`: a rest of "240 frames, slowest step 9 ms, most
    // visuals 310" gives 240 and 310. The slowest step is read only to reach the last number. If
    // nothing parses, frames stays 0 and the run counts as failed.
    std::sscanf(done_line.c_str() + done.size(), "%d frames, slowest step %d ms, most visuals %d", &run.frames,
                &slowest, &run.most_visuals);
    run.seconds = scroll.seconds;
    run.cpu_ms = scroll.cpu_ms;
    run.ok = run.frames > 0;
    return run;
}

int print_beside_plain_loop(const ProgramScroll& ours, const CardGridRun& peer, double goal_ratio) {
    print_machine_load();
    if (!ours.ok) {
        std::printf("  the program did not scroll to its end\n");
        return 1;
    }
    if (!peer.ok) {
        std::printf("  the plain OpenGL loop could not run: %s\n", peer.failure.c_str());
        return 1;
    }
    // Dividing by each side's own frames makes runs of different lengths comparable: 600 ms over
    // 240 frames is 2.5 ms, 300 ms over 200 is 1.5 ms, a ratio of 1.67.
    const double our_ms = per_frame(ours.cpu_ms, ours.frames), peer_ms = per_frame(peer.cpu_ms, peer.frames);
    std::printf("  runtime:         %5d frames in %4.1f s, processor time per frame %6.2f ms (most visuals %d)\n",
                ours.frames, ours.seconds, our_ms, ours.most_visuals);
    std::printf("  plain OpenGL:    %5d frames in %4.1f s, processor time per frame %6.2f ms (most cards %d)\n",
                peer.frames, peer.seconds, peer_ms, peer.most_cards);
    const double ratio = peer_ms > 0 ? our_ms / peer_ms : 0;
    std::printf("  ratio %.2f (goal: within %.1f times the plain loop) %s\n", ratio, goal_ratio,
                ratio <= goal_ratio ? "met" : "NOT met");
    // Missing the goal is only printed; it does not make the result a failure.
    return 0;
}

}  // namespace bench
