// Decode-and-discard speed of the audio kit: a 60 s MP3 and a 60 s FLAC (pink noise with a tone,
// stereo, 44.1 kHz), made by the ffmpeg tool at run time, decoded to float PCM through the kit's
// decoder and thrown away. Prints the speed as a multiple of real time (best of three runs).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/posix/audiokit/audiokit.h"

// The test fixtures make the files (ffmpeg without a shell, a private temporary folder).
#include "helpers/audiokit_fixtures.h"

using namespace audiokit;

namespace {

constexpr double kSeconds = 60.0;

bool make_noise(const std::string& out, const std::vector<std::string>& codec) {
    std::vector<std::string> args = {"-f", "lavfi", "-i", "anoisesrc=d=60:c=pink:r=44100:a=0.3",
                                     "-f", "lavfi", "-i", "sine=f=440:r=44100:d=60",
                                     "-filter_complex", "[0][1]amix=inputs=2,aformat=channel_layouts=stereo"};
    args.insert(args.end(), codec.begin(), codec.end());
    args.push_back(out);
    return audiotest::run_ffmpeg(args);
}

// Seconds of wall time to decode the whole file; audio seconds decoded through *decoded.
double decode_once(System* system, const std::string& file, double* decoded) {
    auto started = std::chrono::steady_clock::now();
    Sound* sound = nullptr;
    if (system->create_sound(file.c_str(), MODE_OPEN_ONLY, nullptr, &sound) != OK) return -1;
    int channels = 0;
    float rate = 0;
    sound->get_format(nullptr, nullptr, &channels, nullptr);
    sound->get_defaults(&rate, nullptr, nullptr, nullptr);
    int decoded_channels = channels == 1 ? 1 : 2;
    std::vector<float> buffer(64 * 1024);
    unsigned read = 0;
    uint64_t frames = 0;
    while (sound->read_data(buffer.data(), static_cast<unsigned>(buffer.size() * sizeof(float)), &read) == OK && read > 0)
        frames += read / (decoded_channels * sizeof(float));
    sound->release();
    double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    *decoded = rate > 0 ? static_cast<double>(frames) / rate : 0;
    return elapsed;
}

}  // namespace

int main() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    audiotest::TempFolder folder;
    struct Case {
        const char* name;
        std::string file;
        std::vector<std::string> codec;
    } cases[] = {
        {"MP3 128 kbit/s", folder.file("bench.mp3"), {"-c:a", "libmp3lame", "-b:a", "128k"}},
        {"FLAC", folder.file("bench.flac"), {"-c:a", "flac"}},
    };
    for (Case& c : cases) {
        if (!make_noise(c.file, c.codec)) {
            fprintf(stderr, "ffmpeg could not make %s\n", c.file.c_str());
            return 1;
        }
    }
    System* system = nullptr;
    if (System::create(&system) != OK || system->init(4, INIT_NORMAL) != OK) {
        fprintf(stderr, "the audio kit could not start\n");
        return 1;
    }
    for (Case& c : cases) {
        double best = -1, decoded = 0;
        for (int run = 0; run < 3; ++run) {
            double elapsed = decode_once(system, c.file, &decoded);
            if (elapsed > 0 && (best < 0 || elapsed < best)) best = elapsed;
        }
        if (best <= 0) {
            printf("%-16s decoding failed\n", c.name);
            continue;
        }
        printf("%-16s %.1f s of audio in %.3f s: %.0fx real time\n", c.name, decoded, best, decoded / best);
        if (decoded < kSeconds - 0.5) printf("%-16s warning: only %.1f of %.0f s decoded\n", c.name, decoded, kSeconds);
    }
    system->release();
    return 0;
}
