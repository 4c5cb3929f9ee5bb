// Times the JSON reader (json()) and the CSV reader (csv()) on generated files of growing size and
// prints the figures beside Python's json and csv modules reading the same files in the same run.
//
// Each reading runs in a process of its own, so that its peak memory is its own: this program starts
// itself again with "--measure KIND FILE" for the runtime's reader, and python3 for Python's. Both read
// the file into memory first, reset the peak resident size (/proc/self/clear_refs), then time the
// reading alone and report the time and the growth of the peak resident size over the size before it.
// Each figure is the median of three runs, ours and Python's taken in turn. Under each JSON row, the
// floor: the same map built from its entries without reading ("--measure map FILE"), what the flat
// map of collected UTF-16 paths costs whatever the reader does.
//
// Run by hand: text_readers_bench [scale] [folder]; scale (default 1) multiplies the sizes, the files
// go to a fresh folder under /tmp (or the given folder) and are removed afterwards.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/core/gc_growth_scope.h"
#include "support/core/text_codecs.h"
#include "support/core/type_queries.h"
#include "support/text/csv.h"
#include "support/text/json.h"
#include "support/text/json_flat_map.h"
#include "support/values/map_support.h"
#include "support/values/var_utils.h"

namespace {

using Clock = std::chrono::steady_clock;

// The kilobytes of a line "NAME: N kB" of /proc/self/status (0 when missing).
long status_kb(const char* name) {
    std::ifstream in("/proc/self/status");
    std::string line;
    size_t length = strlen(name);
    while (std::getline(in, line))
        if (line.compare(0, length, name) == 0 && line.size() > length && line[length] == ':')
            return atol(line.c_str() + length + 1);
    return 0;
}

void reset_peak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The child: reads one file with the runtime's reader and prints "RESULT seconds peak_kb entries".
int measure(const std::string& kind, const std::string& path) {
    string* text = string_from_std_string(read_file(path));
    reset_peak();
    long before = status_kb("VmRSS");
    auto start = Clock::now();
    MAP* result = kind == "json" ? json__PA_PZ3var__PZ6string(text) : csv__PA_PA_PZ6string__PZ6stringb(text, false);
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    long peak = status_kb("VmHWM") - before;
    printf("RESULT %.3f %ld %d\n", seconds, peak, length__i__PZ3map(result));
    fflush(stdout);
    return 0;
}

// The child for the floor of json(): reads the file with json(), keeps its entries' paths and values
// outside the collected heap, then times building the same map again from them (a fresh key, variant
// and tree node for each, as the reader makes them) without any reading, and prints the same line.
int measure_map_floor(const std::string& path) {
    string* text = string_from_std_string(read_file(path));
    MAP* read = json__PA_PZ3var__PZ6string(text);
    std::vector<std::pair<std::string, VAR>> entries;
    if (read)
        for (const auto& [key, slot] : *read->str_map)
            entries.emplace_back(key ? string_to_utf8(key) : "", *reinterpret_cast<const VAR*>(slot));
    read = nullptr;
    reset_peak();
    long before = status_kb("VmRSS");
    auto start = Clock::now();
    JsonFlatMap map;
    {
        GcGrowthScope growth;
        for (const auto& [key, value] : entries) {
            map.cut_path(0);
            map.append_member(key.data(), key.size());
            VAR* v = nullptr;
            if (value.type == TYPE_STRING) {
                v = to__PZ3var__PZ6string(value.payload.str);
            } else {
                v = var_alloc(value.type);
                v->payload = value.payload;
            }
            map.store(v);
        }
    }
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    long peak = status_kb("VmHWM") - before;
    printf("RESULT %.3f %ld %d\n", seconds, peak, length__i__PZ3map(map.result()));
    fflush(stdout);
    return 0;
}

// The same measurement in Python, on the same file.
const char* kPython = R"(
import csv, io, json, sys, time
def kb(name):
    for line in open('/proc/self/status'):
        if line.startswith(name + ':'):
            return int(line.split()[1])
    return 0
kind, path = sys.argv[1], sys.argv[2]
text = open(path, encoding='utf-8', newline='').read()
open('/proc/self/clear_refs', 'w').write('5')
before = kb('VmRSS')
start = time.perf_counter()
result = json.loads(text) if kind == 'json' else list(csv.reader(io.StringIO(text)))
seconds = time.perf_counter() - start
print('RESULT %.3f %d %d' % (seconds, kb('VmHWM') - before, len(result)))
)";

struct Figures {
    bool ok = false;
    double seconds = 0;
    long peak_kb = 0;
    long entries = 0;
};

Figures run(const std::string& command) {
    Figures f;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return f;
    char line[4096];
    while (fgets(line, sizeof line, pipe))
        if (strncmp(line, "RESULT ", 7) == 0)
            f.ok = sscanf(line + 7, "%lf %ld %ld", &f.seconds, &f.peak_kb, &f.entries) == 3;
    pclose(pipe);
    return f;
}

// A pseudo-random sequence, the same on every run.
struct Lcg {
    uint64_t state = 88172645463325252ull;
    uint32_t next() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(state >> 33);
    }
};

// An array of count numbers: integers of varied size and reals, alternately.
void write_number_array(const std::string& path, long count) {
    Lcg random;
    std::string out = "[";
    for (long i = 0; i < count; ++i) {
        if (i) out += ',';
        uint32_t r = random.next();
        if (i % 2) out += std::to_string(static_cast<int64_t>(r % 2000000) - 1000000);
        else out += std::to_string(r % 100000) + "." + std::to_string(r % 1000);
    }
    out += "]\n";
    std::ofstream(path, std::ios::binary) << out;
}

