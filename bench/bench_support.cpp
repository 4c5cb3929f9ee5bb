// Process running for the whole-program benchmarks. Invariant: every child is reaped before its
// run_child returns, and its captured output lives in anonymous memory files closed on return, so a
// bench leaves no process and no file behind besides the folders it makes and removes itself.
#include "bench_support.h"
#include "monotonic_clock.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <cstring>
#include <filesystem>
#include <fstream>

// Programs are run one at a time as traced children, and their times, peak memory and captured
// output become checked medians. The state the functions share is this process's own environment
// and working folder: the folder helpers change them, and run_child copies the environment anew
// for each child, so a home has to be entered before the runs that need it. An engine bench goes
// from prepare_engine_bench through run_engine_bench, whose callback fills one EngineRun per run,
// to report_engine_figures, which also removes the folder. Failures travel as flags and texts in
// the results, except that a folder which cannot be made ends the process.
extern char** environ;

namespace bench {

namespace {

namespace fs = std::filesystem;

// Everything written to the memory file `fd`, read from its start.
std::string read_all(int fd) {
    std::string text;
    char block[65536];
    // The child writes through a duplicate of this descriptor, so both share one file position,
    // which stands at the end of its output. pread with its own offset reads from the start
    // regardless of it.
    off_t offset = 0;
    for (;;) {
        ssize_t got = pread(fd, block, sizeof block, offset);
        // A read error ends the loop just as the end of the file does, so the caller gets whatever
        // was read before it.
        if (got <= 0) break;
        text.append(block, static_cast<size_t>(got));
        offset += got;
    }
    return text;
}

// The inherited environment with the extra entries put in place of any of the same name.
std::vector<std::string> child_environment(const std::vector<std::string>& extra_env) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        std::string text = *entry;
        std::string name = text.substr(0, text.find('='));
        bool replaced = std::any_of(extra_env.begin(), extra_env.end(), [&](const std::string& extra) {
            // The "=" is part of the comparison so that only whole names match: an extra "HOME=/x"
            // replaces the inherited HOME but leaves a variable called HOME2 alone.
            return extra.compare(0, name.size() + 1, name + "=") == 0;
        });
        if (!replaced) entries.push_back(text);
    }
    entries.insert(entries.end(), extra_env.begin(), extra_env.end());
    return entries;
}

// The null-terminated list of the words' texts that exec takes; valid while `words` lives unchanged.
std::vector<char*> pointers(std::vector<std::string>& words) {
    std::vector<char*> list;
    for (std::string& word : words) list.push_back(word.data());
    list.push_back(nullptr);
    return list;
}

}  // namespace

