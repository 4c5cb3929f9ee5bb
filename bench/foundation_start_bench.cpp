// Start-up of a player program made of the foundation modules, beside the bare runtime; run by hand
// after a build with -DQUOREL_BENCH=ON:
//   foundation_start_bench   compiles tests/apps/common/program_start_test.u (every module of
//                   apps/common/, strict, as the player's programs are built) and the one-line
//                   program `print 1`, runs both in turn 17 times (2 warm-ups, 15 measured) in a fake
//                   HOME inside a temporary folder whose working folder links the generated language
//                   and theme, and prints per program the median wall and processor time from spawn
//                   to exit, the median peak resident memory and the program file's size. The
//                   difference is what the foundation adds to every player program's start (each run
//                   a first start: the data folder goes before it, for both programs); the goal
//                   it serves is the user interface's first frame within 300 ms of a warm start, engine start
//                   included.
// Every run must exit with 0 and print its line (the version line "USER\tOrvelle 1.4.162.0"), else
// the row says what failed.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_support.h"

namespace {

constexpr int kRuns = 15;
constexpr int kWarmups = 2;
constexpr double kGoalMs = 300;

struct Row {
    std::string label;
    std::string program;
    std::string expected_line;
    bench::Measure measure = {};
};

double file_kib(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<double>(info.st_size) / 1024.0 : -1;
}

}  // namespace

int main() {
    std::string folder = bench::make_work_folder("foundation_start_bench");
    std::string messages;
    Row foundation{"foundation", folder + "/program_start", "USER\tOrvelle 1.4.162.0"};
    Row bare{"print 1", folder + "/print_one", "USER\t1"};
    std::string source = QUOREL_SOURCE_DIR;
    if (!bench::compile_script(source + "/tests/apps/common/program_start_test.u", foundation.program, &messages,
                               {"--strict", "-I", source + "/apps", "-I", source + "/tests/apps"}) ||
        !bench::write_text(folder + "/print_one.u", "print 1\n") ||
        !bench::compile_script(folder + "/print_one.u", bare.program, &messages)) {
        std::printf("a program could not be compiled: %s\n", messages.c_str());
        bench::remove_folder(folder);
        return 1;
    }
    if (!bench::enter_rig_home(folder)) return 1;

    std::vector<Row*> rows = {&foundation, &bare};
    std::vector<bench::Command> commands;
    // Every run starts as the first start of a new user: the data folder the test's start makes (and
    // checks it made) goes before each run, for both rows alike. The shell becomes the program (exec).
    for (Row* row : rows)
        commands.push_back({{"/bin/sh", "-c", "rm -rf \"$HOME/.local/share/Vosk\" && exec \"$0\" --renderer none --output stdout",
                             row->program},
                            row->expected_line});
    std::vector<bench::Measure> measures = bench::measure_in_turn(commands, kRuns, kWarmups);

    std::printf("start-up of a program of the foundation modules beside the bare runtime, median of %d runs after "
                "%d warm-ups (spawn to exit; peak = VmHWM at exit)\n",
                kRuns, kWarmups);
    bench::print_machine_load();
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i]->measure = measures[i];
        if (!measures[i].ok) {
            std::printf("  %-12s FAILED: %s\n", rows[i]->label.c_str(), measures[i].failure.c_str());
            continue;
        }
        std::printf("  %-12s %8.2f ms wall %8.2f ms cpu %8.1f MiB   program file %8.1f KiB\n", rows[i]->label.c_str(),
                    measures[i].seconds * 1e3, measures[i].cpu_seconds * 1e3, measures[i].peak_mib,
                    file_kib(rows[i]->program));
    }
    if (foundation.measure.ok && bare.measure.ok)
        std::printf("  the foundation adds %.2f ms wall, %.1f MiB; goal: the first frame within %.0f ms of start "
                    "(this start is part of it): %s\n",
                    (foundation.measure.seconds - bare.measure.seconds) * 1e3,
                    foundation.measure.peak_mib - bare.measure.peak_mib, kGoalMs,
                    foundation.measure.seconds * 1e3 < kGoalMs ? "within" : "NOT within");
    chdir("/");
    bench::remove_folder(folder);
    return foundation.measure.ok && bare.measure.ok ? 0 : 1;
}
