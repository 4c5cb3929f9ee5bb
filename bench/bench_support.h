// Process running for the benchmarks that time whole programs: ours (run from source by quorel2 or
// compiled ahead of time by tools/quorelc) and the peers a user would otherwise pick (lua5.4, luajit,
// node), each measured from spawn to exit with the peak resident memory the kernel reports for it.
// Every measured run has its output checked, so a failing program is reported, never timed.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "line_child.h"

namespace bench {

// One finished child process.
struct ChildRun {
    bool started = false;  // the spawn succeeded
    bool exited = false;   // it ended by exit (not by a signal)
    int exit_code = -1;
    double seconds = 0;      // wall time from just before the spawn to the reaping wait
    double cpu_seconds = 0;  // user and system processor time of the child (all its threads)
    long peak_kib = 0;       // the program's peak resident memory (see run_child)
    bool exec_stopped = false;  // the program was traced from its exec on
    std::string out;     // everything it wrote to its standard output
    std::string err;     // everything it wrote to its standard error
};

// Runs argv[0] (looked up on PATH when it holds no slash) with the arguments, this process's
// environment plus `extra_env` ("NAME=value" entries, which win over inherited ones) and no standard
// input; waits for it and returns what it did.
// The peak is the program's own "VmHWM", read while it is stopped at its exit (the child is traced
// for that stop alone; signals it gets are passed on). wait4's ru_maxrss is not used when that
// works: the kernel carries the high-water mark of the process's memory from before the exec into
// it, which would put this bench's own size under every small program's figure.
ChildRun run_child(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env = {});

// The full path of an executable found on PATH, or "" when there is none.
std::string find_program(const std::string& name);

// Whether `text` holds `line` as one whole line.
bool has_line(const std::string& text, const std::string& line);

// The median of the values (the mean of the middle two for an even count); 0 for none.
double median(std::vector<double> values);

// A fresh folder of mode 0700 under the temporary folder, named after `tag`; removed by
// remove_folder. Exits the process when none can be made.
std::string make_private_folder(const std::string& tag);
void remove_folder(const std::string& folder);

// A private folder as make_private_folder makes it, holding a private "runtime" folder at which
// XDG_RUNTIME_DIR of this process, and so of every child it runs, then points, so that the
// runtime's toolkit does not warn about a missing one. The bench writes its programs into it.
std::string make_work_folder(const std::string& tag);

// Writes `text` to the file at `path`; false when it could not.
bool write_text(const std::string& path, const std::string& text);

// Makes a fake HOME at `home` (which must not exist) with the XDG data, config and cache folders, a
// music folder "Music" named in user-dirs.dirs and a working folder "work"; points the environment
// every later child inherits at it (online, SDL's dummy audio) and enters "work". When
// `program_folder` is not empty, it gets links to the "language" and "theme" folders generated in
// this build's bin/: a program the bench compiled there finds them beside itself, as the player's
// programs do, never in the working folder. False when a folder, file or link could not be made.
bool enter_fake_home(const std::string& home, const std::string& program_folder);

// enter_fake_home for a program that starts as the player's tests do (tests/apps/rig/test_start.u),
// which runs only in a fake HOME whose path names the rig ("/app-test-"): the HOME inside the work
// folder, whose programs get the asset links. On failure it says why and removes the work folder.
bool enter_rig_home(const std::string& work_folder);

// Compiles the script at `script` ahead of time with tools/quorelc into the program `program`, with
// the runtime of this build; false (and quorelc's messages in `messages`) when that fails. `options`
// go to the compiler before the script (include folders, --strict).
bool compile_script(const std::string& script, const std::string& program, std::string* messages,
                    const std::vector<std::string>& options = {});

// Prints the machine's load averages, so a reader can judge how busy it was while the figures were
// taken.
void print_machine_load();

// A running process's processor time so far in milliseconds (user and system, all its threads, from
// /proc), -1 when it cannot be read.
double processor_ms(pid_t pid);

// Compiles bench/scripts/NAME.u ahead of time, strict and with the player's modules and the tests'
// rig on its include path, as the player is built, into folder/NAME, and enters a rig HOME in the
// folder (enter_rig_home). The program's path; "" after saying why and removing the folder.
std::string compile_player_bench(const std::string& folder, const std::string& name);

// What a running program spent between two lines it prints: its processor time (processor_ms) and
// the wall time from the line `from` (whole) to the first line starting with `to`, whose text comes
// back in `to_line`. Not ok when either line did not come within hang_ms or the time was unreadable.
struct Span {
    bool ok = false;
    double cpu_ms = 0;
    double seconds = 0;
};
Span time_between_lines(LineChild& child, const std::string& from, const std::string& to, int hang_ms,
                        std::string* to_line);

// quorel2 of this build, which runs scripts from source.
std::string quorel2_path();

// Figures of a program run `runs` times after `warmups` unmeasured runs.
struct Measure {
    bool ok = false;
    std::string failure;  // what went wrong on the first run that did not do its work
    double seconds = 0;      // median wall time
    double cpu_seconds = 0;  // median processor time, steadier than wall time on a busy machine
    double peak_mib = 0;     // median peak resident memory
};

// A program to measure: its command, the line its standard output must hold for a run to count as
// done, and extra environment entries.
struct Command {
    std::vector<std::string> argv;
    std::string expected_line;
    std::vector<std::string> extra_env = {};
};

// Runs every command `warmups` + `runs` times, taking them in turn (one run of each, then the next
// round), so that a change in the machine's load falls on all of them alike. A run counts when it
// exits with 0 and prints the command's expected line as a whole line; the first run that does not
// makes that command's measure not ok, and it is not run again. One measure per command, in order.
std::vector<Measure> measure_in_turn(const std::vector<Command>& commands, int runs, int warmups);

// A peer's command when its program is installed; `installed` is false (and a bench prints "peer not
// installed") otherwise.
struct Peer {
    std::string label;  // what the report calls it
    std::string path;   // the program's full path, "" when missing
    bool installed() const { return !path.empty(); }
};
Peer find_peer(const std::string& label, const std::string& program);

// The engine benches: the engine and its client as the user interface meets them.
// Compiles the engine (apps/engine/engine.u) and the bench's client (bench/engine_command_client.u),
// strict, into the folder as "orvelleengine" and "engine_command_client", then enters a fake HOME at
// folder/home. False after printing why and removing the folder.
bool prepare_engine_bench(const std::string& folder, std::string* engine, std::string* client);

// One run of an engine bench: the client's round trips and the engine's peak resident memory.
struct EngineRun {
    bool ok = false;
    std::string failure;
    double median_ms = 0;
    double slowest_ms = 0;
    double engine_mib = 0;
};

// Reads the client's line "round trips N median M ms slowest S ms" into the run; the count read, 0
// without the line.
int read_round_trips(const std::string& client_out, EngineRun* run);

// The runs' figures: the median of the medians, the slowest of all, the median memory; the failure
// of the first run that failed, when one did (no figures then).
struct EngineFigures {
    std::string failure;
    double median_ms = 0;
    double slowest_ms = 0;
    double engine_mib = 0;
};
// The end of a run: the engine must have ended with status 0 on the shutdown text; then its peak
// resident memory is the run's, and the run is ok. False (with the failure) otherwise.
bool finish_engine_run(const ChildRun& engine_run, EngineRun* run);
// Removes the bench's folder, then prints the figures beside their goals, each line naming what it
// measured; the program's exit status (1 when a run failed).
int report_engine_figures(const std::string& folder, const EngineFigures& figures, const char* round_trip_what,
                          const char* memory_what, double goal_ms, double goal_mib);
EngineFigures run_engine_bench(int warmups, int runs, EngineRun (*run_once)(const std::string& engine,
                                                                          const std::string& client),
                               const std::string& engine, const std::string& client);

// The processes of the fake HOME this bench entered that run the program file.
std::vector<pid_t> program_processes(const std::string& program);
// Ends the programs of this HOME that run the file: asked first (SIGTERM runs their quit), then for
// sure; true when none is left after hang_ms.
bool end_programs(const std::string& program, int hang_ms);

}  // namespace bench
