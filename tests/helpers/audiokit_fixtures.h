// Fixtures of the audio tests: a private temporary folder, sound files made by the ffmpeg tool at
// test time, SDL's disk output and the measures taken on what it wrote.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace audiotest {

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it at the end of its scope.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Runs the ffmpeg tool with these arguments (no shell, quiet, overwriting); true when it succeeded.
// With a log file its standard error goes there (arguments may raise the log level again).
bool run_ffmpeg(const std::vector<std::string>& args, const std::string& log_file = "");

// Makes out with ffmpeg: a sine of frequency Hz lasting seconds at amplitude (0..1), sample rate and
// channel count as given, encoded with codec_args (e.g. {"-c:a", "pcm_s16le"}), followed by
// extra_args (metadata and the like). Returns out, or "" when ffmpeg failed.
std::string make_sine(const std::string& out, double frequency, double seconds, double amplitude, int rate,
                      int channels, const std::vector<std::string>& codec_args,
                      const std::vector<std::string>& extra_args = {});

// Points SDL at its disk driver, writing to file, sleeping delay_ms per device buffer (a small delay
// runs output faster than real time). Call before the audio system starts.
void use_disk_output(const std::string& file, int delay_ms);

// The stereo float frames SDL's disk driver wrote (interleaved L, R).
std::vector<float> read_output(const std::string& file);

// One side (0 left, 1 right) of interleaved stereo frames.
std::vector<float> side(const std::vector<float>& stereo, int channel);
// The samples with every run of more than min_gap exact zeros removed (silence between sounds),
// from the first non-zero sample to the last.
std::vector<float> without_silence(const std::vector<float>& samples, size_t min_gap);
// Root mean square of samples[begin, end).
double rms(const std::vector<float>& samples, size_t begin, size_t end);
// Frequency of a pure tone from its rising zero crossings over samples[begin, end).
double tone_frequency(const std::vector<float>& samples, size_t begin, size_t end, int rate);
// Power of one frequency over samples[begin, end) (Goertzel), normalised by the sample count.
double tone_power(const std::vector<float>& samples, size_t begin, size_t end, double frequency, int rate);
// Largest difference between neighbouring samples.
float largest_step(const std::vector<float>& samples);

// Calls poll every 2 ms until done returns true or timeout_ms passed; returns done's last answer.
bool wait_until(const std::function<bool()>& done, int timeout_ms, const std::function<void()>& poll = {});

// A minimal HTTP/1.0 server on 127.0.0.1 for the stream tests: one thread per connection, at most 64
// connections, answering the routes added to it (404 otherwise); it stops by itself after a minute
// even if nobody stops it.
class LoopbackServer {
public:
    struct Route {
        std::string status = "200 OK";
        std::string headers;                     // complete header lines, each ending in CR LF
        std::string body;
        size_t pause_after = std::string::npos;  // bytes of body sent before the pause
        int pause_ms = 0;
        int answer_delay_ms = 0;                 // silence before the status line
    };

    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    void add(const std::string& path, Route route);
    int port() const { return port_; }  // 0 when the server could not start
    std::string url(const std::string& path) const;

private:
    void accept_loop();
    bool pause(int ms);
    void serve(int client);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread acceptor_;
    std::vector<std::thread> handlers_;  // touched by the acceptor only, joined after it ended
    std::mutex lock_;
    std::map<std::string, Route> routes_;
};

}  // namespace audiotest