// The peak resident memory ("VmHWM") of the stopped process `pid`, in KiB; 0 when unreadable.
static long peak_of_stopped(pid_t pid) {
    // This works only while the process is held at its exit stop, when its memory is still
    // attached; a process that is already a zombie has no VmHWM line. The number follows the 6
    // characters of "VmHWM:", and atol skips the blanks before it and stops at the unit, so
    // "VmHWM:   2048 kB" gives 2048.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

ChildRun run_child(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env) {
    assert(!argv.empty());
    ChildRun run;
    // execve does not search PATH, so a bare name is resolved here. A name that is not found
    // returns a run with started still false.
    std::string executable = argv[0].find('/') == std::string::npos ? find_program(argv[0]) : argv[0];
    if (executable.empty()) return run;
    // Memory files rather than pipes let the child write any amount while this process only waits;
    // a full pipe would block it for good. The close-on-exec flag is not carried over by dup2, so
    // the program keeps descriptors 0, 1 and 2 but not the originals.
    int out_fd = memfd_create("bench_out", MFD_CLOEXEC);
    int err_fd = memfd_create("bench_err", MFD_CLOEXEC);
    int null_fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    auto close_all = [&] {
        for (int fd : {out_fd, err_fd, null_fd})
            if (fd >= 0) close(fd);
    };
    if (out_fd < 0 || err_fd < 0 || null_fd < 0) {
        close_all();
        return run;
    }
    // Everything exec needs is built before the fork, because allocating memory in the child could
    // hang on a lock that another thread held at the fork. The copies also provide the writable
    // texts that exec's argument type asks for.
    std::vector<std::string> words = argv;
    std::vector<std::string> environment = child_environment(extra_env);
    std::vector<char*> arguments = pointers(words);
    std::vector<char*> variables = pointers(environment);

    std::fflush(nullptr);
    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        // Only calls that are safe between fork and exec. Traced, the child stops after the exec.
        if (dup2(null_fd, 0) < 0 || dup2(out_fd, 1) < 0 || dup2(err_fd, 2) < 0) _exit(127);
        // The result is not checked: if tracing is refused, the program runs untraced,
        // exec_stopped stays false, and the peak comes from wait4 instead.
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        execve(executable.c_str(), arguments.data(), variables.data());
        // Reached only when the exec failed. The caller then sees a child that started and exited
        // with 127, not one that failed to start.
        _exit(127);
    }
    if (child > 0) {
        run.started = true;
        int status = 0;
        rusage usage{};
        for (;;) {
            // Returns for each stop of the traced child as well as for its end. Only a stop goes
            // round the loop again; an exit, a death by signal or a wait error leaves it.
            pid_t waited = wait4(child, &status, 0, &usage);
            if (waited < 0 && errno == EINTR) continue;
            if (waited != child || !WIFSTOPPED(status)) break;
            int signal = WSTOPSIG(status);
            // For a ptrace event stop the signal is SIGTRAP and the event number sits above bit 16
            // of the status, which tells it apart from a plain SIGTRAP.
            if (signal == SIGTRAP && (status >> 16) == PTRACE_EVENT_EXIT) {
                run.peak_kib = peak_of_stopped(child);  // the program is ending: its peak is final
                // Zero means that no signal is delivered on continuing. Passing on the tracer's
                // own SIGTRAP would kill a program that does not handle it.
                signal = 0;
            } else if (signal == SIGTRAP && (status >> 16) == PTRACE_EVENT_EXEC) {
                signal = 0;  // a later exec of the same process (a script's interpreter, env)
            } else if (signal == SIGTRAP && !run.exec_stopped) {
                run.exec_stopped = true;  // the stop after the first exec: from here on watch for the exit
                // Options can be set only while the child is stopped, so this first exec stop is
                // the earliest chance. It arrives as a plain SIGTRAP because PTRACE_O_TRACEEXEC is
                // not yet in force; later execs come as events. PTRACE_O_EXITKILL makes the kernel
                // kill the child if this bench dies first.
                ptrace(PTRACE_SETOPTIONS, child, nullptr,
                       PTRACE_O_TRACEEXIT | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL);
                signal = 0;
            }
            // Without this call the child would stay stopped and the next wait would never return.
            // A signal that was not cleared above is delivered here, so the program meets it as it
            // would untraced.
            ptrace(PTRACE_CONT, child, nullptr, reinterpret_cast<void*>(static_cast<intptr_t>(signal)));
        }
        // The clock stops after the child is reaped, so the wall time includes the short stops for
        // tracing.
        run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            run.exited = WIFEXITED(status);
            run.exit_code = run.exited ? WEXITSTATUS(status) : -1;
            // A peak of 0 means that no exit stop was seen or its status could not be read.
            // ru_maxrss is in KiB on Linux too, so the unit stays the same.
            if (run.peak_kib == 0) run.peak_kib = usage.ru_maxrss;
            run.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                              static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
        }
    }
    run.out = read_all(out_fd);
    run.err = read_all(err_fd);
    close_all();
    return run;
}

std::string find_program(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (!path) return "";
    std::string folders = path;
    size_t begin = 0;
    // The "<=" lets an empty last entry count, and an empty entry means the working folder. With
    // PATH "/bin:" the first round tries /bin, then begin is 5, equal to the size, and "./name" is
    // tried; begin then becomes 6 and the loop ends.
    while (begin <= folders.size()) {
        size_t end = folders.find(':', begin);
        if (end == std::string::npos) end = folders.size();
        std::string folder = folders.substr(begin, end - begin);
        std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
        // Folders usually carry execute permission as well, so access alone would accept a folder
        // of that name.
        if (access(candidate.c_str(), X_OK) == 0 && !fs::is_directory(candidate)) return candidate;
        begin = end + 1;
    }
    return "";
}

bool has_line(const std::string& text, const std::string& line) {
    size_t begin = 0;
    while (begin < text.size()) {
        size_t end = text.find('\n', begin);
        // A last line without a newline still counts as a line.
        if (end == std::string::npos) end = text.size();
        size_t length = end - begin;
        if (length > 0 && text[end - 1] == '\r') --length;  // a line may end in CR LF
        if (text.compare(begin, length, line) == 0 && length == line.size()) return true;
        begin = end + 1;
    }
    return false;
}

