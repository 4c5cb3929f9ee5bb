// Reading back what an image source captured.
#pragma once

#include <cstddef>
#include <cstdint>

#include "objects/images/image_source_object.h"

// The RGB (0xRRGGBB) of the pixel at (x, y) of the picture shot holds, y counted from the top row
// (the picture's rows are stored bottom-up). The picture must hold (x, y).
inline uint32_t captured_rgb(const image_source* shot, int x, int y) {
    const ImageData* picture = shot->base.IMAGE_OUT;
    const uint8_t* p = picture->pixels + (static_cast<size_t>(picture->height - 1 - y) * static_cast<size_t>(picture->width) +
                                          static_cast<size_t>(x)) * 4;
    return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
}
