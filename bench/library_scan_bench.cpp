// Library scans by the scanner program that must stay linear in the size of the library; run by hand
// after a build with -DQUOREL_BENCH=ON:
//   library_scan_bench [TRACKS...]   (default 10000 20000; 100000 on demand)
// For each size it writes a library of short tagged tracks (tests/apps/fixtures/make_library.py:
// MP3 and M4A in artist/album folders, folder and embedded covers) into the music folder of a fake
// HOME inside a temporary folder, runs bin/orvellescanner there as the engine does (--renderer none,
// dir= the data folder's cache, mdb=, cdb=) for a first scan into an empty database and then again
// on the same database (the rescan of an unchanged library), and prints both times and the time per
// track. The scanner waits 5 s after its scan for its messages to be delivered; that wait is taken off
// its time. Peers measured in the same run on the same files: a plain walk of the folders (listing
// and stat of every file: the least any rescan must do) and TagLib reading every file's tags and
// length with an SQLite insert of each file's row (what a player built on those does for a first
// scan). Every figure is the median of three rounds (a first scan starts each round from an empty
// database). Processor times (the scanner's of all its threads, the peers' of this process) are
// printed beside, steadier than the times on a busy machine. Goals: the first scan within 3x of the TagLib read and insert, the rescan within 10x of
// the plain walk, and both linear: the time per track at the largest size within 1.5x of the smallest.
// Each scan must exit with 0 and leave one track row per file, else the row says what failed.
#include <sqlite3.h>
#include <sys/stat.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"

