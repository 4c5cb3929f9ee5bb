/*
 * Makes, serves and measures sound for the audio tests. Clips are synthesised by ffmpeg in a child
 * process, and SDL's disk driver is pointed at a file, so that what was played can be read back as
 * interleaved stereo floats. The analysis functions then work on one channel of it, measuring
 * level, frequency, tone strength and jumps. LoopbackServer answers HTTP requests from memory with
 * adjustable delays; its accepting thread starts one thread per connection, and they share the
 * route table under a lock and a stop flag.
 */
#include "helpers/audiokit_fixtures.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace audiotest {

TempFolder::TempFolder() {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/quorel-audio-XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy. If it
    // fails, path_ stays empty and the destructor removes nothing.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data())) path_ = buffer.data();
}

TempFolder::~TempFolder() {
    // With an error_code a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

// Blocks until ffmpeg ends; true only for a normal exit with status 0. No shell is involved, so
// arguments need no quoting.
bool run_ffmpeg(const std::vector<std::string>& args, const std::string& log_file) {
    std::vector<std::string> all = {"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers refer to the strings in all, which must not change from here until the spawn.
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (!log_file.empty())
        posix_spawn_file_actions_addopen(&actions, 2, log_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, "ffmpeg", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string make_sine(const std::string& out, double frequency, double seconds, double amplitude, int rate,
                      int channels, const std::vector<std::string>& codec_args,
                      const std::vector<std::string>& extra_args) {
    std::ostringstream expr;
    // The classic locale keeps decimal commas and digit grouping out of the numbers; a comma would
    // end the filter in ffmpeg's syntax.
    expr.imbue(std::locale::classic());
    expr << amplitude << "*sin(2*PI*" << frequency << "*t)";
    std::string one = expr.str();
    std::string all = one;
    // A bar separates the channels' expressions, so two channels get the same tone twice:
    // "0.5*sin(2*PI*440*t)|0.5*sin(2*PI*440*t)".
    for (int c = 1; c < channels; ++c) all += "|" + one;
    std::ostringstream source;
    source.imbue(std::locale::classic());
    source << "aevalsrc=" << all << ":s=" << rate << ":d=" << seconds;
    std::vector<std::string> args = {"-f", "lavfi", "-i", source.str()};
    args.insert(args.end(), codec_args.begin(), codec_args.end());
    args.insert(args.end(), extra_args.begin(), extra_args.end());
    args.push_back(out);
    return run_ffmpeg(args) ? out : "";
}

// SDL reads these variables when it opens its audio, so call this first, and before other threads
// read the environment.
void use_disk_output(const std::string& file, int delay_ms) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", std::to_string(delay_ms).c_str(), 1);
}

std::vector<float> read_output(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Dividing first drops an incomplete last stereo frame: 20 bytes make 2 frames, hence 4
    // floats. A file that cannot be read gives an empty result.
    std::vector<float> frames(bytes.size() / (2 * sizeof(float)) * 2);
    std::memcpy(frames.data(), bytes.data(), frames.size() * sizeof(float));
    return frames;
}

std::vector<float> side(const std::vector<float>& stereo, int channel) {
    std::vector<float> out(stereo.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) out[i] = stereo[i * 2 + channel];
    return out;
}

// Trims exact zeros at both ends and drops inner runs longer than min_gap, keeping shorter ones.
// With min_gap 2, {0,1,0,0,2,0,0,0,3,0} becomes {1,0,0,2,3}.
std::vector<float> without_silence(const std::vector<float>& samples, size_t min_gap) {
    std::vector<float> out;
    size_t i = 0, n = samples.size();
    while (i < n && samples[i] == 0.0f) ++i;
    size_t last = n;
    while (last > i && samples[last - 1] == 0.0f) --last;
    while (i < last) {
        size_t run = 0;
        while (i + run < last && samples[i + run] == 0.0f) ++run;
        if (run > min_gap) {
            i += run;
            continue;
        }
        for (size_t k = 0; k < run; ++k) out.push_back(0.0f);
        i += run;
        if (i < last) out.push_back(samples[i++]);
    }
    return out;
}

double rms(const std::vector<float>& samples, size_t begin, size_t end) {
    double sum = 0;
    for (size_t i = begin; i < end; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return end > begin ? std::sqrt(sum / static_cast<double>(end - begin)) : 0.0;
}

double tone_frequency(const std::vector<float>& samples, size_t begin, size_t end, int rate) {
    double first = -1, last = -1;
    int crossings = 0;
    for (size_t i = begin + 1; i < end; ++i) {
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f) {
            // Places the crossing between the two samples by linear interpolation: -0.25 at index
            // 9 and 0.75 at index 10 give 9.25.
            double at = static_cast<double>(i - 1) + samples[i - 1] / (samples[i - 1] - samples[i]);
            if (first < 0) first = at;
            last = at;
            ++crossings;
        }
    }
    // N upward crossings span N - 1 periods: 11 crossings over 1000 samples at 48000 give 480 Hz.
    // Fewer than two give 0.
    return crossings > 1 ? (crossings - 1) * rate / (last - first) : 0.0;
}

// The Goertzel algorithm: the power at one frequency without a full transform. Dividing by n
// squared removes the dependence on length, so a matching sine of amplitude 0.5 over whole periods
// gives about 0.0625, a quarter of the amplitude squared.
double tone_power(const std::vector<float>& samples, size_t begin, size_t end, double frequency, int rate) {
    double coefficient = 2.0 * std::cos(2.0 * M_PI * frequency / rate);
    double s1 = 0, s2 = 0;
    for (size_t i = begin; i < end; ++i) {
        double s0 = samples[i] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    double n = static_cast<double>(end - begin);
    return n > 0 ? power / (n * n) : 0.0;
}

float largest_step(const std::vector<float>& samples) {
    float largest = 0.0f;
    for (size_t i = 1; i < samples.size(); ++i) largest = std::max(largest, std::fabs(samples[i] - samples[i - 1]));
    return largest;
}

// Tests done before the deadline, so even a timeout of 0 checks once.
bool wait_until(const std::function<bool()>& done, int timeout_ms, const std::function<void()>& poll) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        if (poll) poll();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

LoopbackServer::LoopbackServer() {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still zero here, so the system picks a free one, which getsockname then reports.
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener_, 16) != 0)
        return;
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { accept_loop(); });
}

LoopbackServer::~LoopbackServer() {
    stop_ = true;
    // The acceptor must end first, because it adds to handlers_; the listener is closed once no
    // thread can poll it.
    if (acceptor_.joinable()) acceptor_.join();
    for (std::thread& handler : handlers_) handler.join();
    close(listener_);
}

void LoopbackServer::add(const std::string& path, Route route) {
    std::lock_guard<std::mutex> hold(lock_);
    routes_[path] = std::move(route);
}

std::string LoopbackServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackServer::accept_loop() {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!stop_ && std::chrono::steady_clock::now() < deadline) {
        pollfd ready{listener_, POLLIN, 0};
        if (poll(&ready, 1, 20) <= 0) continue;
        int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        // Finished handlers stay in the list until destruction, so this limits connections over
        // the server's lifetime, not those open at once.
        if (handlers_.size() >= 64) {
            close(client);
            continue;
        }
        handlers_.emplace_back([this, client] { serve(client); });
    }
}

