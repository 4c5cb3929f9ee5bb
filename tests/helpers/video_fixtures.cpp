// The movie fixtures: ffmpeg's lavfi colour sources stacked and concatenated, with a sine for sound.
#include "helpers/video_fixtures.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "helpers/audiokit_fixtures.h"

namespace videotest {

namespace {

audiotest::TempFolder& folder() {
    static audiotest::TempFolder made;  // removed at the end of the process
    return made;
}

// One second of the picture: green above, `below` under it.
std::string second_of(const std::string& below) {
    // The box covers rows 0 to 23 of 48, leaving `below` in rows 24 to 47. One second at 10 frames
    // a second gives ten frames.
    return "color=c=" + below + ":s=64x48:r=10:d=1,drawbox=x=0:y=0:w=64:h=24:color=green:t=fill";
}

// These are output options: ffmpeg applies options to the file named after them, so they must come
// after the inputs and before the output path.
std::vector<std::string> codecs(Movie movie, bool with_sound) {
    std::vector<std::string> args;
    switch (movie) {
        case Movie::Avi: args = {"-c:v", "mpeg4", "-q:v", "2"}; break;
        case Movie::Wmv: args = {"-c:v", "wmv2", "-q:v", "2"}; break;
        case Movie::Mov: args = {"-c:v", "mpeg4", "-q:v", "2"}; break;
        case Movie::Mp4: args = {"-c:v", "libx264", "-preset", "ultrafast", "-qp", "10"}; break;
    }
    args.insert(args.end(), {"-pix_fmt", "yuv420p"});
    if (with_sound) {
        const char* audio = movie == Movie::Avi ? "pcm_s16le" : movie == Movie::Wmv ? "wmav2" : "aac";
        args.insert(args.end(), {"-c:a", audio});
    }
    return args;
}

}  // namespace

// Also selects the container, since movie_path passes no output format and ffmpeg then goes by the
// file name.
const char* extension(Movie movie) {
    switch (movie) {
        case Movie::Avi: return ".avi";
        case Movie::Wmv: return ".wmv";
        case Movie::Mov: return ".mov";
        case Movie::Mp4: return ".mp4";
    }
    return "";
}

std::string movie_path(Movie movie, bool with_sound) {
    static std::mutex mutex;
    static std::map<std::pair<int, bool>, std::string> made;
    // Held while ffmpeg runs, so simultaneous callers wait for one build instead of writing the
    // same file twice.
    std::lock_guard<std::mutex> lock(mutex);
    auto key = std::make_pair(static_cast<int>(movie), with_sound);
    auto found = made.find(key);
    if (found != made.end()) return found->second;
    const std::string out = folder().file(std::string("movie") + (with_sound ? "_sound" : "") + extension(movie));
    std::vector<std::string> args = {"-f", "lavfi", "-i", second_of("red"), "-f", "lavfi", "-i", second_of("blue")};
    if (with_sound) args.insert(args.end(), {"-f", "lavfi", "-i", "sine=frequency=440:duration=2"});
    args.insert(args.end(), {"-filter_complex", "[0:v][1:v]concat=n=2:v=1:a=0[v]", "-map", "[v]"});
    // Inputs are numbered in the order given: 0 is the red second, 1 the blue one and 2 the sine,
    // which lasts 2 s to span both.
    if (with_sound) args.insert(args.end(), {"-map", "2:a"});
    for (const std::string& a : codecs(movie, with_sound)) args.push_back(a);
    args.push_back(out);
    std::string result = audiotest::run_ffmpeg(args) ? out : "";
    // A failure is remembered too: later calls for the same key get "" without running ffmpeg
    // again.
    made[key] = result;
    return result;
}

std::string full_hd_path(int seconds) {
    const std::string out = folder().file("full_hd_" + std::to_string(seconds) + ".mp4");
    // At 30 frames a second, 5 seconds give 150 frames, without a sound track.
    const std::string source = "testsrc2=s=1920x1080:r=30:d=" + std::to_string(seconds);
    return audiotest::run_ffmpeg({"-f", "lavfi", "-i", source, "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt",
                                  "yuv420p", out})
                   ? out
                   : "";
}

// Rows must be tightly packed, without padding, and (x, y) must lie inside the picture, as nothing
// is checked. In a 64 × 48 BGR picture (0, 0) is in the last stored row, at byte 47 * 64 * 3 =
// 9024.
Rgb pixel_at(const uint8_t* pixels, int32_t width, int32_t height, int32_t x, int32_t y, bool bgr_bottom_up) {
    if (bgr_bottom_up) {
        const uint8_t* p = pixels + (static_cast<size_t>(height - 1 - y) * width + x) * 3;
        return {p[2], p[1], p[0]};
    }
    const uint8_t* p = pixels + (static_cast<size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2]};
}

bool near(const Rgb& colour, const std::string& name) {
    // Any name other than "red" or "green" is taken as blue. Green is 128, as in ffmpeg's colour
    // of that name. The margin of 60 absorbs lossy coding yet lets no colour match two names: red
    // needs r of at least 195, the others at most 60.
    Rgb want = name == "red" ? Rgb{255, 0, 0} : name == "green" ? Rgb{0, 128, 0} : Rgb{0, 0, 255};
    return std::abs(colour.r - want.r) <= 60 && std::abs(colour.g - want.g) <= 60 && std::abs(colour.b - want.b) <= 60;
}

}  // namespace videotest