double median(std::vector<double> values) {
    // The values are taken by copy, so sorting leaves the caller's order alone. For 4, 1, 3, 2 the
    // sorted middle index is 2 and the result is (2 + 3) / 2 = 2.5.
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string make_private_folder(const std::string& tag) {
    std::string pattern = (fs::temp_directory_path() / (tag + "_XXXXXX")).string();
    // mkdtemp replaces the six X characters in place, so pattern holds the real path afterwards.
    if (!mkdtemp(pattern.data())) {  // mkdtemp makes it with mode 0700
        std::perror("mkdtemp");
        std::exit(1);
    }
    return pattern;
}

void remove_folder(const std::string& folder) {
    // With an error code remove_all reports instead of throwing, so a folder that is already gone
    // or cannot be fully removed does not stop a bench.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

std::string make_work_folder(const std::string& tag) {
    std::string folder = make_private_folder(tag);
    std::string runtime = folder + "/runtime";
    if (mkdir(runtime.c_str(), 0700) != 0) {
        std::perror("mkdir");
        std::exit(1);
    }
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    return folder;
}

bool write_text(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    // Text may still be buffered after the write, so a full disk can show up only at the flush. A
    // file that did not open also ends here as false, because the stream keeps its failed state.
    return static_cast<bool>(out.flush());
}

bool compile_script(const std::string& script, const std::string& program, std::string* messages,
                    const std::vector<std::string>& options) {
    std::vector<std::string> argv = {QUOREL_SOURCE_DIR "/tools/quorelc", "--bin", QUOREL_BIN_DIR, "-o", program};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back(script);
    ChildRun run = run_child(argv);
    // Set on success too, with all of standard output before all of standard error, not in the
    // order they were written.
    if (messages) *messages = run.out + run.err;
    return run.exited && run.exit_code == 0 && fs::exists(program);
}

void print_machine_load() {
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) == 3)
        std::printf("machine load averages (1, 5, 15 min): %.2f %.2f %.2f on %ld cores\n", load[0], load[1], load[2],
                    sysconf(_SC_NPROCESSORS_ONLN));
}

double processor_ms(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The second field is the program's name in parentheses and may itself hold blanks or
    // parentheses, so counting starts after the last ")". Skipping ") " makes the first field read
    // number 3, which is why i starts there.
    size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double user = 0, system = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) user = std::stod(field);
        if (i == 15) {
            system = std::stod(field);
            // Fields 14 and 15 are user and system time in clock ticks. With 100 ticks a second,
            // 120 and 30 ticks give 150 * 1000 / 100 = 1500 ms, and no figure is finer than 10 ms.
            return (user + system) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
        }
    }
    return -1;
}

std::string compile_player_bench(const std::string& folder, const std::string& name) {
    std::string program = folder + "/" + name;
    std::string source = QUOREL_SOURCE_DIR;
    std::string messages;
    if (!compile_script(source + "/bench/scripts/" + name + ".u", program, &messages,
                        {"--strict", "-I", source + "/apps", "-I", source + "/tests/apps"})) {
        std::printf("the program could not be compiled: %s\n", messages.c_str());
        remove_folder(folder);
        return "";
    }
    // enter_rig_home removes the folder itself when it fails, so only the compile failure above
    // has to do so here.
    if (!enter_rig_home(folder)) return "";
    return program;
}

Span time_between_lines(LineChild& child, const std::string& from, const std::string& to, int hang_ms,
                        std::string* to_line) {
    Span span;
    // Each of the two waits is given the full hang_ms, so the whole call may take about twice
    // that.
    if (!wait_for_line(child, from, true, hang_ms)) return span;
    double cpu_start = processor_ms(child.pid);
    auto wall_start = std::chrono::steady_clock::now();
    if (!wait_for_line_text(child, to, hang_ms, to_line)) return span;
    // The process must not have been reaped yet, or its time reads as -1 and the span is not ok
    // even though both lines came.
    double cpu_end = processor_ms(child.pid);
    span.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
    span.cpu_ms = cpu_end - cpu_start;
    span.ok = cpu_start >= 0 && cpu_end >= 0;
    return span;
}

std::string quorel2_path() { return QUOREL_BIN_DIR "/quorel2"; }

// The first lines of a failed run's output, for the report.
static std::string failure_text(const ChildRun& run, const std::string& expected_line) {
    std::string what;
    // The order matters: a child that never started also has exited false, and one ended by a
    // signal has exit code -1, so each case is tested before the one it would be mistaken for.
    if (!run.started)
        what = "could not be started";
    else if (!run.exited)
        what = "ended by a signal";
    else if (run.exit_code != 0)
        what = "exited with " + std::to_string(run.exit_code);
    else
        what = "did not print \"" + expected_line + "\"";
    std::string output = run.out + run.err;
    if (output.size() > 400) output = output.substr(0, 400) + "...";
    return what + (output.empty() ? "" : "; its output: " + output);
}

