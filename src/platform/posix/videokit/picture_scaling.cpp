/*
 * Converts a picture to packed BGR or RGBA of the same size. The scaler context is kept between
 * calls and replaced when the size or a format changes. The frame's width and height are set only
 * after a full conversion, though its pixel buffer may have been resized by then.
 */
#include "platform/posix/videokit/picture_scaling.h"

extern "C" {
#include <libswscale/swscale.h>
}

namespace videokit {

namespace {
// At this limit an RGBA row takes 65536 bytes and the whole picture 1 GiB, so the int strides
// cannot overflow.
constexpr int kMaxSide = 16384;
}

bool scale_picture(SwsContext** scaler, const uint8_t* const planes[], const int strides[], int w, int h,
                   AVPixelFormat source, PixelLayout layout, VideoFrame* frame) {
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || source == AV_PIX_FMT_NONE) return false;
    const AVPixelFormat target = layout == PixelLayout::BgrBottomUp ? AV_PIX_FMT_BGR24 : AV_PIX_FMT_RGBA;
    *scaler = sws_getCachedContext(*scaler, w, h, source, w, h, target, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!*scaler) return false;
    const size_t stride = static_cast<size_t>(w) * layout_bytes_per_pixel(layout);
    frame->pixels.resize(stride * h);
    uint8_t* out[4] = {frame->pixels.data(), nullptr, nullptr, nullptr};
    int out_strides[4] = {static_cast<int>(stride), 0, 0, 0};
    // For a 4x3 picture the stride is 12: output starts at byte 24 and moves back 12 bytes per
    // row.
    if (layout == PixelLayout::BgrBottomUp) {  // write the top row last
        out[0] = frame->pixels.data() + stride * (h - 1);
        out_strides[0] = -static_cast<int>(stride);
    }
    if (sws_scale(*scaler, planes, strides, 0, h, out, out_strides) != h) return false;
    frame->width = w;
    frame->height = h;
    return true;
}

}  // namespace videokit
