// Quarter turns by index arithmetic in storage coordinates (row r is display row height - 1 - r):
// clockwise, source (x, r) goes to (r, width - 1 - x); counter-clockwise to (height - 1 - r, x).
#include "support/images/image_geometry.h"

#include <cassert>
#include <cstddef>
#include <cstring>

void quarter_turn(const uint8_t* src, int32_t width, int32_t height, int32_t pixel_size, bool clockwise, uint8_t* dst) {
    assert(src && dst && width >= 0 && height >= 0 && pixel_size > 0);
    const size_t size = static_cast<size_t>(pixel_size);
    const size_t new_width = static_cast<size_t>(height);
    for (int32_t r = 0; r < height; ++r) {
        const uint8_t* row = src + static_cast<size_t>(r) * static_cast<size_t>(width) * size;
        for (int32_t x = 0; x < width; ++x) {
            size_t column = clockwise ? static_cast<size_t>(r) : static_cast<size_t>(height - 1 - r);
            size_t new_row = clockwise ? static_cast<size_t>(width - 1 - x) : static_cast<size_t>(x);
            std::memcpy(dst + (new_row * new_width + column) * size, row + static_cast<size_t>(x) * size, size);
        }
    }
}
