// Fuzz target: arbitrary bytes as a movie file, opened by the video kit's decoder in both pixel
// layouts and played to its end with a hand-stepped clock. Nothing may crash, hang or read outside
// a buffer; every frame handed out must have exactly the bytes of its size and layout.
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "platform/posix/videokit/video_decoder.h"

namespace {

// The bytes as a file (the decoder reads files by name); the same path for every input.
std::string write_input(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/quorel_video_fuzz_" + std::to_string(getpid()) + ".mp4";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) abort();
    if (size && std::fwrite(data, 1, size, file) != size) abort();
    std::fclose(file);
    return path;
}

void play_through(const std::string& path, videokit::PixelLayout layout) {
    auto now = std::make_shared<int64_t>(0);
    videokit::VideoDecoder::Options options;
    options.layout = layout;
    options.clock = [now] { return *now; };
    std::string error;
    auto decoder = videokit::VideoDecoder::open(path, options, &error);
    if (!decoder) return;
    const auto& info = decoder->info();
    if (info.width <= 0 || info.height <= 0 || info.width > 16384 || info.height > 16384) abort();
    decoder->play();
    videokit::VideoFrame frame;
    for (int step = 0; step < 60; ++step) {
        *now += 50;
        for (int tries = 0; tries < 4; ++tries) {
            if (decoder->take_frame(&frame) &&
                frame.pixels.size() != static_cast<size_t>(frame.width) * frame.height *
                                               videokit::layout_bytes_per_pixel(layout))
                abort();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        if (decoder->take_end()) break;
    }
    decoder->seek(0);
    decoder->take_frame(&frame);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = write_input(data, size);
    play_through(path, videokit::PixelLayout::RgbaTopDown);
    play_through(path, videokit::PixelLayout::BgrBottomUp);
    return 0;
}