// An array of count records, each an object with a number, a string, a nested array and a boolean.
void write_records(const std::string& path, long count) {
    Lcg random;
    std::string out = "[\n";
    for (long i = 0; i < count; ++i) {
        uint32_t r = random.next();
        out += i ? ",\n" : "";
        out += "{\"id\": " + std::to_string(i) + ", \"title\": \"Track " + std::to_string(r % 99991) +
               "\", \"tags\": [\"rock\", \"live\", " + std::to_string(r % 17) + "], \"rating\": " +
               std::to_string(r % 5) + ".5, \"seen\": " + (r % 2 ? "true" : "false") + "}";
    }
    out += "\n]\n";
    std::ofstream(path, std::ios::binary) << out;
}

// count short rows of four fields, ending in a line feed.
void write_rows(const std::string& path, long count) {
    Lcg random;
    std::string out;
    for (long i = 0; i < count; ++i) {
        uint32_t r = random.next();
        out += std::to_string(i) + ",Stanislaus " + std::to_string(r % 977) + "," + std::to_string(r % 100000) +
               ",CA\n";
    }
    std::ofstream(path, std::ios::binary) << out;
}

// Three runs of a command, taken in turn with the others by the caller: the median of each figure.
Figures median_of(const std::vector<Figures>& runs) {
    Figures f;
    std::vector<double> seconds, peaks;
    for (const Figures& r : runs) {
        if (!r.ok) return r;
        seconds.push_back(r.seconds);
        peaks.push_back(static_cast<double>(r.peak_kb));
        f.entries = r.entries;
    }
    std::sort(seconds.begin(), seconds.end());
    std::sort(peaks.begin(), peaks.end());
    f.ok = !runs.empty();
    if (f.ok) {
        f.seconds = seconds[seconds.size() / 2];
        f.peak_kb = static_cast<long>(peaks[peaks.size() / 2]);
    }
    return f;
}

void compare(const char* self, const std::string& folder, const std::string& kind, const std::string& name,
             const std::string& path) {
    long bytes = static_cast<long>(read_file(path).size());
    std::ofstream(folder + "/measure.py") << kPython;
    std::vector<Figures> our_runs, python_runs, floor_runs;
    for (int round = 0; round < 3; ++round) {
        our_runs.push_back(run(std::string(self) + " --measure " + kind + " " + path + " 2>/dev/null"));
        python_runs.push_back(run("python3 " + folder + "/measure.py " + kind + " " + path + " 2>/dev/null"));
        if (kind == "json") floor_runs.push_back(run(std::string(self) + " --measure map " + path + " 2>/dev/null"));
    }
    Figures ours = median_of(our_runs);
    Figures python = median_of(python_runs);
    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    printf("%-26s %7.1f MB | %-5s %8.2f s %8.0f MB %9ld entries | python %7.2f s %7.0f MB | x%5.1f time x%5.1f memory\n",
           name.c_str(), static_cast<double>(bytes) / 1e6, kind.c_str(), ours.seconds,
           static_cast<double>(ours.peak_kb) / 1024.0, ours.entries, python.seconds,
           static_cast<double>(python.peak_kb) / 1024.0, ratio(ours.seconds, python.seconds),
           ratio(static_cast<double>(ours.peak_kb), static_cast<double>(python.peak_kb)));
    if (kind == "json") {
        Figures floor = median_of(floor_runs);
        printf("  %-24s the same map built without reading: %.2f s %.0f MB (x%.1f time x%.1f memory of python)\n", "",
               floor.seconds, static_cast<double>(floor.peak_kb) / 1024.0, ratio(floor.seconds, python.seconds),
               ratio(static_cast<double>(floor.peak_kb), static_cast<double>(python.peak_kb)));
    }
    if (!ours.ok) printf("  (the runtime's reader reported nothing)\n");
    if (!python.ok) printf("  (python3 reported nothing)\n");
    fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && strcmp(argv[1], "--measure") == 0 && strcmp(argv[2], "map") == 0)
        return measure_map_floor(argv[3]);
    if (argc == 4 && strcmp(argv[1], "--measure") == 0) return measure(argv[2], argv[3]);
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return 1;
    double scale = argc > 1 ? atof(argv[1]) : 1.0;
    if (scale <= 0) scale = 1.0;
    std::string folder;
    if (argc > 2) {
        folder = argv[2];
    } else {
        char pattern[] = "/tmp/text_readers_bench.XXXXXX";
        if (!mkdtemp(pattern)) return 1;
        folder = pattern;
    }
    printf("time: the reading alone; memory: growth of the peak resident size during it; medians of 3 runs in "
           "turn; goal: json() within 2x of python in both\n");
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) == 3) printf("machine load averages: %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    std::vector<std::string> files;
    for (long count : {500000L, 1000000L, 2000000L}) {
        long n = static_cast<long>(static_cast<double>(count) * scale);
        std::string path = folder + "/numbers_" + std::to_string(n) + ".json";
        write_number_array(path, n);
        compare(self, folder, "json", "array of " + std::to_string(n) + " numbers", path);
        files.push_back(path);
    }
    {
        long n = static_cast<long>(200000 * scale);
        std::string path = folder + "/records_" + std::to_string(n) + ".json";
        write_records(path, n);
        compare(self, folder, "json", std::to_string(n) + " records", path);
        files.push_back(path);
    }
    for (long count : {250000L, 500000L, 1000000L}) {
        long n = static_cast<long>(static_cast<double>(count) * scale);
        std::string path = folder + "/rows_" + std::to_string(n) + ".csv";
        write_rows(path, n);
        compare(self, folder, "csv", std::to_string(n) + " rows", path);
        files.push_back(path);
    }
    files.push_back(folder + "/measure.py");
    for (const std::string& f : files) unlink(f.c_str());
    if (argc <= 2) rmdir(folder.c_str());
    return 0;
}