namespace {

constexpr double kScanGoalRatio = 3;     // of the TagLib read and insert
constexpr double kRescanGoalRatio = 10;  // of the plain walk
constexpr double kLinearGoal = 1.5;      // time per track, largest size over smallest
constexpr int kRounds = 3;
constexpr double kLingerS = 5;  // the scanner's wait after its scan

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The processor time of this process so far, in seconds.
double process_cpu_seconds() {
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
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

ScanRun run_scanner(const std::string& cache, long tracks) {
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
    else if (rows != tracks)
        run.failure = std::to_string(rows) + " track rows, not " + std::to_string(tracks);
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

// TagLib's read of every file's tags and length, with each file's row inserted by one prepared
// statement in one transaction into a fresh database; the seconds, its processor time in *cpu, and
// the files read.
double taglib_and_insert(const std::vector<std::string>& files, const std::string& database, size_t* read, double* cpu) {
    unlink(database.c_str());
    Clock::time_point start = Clock::now();
    double cpu_start = process_cpu_seconds();
    sqlite3* db = nullptr;
    sqlite3_open(database.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE tracks(id INTEGER PRIMARY KEY, folder TEXT, filename TEXT, title TEXT, artist TEXT, "
                     "album TEXT, year INTEGER, duration INTEGER); BEGIN",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO tracks(folder, filename, title, artist, album, year, duration) VALUES(?,?,?,?,?,?,?)",
                       -1, &insert, nullptr);
    *read = 0;
    for (const std::string& file : files) {
        TagLib::FileRef ref(file.c_str(), true, TagLib::AudioProperties::Average);
        if (ref.isNull() || !ref.tag() || ref.tag()->title().isEmpty() || !ref.audioProperties()) continue;
        ++*read;
        std::string folder = std::filesystem::path(file).parent_path().string();
        std::string name = std::filesystem::path(file).filename().string();
        std::string title = ref.tag()->title().to8Bit(true), artist = ref.tag()->artist().to8Bit(true),
                    album = ref.tag()->album().to8Bit(true);
        sqlite3_bind_text(insert, 1, folder.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, title.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 4, artist.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 5, album.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 6, static_cast<int>(ref.tag()->year()));
        sqlite3_bind_int(insert, 7, ref.audioProperties()->lengthInMilliseconds());
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    double seconds = seconds_since(start);
    *cpu = process_cpu_seconds() - cpu_start;
    unlink(database.c_str());
    return seconds;
}

// The figures of one library size, each the median of the rounds.
struct SizeFigures {
    long tracks = 0;
    bool ok = false;
    std::string failure;
    double first_s = 0, rescan_s = 0, walk_s = 0, taglib_s = 0;
    double first_cpu = 0, rescan_cpu = 0, walk_cpu = 0, taglib_cpu = 0;  // processor seconds
};

void forget_database(const std::string& cache) {
    for (const char* name : {"library.db", "active.db", "library.db-journal", "active.db-journal"})
        unlink((cache + "/" + name).c_str());
}

SizeFigures measure_size(long tracks, const std::string& home, const std::string& cache) {
    SizeFigures figures;
    figures.tracks = tracks;
    std::string music = home + "/Music";
    bench::remove_folder(music);
    forget_database(cache);
    Clock::time_point made = Clock::now();
    bench::ChildRun maker = bench::run_child({"python3", std::string(QUOREL_SOURCE_DIR) + "/tests/apps/fixtures/make_library.py",
                                              music, "--count", std::to_string(tracks)});
    if (!maker.exited || maker.exit_code != 0) {
        figures.failure = "the library could not be made: " + maker.out + maker.err;
        return figures;
    }
    std::printf("%ld tracks made in %.1f s\n", tracks, seconds_since(made));
    std::vector<double> first, rescan, walked, tagged;
    std::vector<double> first_cpu, rescan_cpu, walked_cpu, tagged_cpu;
    for (int round = 0; round < kRounds; ++round) {
        forget_database(cache);
        ScanRun scan = run_scanner(cache, tracks);
        ScanRun again = scan.ok ? run_scanner(cache, tracks) : scan;
        if (!scan.ok || !again.ok) {
            figures.failure = scan.ok ? "rescan: " + again.failure : "first scan: " + scan.failure;
            return figures;
        }
        first.push_back(scan.seconds);
        rescan.push_back(again.seconds);
        first_cpu.push_back(scan.cpu_seconds);
        rescan_cpu.push_back(again.cpu_seconds);
        Clock::time_point start = Clock::now();
        double cpu_start = process_cpu_seconds();
        std::vector<std::string> files = walk(music);
        walked.push_back(seconds_since(start));
        walked_cpu.push_back(process_cpu_seconds() - cpu_start);
        size_t read = 0;
        double cpu = 0;
        tagged.push_back(taglib_and_insert(files, home + "/peer.db", &read, &cpu));
        tagged_cpu.push_back(cpu);
        if (read != static_cast<size_t>(tracks)) {
            figures.failure = "TagLib read " + std::to_string(read) + " of " + std::to_string(tracks) + " files";
            return figures;
        }
    }
    figures.first_s = bench::median(first);
    figures.rescan_s = bench::median(rescan);
    figures.walk_s = bench::median(walked);
    figures.taglib_s = bench::median(tagged);
    figures.first_cpu = bench::median(first_cpu);
    figures.rescan_cpu = bench::median(rescan_cpu);
    figures.walk_cpu = bench::median(walked_cpu);
    figures.taglib_cpu = bench::median(tagged_cpu);
    figures.ok = true;
    return figures;
}

const char* verdict(bool met) { return met ? "met" : "NOT met"; }

void print_size(const SizeFigures& f) {
    if (!f.ok) {
        std::printf("%7ld tracks: FAILED: %s\n", f.tracks, f.failure.substr(0, 2000).c_str());
        return;
    }
    double first_ratio = f.first_s / f.taglib_s, rescan_ratio = f.rescan_s / f.walk_s;
    std::printf("%7ld tracks: first scan %7.2f s (%6.1f us a track), TagLib read and insert %6.2f s: %5.1fx, "
                "goal %.0fx %s\n",
                f.tracks, f.first_s, f.first_s / f.tracks * 1e6, f.taglib_s, first_ratio, kScanGoalRatio,
                verdict(first_ratio <= kScanGoalRatio));
    std::printf("%7s         rescan     %7.2f s (%6.1f us a track), plain walk with stat     %6.2f s: %5.1fx, "
                "goal %.0fx %s\n",
                "", f.rescan_s, f.rescan_s / f.tracks * 1e6, f.walk_s, rescan_ratio, kRescanGoalRatio,
                verdict(rescan_ratio <= kRescanGoalRatio));
    std::printf("%7s         processor time: first scan %.2f s beside %.2f s: %.1fx, rescan %.2f s beside %.2f s: %.1fx\n", "",
                f.first_cpu, f.taglib_cpu, f.first_cpu / f.taglib_cpu, f.rescan_cpu, f.walk_cpu,
                f.rescan_cpu / f.walk_cpu);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<long> sizes;
    for (int i = 1; i < argc; ++i)
        if (long tracks = std::atol(argv[i]); tracks > 0) sizes.push_back(tracks);
    if (sizes.empty()) sizes = {10000, 20000};
    std::string folder = bench::make_work_folder("library_scan_bench");
    std::string home = folder + "/home";
    // The scanner of bin/ finds the assets beside itself.
    if (!bench::enter_fake_home(home, "")) {
        std::perror("fake HOME");
        bench::remove_folder(folder);
        return 1;
    }
    std::string cache = std::string(getenv("XDG_DATA_HOME")) + "/Vosk/Orvelle/1_4_162_0/cache";
    std::printf("library scans by orvellescanner (spawn to exit, less its 5 s wait after the scan) beside their peers, "
                "medians of %d rounds\n",
                kRounds);
    bench::print_machine_load();
    std::vector<SizeFigures> all;
    for (long tracks : sizes) {
        all.push_back(measure_size(tracks, home, cache));
        print_size(all.back());
    }
    bool ok = true;
    for (const SizeFigures& f : all) ok = ok && f.ok;
    if (ok && all.size() > 1) {
        const SizeFigures &small = all.front(), &large = all.back();
        double first_growth = (large.first_s / large.tracks) / (small.first_s / small.tracks);
        double rescan_growth = (large.rescan_s / large.tracks) / (small.rescan_s / small.tracks);
        std::printf("time per track at %ld over %ld tracks: first scan %.2fx, rescan %.2fx, goal %.1fx (linear): %s\n",
                    large.tracks, small.tracks, first_growth, rescan_growth, kLinearGoal,
                    verdict(first_growth <= kLinearGoal && rescan_growth <= kLinearGoal));
    }
    bench::print_machine_load();
    chdir("/");
    bench::remove_folder(folder);
    return ok ? 0 : 1;
}
