// Start-up of a program compiled ahead of time, beside the interpreters a user would otherwise pick;
// run by hand after a build with -DQUOREL_BENCH=ON:
//   startup_bench   compiles the one-line program `print 1` with tools/quorelc, then runs it without
//                   a display and on a desktop (DISPLAY naming a private Xvfb, as a user's terminal
//                   has it: a windowless program must load nothing of the display there either), and
//                   `lua5.4 -e 'print(1)'`, `luajit -e 'print(1)'` and `node -e 'console.log(1)'`
//                   17 times each, in turn (2 warm-up rounds, 15 measured), and prints per program
//                   the median wall time from spawn to exit (and the processor time, steadier on a
//                   busy machine), the median peak resident memory (VmHWM at its exit), the shared
//                   libraries it loads, the ratios of ours to the best peer and of the desktop run
//                   to the one without display, and the goal (under 20 ms and under 40 MiB, on a
//                   desktop too).
// The libraries are counted from one more run with LD_DEBUG=files: the dynamic loader writes
// "generating link map" once for every shared object it maps, at start-up or by dlopen later, so
// the count is what the run really loaded (the program itself, the vDSO and the loader excluded).
// Every run must exit with 0 and print its "1" line (ours: "USER\t1"), else the row says what failed.
#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"
#include "private_display.h"

namespace {

constexpr int kRuns = 15;
constexpr int kWarmups = 2;
constexpr double kGoalMs = 20;
constexpr double kGoalMib = 40;

struct Row {
    std::string label;
    std::vector<std::string> argv;
    std::string expected_line;
    std::vector<std::string> extra_env = {};
    bool installed = true;
    bench::Measure measure = {};
    int libraries = -1;
};

// Shared objects the dynamic loader mapped during one run of argv, or -1 when the run failed.
int count_libraries(const Row& row) {
    std::vector<std::string> env = row.extra_env;
    env.push_back("LD_DEBUG=files");
    bench::ChildRun run = bench::run_child(row.argv, env);
    if (!run.exited || run.exit_code != 0 || !bench::has_line(run.out, row.expected_line)) return -1;
    int count = 0;
    for (size_t at = run.err.find("generating link map"); at != std::string::npos;
         at = run.err.find("generating link map", at + 1))
        ++count;
    return count;
}

void print_row(const Row& row) {
    if (!row.installed) {
        std::printf("  %-16s %s\n", row.label.c_str(), row.extra_env.empty() ? "peer not installed" : "no desktop");
        return;
    }
    if (!row.measure.ok) {
        std::printf("  %-16s FAILED: %s\n", row.label.c_str(), row.measure.failure.c_str());
        return;
    }
    std::printf("  %-16s %8.2f ms wall %8.2f ms cpu %8.1f MiB   %3d shared libraries\n", row.label.c_str(),
                row.measure.seconds * 1e3, row.measure.cpu_seconds * 1e3, row.measure.peak_mib, row.libraries);
}

}  // namespace

int main() {
    std::string folder = bench::make_work_folder("startup_bench");

    std::string script = folder + "/print_one.u";
    std::string program = folder + "/print_one";
    std::string messages;
    if (!bench::write_text(script, "print 1\n") || !bench::compile_script(script, program, &messages)) {
        std::printf("the program could not be compiled: %s\n", messages.c_str());
        bench::remove_folder(folder);
        return 1;
    }

    std::string why;
    bench::PrivateDisplay desktop = bench::start_private_display(&why);
    const std::vector<std::string> ours_argv = {program, "--renderer", "none", "--output", "stdout"};
    std::vector<Row> rows;
    rows.push_back({"quorelc program", ours_argv, "USER\t1", {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="}});
    Row on_desktop{"  on a desktop", ours_argv, "USER\t1", {"DISPLAY=" + desktop.name, "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="}};
    on_desktop.installed = desktop.running();
    rows.push_back(on_desktop);
    struct PeerCommand {
        const char* label;
        const char* program;
        const char* flag;
        const char* code;
    };
    for (const PeerCommand& peer : {PeerCommand{"lua5.4", "lua5.4", "-e", "print(1)"},
                                    PeerCommand{"luajit", "luajit", "-e", "print(1)"},
                                    PeerCommand{"node", "node", "-e", "console.log(1)"}}) {
        bench::Peer found = bench::find_peer(peer.label, peer.program);
        Row row{peer.label, {found.path, peer.flag, peer.code}, "1"};
        row.installed = found.installed();
        rows.push_back(row);
    }

    std::printf("start-up of a one-line program, median of %d runs after %d warm-ups (spawn to exit; peak = "
                "VmHWM at exit)\n",
                kRuns, kWarmups);
    bench::print_machine_load();
    std::vector<bench::Command> commands;
    std::vector<Row*> measured;
    for (Row& row : rows) {
        if (!row.installed) continue;
        commands.push_back({row.argv, row.expected_line, row.extra_env});
        measured.push_back(&row);
    }
    std::vector<bench::Measure> measures = bench::measure_in_turn(commands, kRuns, kWarmups);
    for (size_t i = 0; i < measured.size(); ++i) {
        measured[i]->measure = measures[i];
        if (measures[i].ok) measured[i]->libraries = count_libraries(*measured[i]);
    }
    bench::stop_private_display(&desktop);
    for (const Row& row : rows) print_row(row);
    if (!desktop.running() && !why.empty()) std::printf("  (no desktop row: %s)\n", why.c_str());

    const Row& ours = rows.front();
    const Row* fastest = nullptr;
    const Row* leanest = nullptr;
    const Row& ours_on_desktop = rows[1];
    for (size_t i = 2; i < rows.size(); ++i) {
        const Row& peer = rows[i];
        if (!peer.installed || !peer.measure.ok) continue;
        if (!fastest || peer.measure.seconds < fastest->measure.seconds) fastest = &peer;
        if (!leanest || peer.measure.peak_mib < leanest->measure.peak_mib) leanest = &peer;
    }
    if (ours.measure.ok && fastest && leanest)
        std::printf("  ours / best peer: wall time %.1fx (%s), peak memory %.1fx (%s)\n",
                    ours.measure.seconds / fastest->measure.seconds, fastest->label.c_str(),
                    ours.measure.peak_mib / leanest->measure.peak_mib, leanest->label.c_str());
    else
        std::printf("  ours / best peer: no ratio (a run failed or no peer is installed)\n");
    if (ours.measure.ok && ours_on_desktop.measure.ok)
        std::printf("  on a desktop / without display: wall time %.1fx, peak memory %.1fx\n",
                    ours_on_desktop.measure.seconds / ours.measure.seconds,
                    ours_on_desktop.measure.peak_mib / ours.measure.peak_mib);
    for (const Row* row : {&ours, &ours_on_desktop}) {
        if (!row->measure.ok) continue;
        bool time_met = row->measure.seconds * 1e3 < kGoalMs;
        bool memory_met = row->measure.peak_mib < kGoalMib;
        std::printf("  goal %s: under %.0f ms and under %.0f MiB: time %s, memory %s\n",
                    row == &ours ? "without display" : "on a desktop", kGoalMs, kGoalMib, time_met ? "met" : "NOT met",
                    memory_met ? "met" : "NOT met");
    }
    bench::remove_folder(folder);
    return ours.measure.ok && (!ours_on_desktop.installed || ours_on_desktop.measure.ok) ? 0 : 1;
}