// Sleeps in small steps so that stopping the server is never held up; false once it is stopping.
bool LoopbackServer::pause(int ms) {
    // Rounds up to whole steps: 25 ms sleeps three times 10 ms.
    for (int waited = 0; waited < ms && !stop_; waited += 10) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !stop_;
}

namespace {

bool send_all(int client, const char* data, size_t size) {
    while (size > 0) {
        // send may take only part of the data, hence the loop; MSG_NOSIGNAL turns a closed
        // connection into an error instead of a SIGPIPE that would end the tests.
        ssize_t n = send(client, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

void LoopbackServer::serve(int client) {
    std::string request;
    char buffer[1024];
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (request.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < deadline && !stop_) {
        pollfd ready{client, POLLIN, 0};
        if (poll(&ready, 1, 20) <= 0) continue;
        ssize_t n = recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
    }
    size_t space = request.find(' ');
    // For "GET /a.ogg HTTP/1.0" the spaces are at 3 and 10, giving the 6 characters "/a.ogg". A
    // query string stays part of the path and must match the route too.
    std::string path = space == std::string::npos ? "" : request.substr(space + 1, request.find(' ', space + 1) - space - 1);
    Route route;
    {
        // The route is copied, so the lock is not held during the delays and sends below.
        std::lock_guard<std::mutex> hold(lock_);
        auto it = routes_.find(path);
        if (it != routes_.end())
            route = it->second;
        else
            route.status = "404 Not Found";
    }
    if (pause(route.answer_delay_ms)) {
        // route.headers is joined in as it stands, so each header in it must end with its own line
        // break.
        std::string head = "HTTP/1.0 " + route.status + "\r\n" + route.headers + "Connection: close\r\n\r\n";
        bool ok = send_all(client, head.data(), head.size());
        // A body of 1000 bytes with pause_after 400 goes out as 400, a pause, then 600; a
        // pause_after of 1000 or more sends it without a pause.
        size_t first = std::min(route.pause_after, route.body.size());
        ok = ok && send_all(client, route.body.data(), first);
        if (ok && first < route.body.size() && pause(route.pause_ms))
            send_all(client, route.body.data() + first, route.body.size() - first);
    }
    shutdown(client, SHUT_RDWR);
    close(client);
}

}  // namespace audiotest
