// A library scan of 10,000 tracks by the scanner program, and the rescan of the unchanged library;
// run by hand after a build with -DQUOREL_BENCH=ON:
//   library_scan_bench   writes a library of 10,000 short tagged tracks (tests/apps/fixtures/
//                   make_library.py --count 10000: MP3 and M4A in artist/album folders, folder and
//                   embedded covers) into the music folder of a fake HOME inside a temporary folder,
//                   runs bin/orvellescanner there as the engine does (--renderer none, dir= the data
//                   folder's cache, mdb=, cdb=) for a first scan into an empty database and then again
//                   on the same database, and prints both times beside the goals: a first scan
//                   within 60 s, a rescan of an unchanged library within 5 s. The scanner waits 5 s
//                   after its scan for its messages to be delivered; that wait is taken off its time.
//                   Peers measured in the same run on the same files: a plain walk of the folders
//                   (listing and stat of every file: the least any rescan must do) and TagLib reading
//                   every file's tags and length in one process (what a player built on TagLib does
//                   for a first scan).
// Each scan must exit with 0 and leave 10,000 track rows, else the row says what failed.
#include <sqlite3.h>
#include <sys/stat.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"

namespace {

constexpr int kTracks = 10000;
constexpr double kScanGoalS = 60;
constexpr double kRescanGoalS = 5;
constexpr double kLingerS = 5;  // the scanner's wait after its scan

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The number of track rows of the database file; -1 when it cannot be read.
long track_rows(const std::string& path) {
    sqlite3* db = nullptr;
    long rows = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM tracks", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            rows = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}

struct ScanRun {
    bool ok = false;
    std::string failure;
    double seconds = 0;      // spawn to exit, less the linger
    double cpu_seconds = 0;  // processor time of the whole run (the linger costs none)
};

ScanRun run_scanner(const std::string& cache) {
    std::string program = std::string(QUOREL_BIN_DIR) + "/orvellescanner";
    bench::ChildRun child = bench::run_child(
        {program, "--renderer", "none", "dir=" + cache, "mdb=active.db", "cdb=library.db"});
    ScanRun run;
    run.seconds = child.seconds - kLingerS;
    run.cpu_seconds = child.cpu_seconds;
    long rows = track_rows(cache + "/library.db");
    if (!child.started)
        run.failure = "could not start " + program;
    else if (!child.exited || child.exit_code != 0)
        run.failure = "exit status " + std::to_string(child.exit_code) + ": " + child.out.substr(0, 2000);
    else if (rows != kTracks)
        run.failure = std::to_string(rows) + " track rows, not " + std::to_string(kTracks);
    else
        run.ok = true;
    return run;
}

// The music files below the folder, by a walk that lists every folder and stats every file.
std::vector<std::string> walk(const std::string& root) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        struct stat info {};
        if (stat(entry.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        std::string ext = entry.path().extension().string();
        if (ext == ".mp3" || ext == ".m4a") files.push_back(entry.path().string());
    }
    return files;
}

void print_row(const char* label, const ScanRun& run, double goal) {
    if (!run.ok) {
        std::printf("  %-34s FAILED: %s\n", label, run.failure.c_str());
        return;
    }
    std::printf("  %-34s %8.2f s (%6.2f s processor)   goal %5.0f s: %s\n", label, run.seconds, run.cpu_seconds,
                goal, run.seconds <= goal ? "within" : "NOT within");
}

}  // namespace

int main() {
    std::string folder = bench::make_work_folder("library_scan_bench");
    std::string home = folder + "/home";
    // The scanner of bin/ finds the assets beside itself.
    if (!bench::enter_fake_home(home, "")) {
        std::perror("fake HOME");
        bench::remove_folder(folder);
        return 1;
    }
    std::string music = home + "/Music";
    Clock::time_point made = Clock::now();
    bench::ChildRun maker = bench::run_child({"python3", std::string(QUOREL_SOURCE_DIR) +
                                                             "/tests/apps/fixtures/make_library.py",
                                              music, "--count", std::to_string(kTracks)});
    if (!maker.exited || maker.exit_code != 0) {
        std::printf("the library could not be made: %s%s\n", maker.out.c_str(), maker.err.c_str());
        chdir("/");
        bench::remove_folder(folder);
        return 1;
    }
    double made_s = seconds_since(made);
    std::string cache = std::string(getenv("XDG_DATA_HOME")) + "/Vosk/Orvelle/1_4_162_0/cache";

    std::printf("library scan of %d short tagged tracks (MP3 and M4A, covers) by orvellescanner, made in %.1f s\n",
                kTracks, made_s);
    bench::print_machine_load();
    ScanRun first = run_scanner(cache);
    ScanRun rescan = run_scanner(cache);

    Clock::time_point walked = Clock::now();
    std::vector<std::string> files = walk(music);
    double walk_s = seconds_since(walked);
    Clock::time_point tagged = Clock::now();
    size_t read = 0;
    for (const std::string& file : files) {
        TagLib::FileRef ref(file.c_str(), true, TagLib::AudioProperties::Average);
        if (!ref.isNull() && ref.tag() && !ref.tag()->title().isEmpty() && ref.audioProperties()) ++read;
    }
    double taglib_s = seconds_since(tagged);

    std::printf("scanner (spawn to exit, less its 5 s wait after the scan):\n");
    print_row("first scan into an empty database", first, kScanGoalS);
    print_row("rescan of the unchanged library", rescan, kRescanGoalS);
    std::printf("peers on the same files, in this process:\n");
    std::printf("  %-34s %8.2f s   (%zu music files listed and stat'ed)\n", "plain walk of the folders", walk_s,
                files.size());
    std::printf("  %-34s %8.2f s   (%zu of %zu read with a title and a length)\n", "TagLib tags and length",
                taglib_s, read, files.size());
    if (first.ok && taglib_s > 0)
        std::printf("  first scan / TagLib read: %.1f; rescan / plain walk: %.1f\n", first.seconds / taglib_s,
                    rescan.ok && walk_s > 0 ? rescan.seconds / walk_s : 0.0);
    chdir("/");
    bench::remove_folder(folder);
    return first.ok && rescan.ok ? 0 : 1;
}
