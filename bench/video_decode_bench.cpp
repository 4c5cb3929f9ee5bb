// Decode-and-upload speed of the movie back end: a 1920 × 1080 H.264 movie (ffmpeg's testsrc2,
// 30 fps, 10 s, made by the ffmpeg tool at run time) played as fast as frames arrive: each frame is
// decoded and converted on the decoder thread, handed over, and filled into a texture region of the
// texture manager (null renderer: the fill copies nothing to a device). Printed beside the ffmpeg
// tool's own decode of the same file to nothing (`ffmpeg -benchmark -i file -f null -`), in frames per
// second, best of three runs each.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "renderers/null_renderer.h"
#include "renderers/renderer.h"
#include "renderers/texture_manager.h"
#include "support/video/media_movie.h"

// The test fixtures make the files (ffmpeg without a shell, a private temporary folder).
#include "helpers/audiokit_fixtures.h"

namespace {

constexpr int kSeconds = 10;
constexpr int kFrames = kSeconds * 30;

// The null renderer, made where its constructor can be reached.
struct BenchNullRenderer : NullRenderer {
    BenchNullRenderer() : NullRenderer(nullptr, 64, 64) {}
};

const void* region_pixels(void* data) {
    return static_cast<MediaMovie*>(data)->pixels;
}

// Frames per second through the back end: decode, hand-over, region fill. -1 when it cannot open.
double run_backend(const std::string& file, TextureManager& manager) {
    auto now = std::make_shared<int64_t>(0);
    std::string reason;
    std::unique_ptr<MediaMovie> movie(MediaMovie::open(std::u16string(file.begin(), file.end()),
                                                       videokit::PixelLayout::RgbaTopDown, &reason, false,
                                                       [now] { return *now; }));
    if (!movie) {
        std::fprintf(stderr, "cannot open %s: %s\n", file.c_str(), reason.c_str());
        return -1;
    }
    TextureRegion* region = manager.allocate_region(movie->kind, kRegionFlipV, movie->width, movie->height,
                                                    region_pixels, movie.get());
    const auto started = std::chrono::steady_clock::now();
    movie->play();
    uint32_t uploaded = 0;
    int frames = 0;
    while (frames < kFrames) {
        movie->update();
        if (movie->frame_stamp > uploaded) {
            uploaded = movie->frame_stamp;
            region->needs_fill = true;
            manager.prepare_region(region);
            ++frames;
            *now += 34;  // a little more than one frame: the next one is due
        }
        if (movie->state == 2) break;  // the end
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    manager.free_region(region);
    return frames / elapsed;
}

// Frames per second of `ffmpeg -benchmark -i file -f null -`, from its real time line; -1 on failure.
double run_ffmpeg_null(const std::string& file, const std::string& log) {
    if (!audiotest::run_ffmpeg({"-loglevel", "info", "-benchmark", "-i", file, "-f", "null", "-"}, log)) return -1;
    std::ifstream in(log);
    std::string word;
    while (in >> word)
        if (word.rfind("rtime=", 0) == 0) {
            const double seconds = std::atof(word.c_str() + 6);
            return seconds > 0 ? kFrames / seconds : -1;
        }
    return -1;
}

}  // namespace

int main() {
    audiotest::TempFolder folder;
    const std::string file = folder.file("full_hd.mp4");
    const std::string source = "testsrc2=s=1920x1080:r=30:d=" + std::to_string(kSeconds);
    if (!audiotest::run_ffmpeg({"-f", "lavfi", "-i", source, "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt",
                                "yuv420p", file})) {
        std::fprintf(stderr, "ffmpeg could not make the movie\n");
        return 1;
    }
    BenchNullRenderer renderer;
    set_active_renderer(&renderer);
    TextureManager manager(&renderer);

    double ours = 0, theirs = 0;
    for (int run = 0; run < 3; ++run) {
        ours = std::max(ours, run_backend(file, manager));
        theirs = std::max(theirs, run_ffmpeg_null(file, folder.file("ffmpeg.log")));
    }
    set_active_renderer(nullptr);
    std::printf("1080p H.264, %d frames (best of 3)\n", kFrames);
    std::printf("  movie back end, decode + RGBA + hand-over + region fill: %8.1f frames/s\n", ours);
    std::printf("  ffmpeg -benchmark -f null (decode only):                 %8.1f frames/s\n", theirs);
    return ours > 0 && theirs > 0 ? 0 : 1;
}