std::vector<Measure> measure_in_turn(const std::vector<Command>& commands, int runs, int warmups) {
    std::vector<Measure> results(commands.size());
    std::vector<std::vector<double>> times(commands.size()), cpu(commands.size()), peaks(commands.size());
    std::vector<bool> failed(commands.size(), false);
    for (int round = 0; round < warmups + runs; ++round) {
        for (size_t i = 0; i < commands.size(); ++i) {
            if (failed[i]) continue;
            const Command& command = commands[i];
            ChildRun run = run_child(command.argv, command.extra_env);
            // The check comes before the warm-up test below, so a failing warm-up run also rules
            // its command out. With 1 warm-up and 3 runs there are 4 rounds, and 3 of them are
            // recorded.
            if (!run.exited || run.exit_code != 0 || !has_line(run.out, command.expected_line)) {
                failed[i] = true;
                results[i].failure = failure_text(run, command.expected_line);
                continue;
            }
            if (round < warmups) continue;
            times[i].push_back(run.seconds);
            cpu[i].push_back(run.cpu_seconds);
            peaks[i].push_back(static_cast<double>(run.peak_kib) / 1024.0);
        }
    }
    for (size_t i = 0; i < commands.size(); ++i) {
        if (failed[i]) continue;
        results[i].ok = true;
        results[i].seconds = median(times[i]);
        results[i].cpu_seconds = median(cpu[i]);
        results[i].peak_mib = median(peaks[i]);
    }
    return results;
}

Peer find_peer(const std::string& label, const std::string& program) { return Peer{label, find_program(program)}; }

bool enter_fake_home(const std::string& home, const std::string& program_folder) {
    // mkdir makes one level at a time, so the list names each parent before its children,
    // beginning with the home itself. It also fails on an existing folder, which is why the home
    // must be new.
    for (const char* sub : {"", "/.local", "/.local/share", "/.config", "/.cache", "/Music", "/work"})
        if (mkdir((home + sub).c_str(), 0700) != 0) return false;
    if (!write_text(home + "/.config/user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Music\"\n")) return false;
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    setenv("QUOREL_ONLINE", "1", 1);
    // The last argument 0 keeps an audio driver that the user has already set, while the variables
    // above are overwritten.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!program_folder.empty())
        for (const char* asset : {"language", "theme"}) {
            std::string target = std::string(QUOREL_BIN_DIR) + "/" + asset;
            // The link is made even when its target does not exist, but it fails when the link is
            // already there, so a program folder can be entered only once.
            if (symlink(target.c_str(), (program_folder + "/" + asset).c_str()) != 0) return false;
        }
    // From here on, relative paths resolve inside the fake home, so paths used later should be
    // absolute.
    return chdir((home + "/work").c_str()) == 0;
}

bool enter_rig_home(const std::string& work_folder) {
    if (enter_fake_home(work_folder + "/app-test-home", work_folder)) return true;
    std::perror("fake HOME");
    remove_folder(work_folder);
    return false;
}

bool prepare_engine_bench(const std::string& folder, std::string* engine, std::string* client) {
    *engine = folder + "/orvelleengine";
    *client = folder + "/engine_command_client";
    std::string source = QUOREL_SOURCE_DIR;
    std::string messages;
    // The second compile is skipped when the first fails, so the messages belong to the program
    // that failed.
    if (!compile_script(source + "/apps/engine/engine.u", *engine, &messages, {"--strict", "-I", source + "/apps"}) ||
        !compile_script(source + "/bench/engine_command_client.u", *client, &messages,
                        {"--strict", "-I", source + "/apps"})) {
        std::printf("a program could not be compiled: %s\n", messages.c_str());
        remove_folder(folder);
        return false;
    }
    if (!enter_fake_home(folder + "/home", folder)) {
        std::perror("fake HOME");
        remove_folder(folder);
        return false;
    }
    return true;
}

int read_round_trips(const std::string& client_out, EngineRun* run) {
    std::istringstream lines(client_out);
    std::string line;
    int count = 0;
    while (std::getline(lines, line))
        if (std::sscanf(line.c_str(), "USER\tround trips %d median %lf ms slowest %lf ms", &count, &run->median_ms,
                        &run->slowest_ms) == 3)
            return count;
    return 0;
}

