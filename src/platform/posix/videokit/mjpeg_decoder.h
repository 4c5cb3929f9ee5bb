// The pictures of a camera that delivers MJPEG: each frame is one JPEG picture, decoded with FFmpeg's
// MJPEG decoder (which supplies the standard Huffman tables camera frames usually leave out).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace videokit {

class MjpegDecoder {
public:
    MjpegDecoder() = default;
    ~MjpegDecoder();
    MjpegDecoder(const MjpegDecoder&) = delete;
    MjpegDecoder& operator=(const MjpegDecoder&) = delete;

    // The picture held in one frame's bytes, valid until the next call; null when the bytes are no
    // picture FFmpeg can read (a damaged frame is skipped, the next one may be whole again).
    const AVFrame* decode(const uint8_t* data, size_t length);

private:
    bool open();

    AVCodecContext* codec_ = nullptr;
    AVFrame* picture_ = nullptr;
    AVPacket* packet_ = nullptr;
    std::vector<uint8_t> padded_;  // the frame's bytes followed by the padding FFmpeg reads past the end
    bool unavailable_ = false;     // FFmpeg has no MJPEG decoder
};

}  // namespace videokit
