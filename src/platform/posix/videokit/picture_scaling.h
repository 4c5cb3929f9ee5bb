// Turning a picture in any FFmpeg pixel format into a frame of the kit's layouts, with swscale.
#pragma once

#include <cstdint>

#include "platform/posix/videokit/video_decoder.h"

extern "C" {
#include <libavutil/pixfmt.h>
}

struct SwsContext;

namespace videokit {

// Converts the w x h picture (its planes and their strides, in source format) into frame, whose buffer
// is reused when large enough; *scaler is the caller's cached context (freed with sws_freeContext).
// False when the picture cannot be converted (unknown format, a side out of range).
bool scale_picture(SwsContext** scaler, const uint8_t* const planes[], const int strides[], int w, int h,
                   AVPixelFormat source, PixelLayout layout, VideoFrame* frame);

}  // namespace videokit