bool finish_engine_run(const ChildRun& engine_run, EngineRun* run) {
    if (!engine_run.exited || engine_run.exit_code != 0) {
        run->failure = "the engine did not end with status 0 on the shutdown text";
        return false;
    }
    // Only the memory figure is filled in here; the round-trip times come from read_round_trips
    // and stay 0 if it was not called for this run.
    run->engine_mib = static_cast<double>(engine_run.peak_kib) / 1024.0;
    run->ok = true;
    return true;
}

int report_engine_figures(const std::string& folder, const EngineFigures& figures, const char* round_trip_what,
                          const char* memory_what, double goal_ms, double goal_mib) {
    print_machine_load();
    // The process still stands in the fake home's work folder, so it steps out before that folder
    // is deleted.
    chdir("/");
    remove_folder(folder);
    if (!figures.failure.empty()) {
        std::printf("  FAILED: %s\n", figures.failure.c_str());
        return 1;
    }
    std::printf("  %s median %6.1f ms, slowest %6.1f ms; goal: acknowledged within %.0f ms: %s\n", round_trip_what,
                figures.median_ms, figures.slowest_ms, goal_ms, figures.median_ms < goal_ms ? "within" : "NOT within");
    std::printf("  engine peak resident %6.1f MiB %s; goal: under %.0f MiB: %s\n", figures.engine_mib, memory_what,
                goal_mib, figures.engine_mib < goal_mib ? "within" : "NOT within");
    // A missed goal is only printed; the status is 1 for a failed run alone.
    return 0;
}

EngineFigures run_engine_bench(int warmups, int runs, EngineRun (*run_once)(const std::string& engine,
                                                                          const std::string& client),
                               const std::string& engine, const std::string& client) {
    EngineFigures figures;
    std::vector<double> medians, sizes;
    // The first failure, in a warm-up run or not, ends the loop and leaves the medians unset.
    for (int i = 0; i < warmups + runs && figures.failure.empty(); ++i) {
        EngineRun run = run_once(engine, client);
        if (!run.ok) figures.failure = run.failure;
        if (run.ok && i >= warmups) {
            medians.push_back(run.median_ms);
            sizes.push_back(run.engine_mib);
            figures.slowest_ms = run.slowest_ms > figures.slowest_ms ? run.slowest_ms : figures.slowest_ms;
        }
    }
    if (figures.failure.empty()) {
        figures.median_ms = median(medians);
        figures.engine_mib = median(sizes);
    }
    return figures;
}

// The processes of this bench's fake HOME that run the program file (by their /proc entries).
std::vector<pid_t> program_processes(const std::string& program) {
    std::vector<pid_t> found;
    const char* home = std::getenv("HOME");
    std::string own_home = std::string("HOME=") + (home ? home : "");
    DIR* proc = opendir("/proc");
    if (!proc) return found;
    while (dirent* entry = readdir(proc)) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
        std::string base = std::string("/proc/") + entry->d_name;
        char target[4096];
        // readlink adds no terminator, so one byte is kept free for it.
        ssize_t n = readlink((base + "/exe").c_str(), target, sizeof target - 1);
        if (n <= 0) continue;
        target[n] = '\0';
        // The link holds the resolved absolute path, so a relative path or one that goes through a
        // symbolic link never matches.
        if (program != target) continue;
        // The entries are the environment the process was started with, separated by zero bytes.
        // Requiring this HOME keeps a copy of the same program that the user runs under another
        // home out of the list, and so away from the signals of end_programs.
        std::ifstream environ(base + "/environ", std::ios::binary);
        std::string variable;
        while (std::getline(environ, variable, '\0'))
            if (variable == own_home) {
                found.push_back(static_cast<pid_t>(std::atoi(entry->d_name)));
                break;
            }
    }
    closedir(proc);
    return found;
}

// Ends the programs of this HOME that run the file: asked first (SIGTERM runs their quit), then for
// sure; true when none is left after hang_ms.
bool end_programs(const std::string& program, int hang_ms) {
    double deadline = bench::monotonic_seconds() + hang_ms / 1000.0;
    bool asked = false;
    while (true) {
        std::vector<pid_t> left = program_processes(program);
        if (left.empty()) return true;
        // Past the deadline the result is false even though the kill is sent, so the caller learns
        // that the programs did not quit when asked.
        if (bench::monotonic_seconds() > deadline) {
            for (pid_t pid : left) kill(pid, SIGKILL);
            return false;
        }
        // SIGTERM goes out once, to the processes found in the first pass that finds any. One that
        // appears later is only waited for and then killed at the deadline.
        if (!asked)
            for (pid_t pid : left) kill(pid, SIGTERM);
        asked = true;
        usleep(20000);
    }
}

}  // namespace bench

