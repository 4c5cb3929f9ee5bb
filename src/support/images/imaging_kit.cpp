// The imaging kit over OpenCV's imgproc: resampling, borders, mirroring and rotation go to OpenCV;
// fills, copies and channel reorders, which OpenCV has no exact single call for, are plain loops.
// Every OpenCV call is wrapped so that its exceptions become a logged line and false.
#include "support/images/imaging_kit.h"

#include <cassert>
#include <cstring>
#include <exception>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "support/core/error_log.h"

namespace {

// Logs a failed primitive in the kit's form: name, status text, source file and line.
bool kit_failure(const char* name, const char* status, int line) {
    // The line is a parameter because __LINE__ here would name this helper instead of the
    // primitive that failed. The constant false result lets callers log and leave in one return
    // statement.
    log_printf(LOG_ERROR, "%s:%s@%s:%d\n", name, status, __FILE__, line);
    return false;
}

// The OpenCV matrix type of 8-bit pixels of the size (1, 3, 4), or -1.
int mat_type(int pixel_size) {
    // The callers decide what -1 means: crop, resize and mirror test for it and return true
    // without touching the destination.
    switch (pixel_size) {
        case 1: return CV_8UC1;
        case 3: return CV_8UC3;
        case 4: return CV_8UC4;
        default: return -1;
    }
}

// A matrix header over a caller's rectangle (no copy).
cv::Mat over(const uint8_t* data, int width, int height, int step, int type) {
    // cv::Mat takes the row count before the column count and has no constructor for const data,
    // hence the cast; matrices made over a source must only be read. The header does not own the
    // bytes, so the caller's array has to outlive it.
    return cv::Mat(height, width, type, const_cast<uint8_t*>(data), static_cast<size_t>(step));
}

// The OpenCV interpolation flag for a kit code, or -1 for an unknown code.
int cv_interpolation(int code) {
    // Kit codes and OpenCV flags are numbered differently, so a code must not be passed on
    // directly. INTER_NEAREST is 0, which is why callers test for flag < 0 and not for zero.
    switch (code) {
        case KIT_NEAREST: return cv::INTER_NEAREST;
        case KIT_LINEAR: return cv::INTER_LINEAR;
        case KIT_CUBIC: return cv::INTER_CUBIC;
        case KIT_SUPER: return cv::INTER_AREA;
        case KIT_LANCZOS: return cv::INTER_LANCZOS4;
        default: return -1;
    }
}

// Fills every pixel of the rectangle with the pixel_size bytes of value.
void fill_pixels(const uint8_t* value, int pixel_size, uint8_t* dst, int step, int width, int height) {
    for (int y = 0; y < height; ++y) {
        // The offset is computed as ptrdiff_t, so step times row is not limited to the range of
        // int. Bytes between the end of a row and the next step are left alone.
        uint8_t* row = dst + static_cast<ptrdiff_t>(step) * y;
        for (int x = 0; x < width; ++x) std::memcpy(row + x * pixel_size, value, static_cast<size_t>(pixel_size));
    }
}

// Copies the source into the destination at (left, top) and fills the border with the OpenCV border
// mode (replicated edges or a constant value).
bool place_with_border(const char* name, int line, const uint8_t* src, int src_step, int src_width, int src_height,
                       uint8_t* dst, int dst_step, int dst_width, int dst_height, int top, int left, int pixel_size,
                       int mode, uint8_t value) {
    // The far borders are what remains after the source and the near borders: a destination 10
    // rows high with a 6-row source at top 1 leaves bottom = 3. A negative result means the source
    // does not fit at that position.
    int bottom = dst_height - src_height - top;
    int right = dst_width - src_width - left;
    if (top < 0 || left < 0 || bottom < 0 || right < 0) return kit_failure(name, "Size error", line);
    try {
        cv::Mat source = over(src, src_width, src_height, src_step, mat_type(pixel_size));
        cv::Mat target = over(dst, dst_width, dst_height, dst_step, mat_type(pixel_size));
        // OpenCV reallocates an output matrix whose size or type does not match. Here source plus
        // borders equals the target exactly, so the result lands in the caller's array. The scalar
        // matters only for BORDER_CONSTANT.
        cv::copyMakeBorder(source, target, top, bottom, left, right, mode, cv::Scalar::all(value));
        assert(target.data == dst);  // written in place, not reallocated
    } catch (const std::exception& e) {
        return kit_failure(name, e.what(), line);
    }
    return true;
}

}  // namespace

bool set_1Channel(uint8_t value, uint8_t* dst, int step, int width, int height) {
    fill_pixels(&value, 1, dst, step, width, height);
    return true;
}

bool set_3Channels(const uint8_t values[3], uint8_t* dst, int step, int width, int height) {
    fill_pixels(values, 3, dst, step, width, height);
    return true;
}

bool set_4Channels(const uint8_t values[4], uint8_t* dst, int step, int width, int height) {
    fill_pixels(values, 4, dst, step, width, height);
    return true;
}

// For pixel size 1 only values[0] is read; for size 3 the fourth value is ignored.
bool set_channels(const uint8_t values[4], uint8_t* dst, int step, int width, int height, int pixel_size) {
    switch (pixel_size) {
        case 1: return set_1Channel(values[0], dst, step, width, height);
        case 3: return set_3Channels(values, dst, step, width, height);
        case 4: return set_4Channels(values, dst, step, width, height);
        default: return true;
    }
}

bool copy_1ChannelInto4Channel(const uint8_t* src, int src_step, uint8_t* dst, int dst_step, int width, int height) {
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = src + static_cast<ptrdiff_t>(src_step) * y;
        uint8_t* out = dst + static_cast<ptrdiff_t>(dst_step) * y;
        // Only every fourth byte is written. With dst offset by 3, source pixel 2 goes to byte 11
        // of the destination row, the last byte of its pixel.
        for (int x = 0; x < width; ++x) out[4 * x] = in[x];
    }
    return true;
}

bool copy_4Channel(const uint8_t* src, int src_step, uint8_t* dst, int dst_step, int width, int height) {
    for (int y = 0; y < height; ++y) {
        // memmove allows a row to overlap its own destination. That covers one row at a time, not
        // overlap between different rows of the two rectangles.
        std::memmove(dst + static_cast<ptrdiff_t>(dst_step) * y, src + static_cast<ptrdiff_t>(src_step) * y,
                     static_cast<size_t>(width) * 4);
    }
    return true;
}

bool greyscaleToRGB(const uint8_t* src, int width, int height, int src_step, uint8_t* dst, int dst_step) {
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = src + static_cast<ptrdiff_t>(src_step) * y;
        uint8_t* out = dst + static_cast<ptrdiff_t>(dst_step) * y;
        for (int x = 0; x < width; ++x) out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = in[x];
    }
    return true;
}

bool crop(const uint8_t* src, int src_step, int src_width, int src_height, int pixel_size, int x, int y,
          uint8_t* dst, int dst_step, int width, int height) {
    (void)src_width;
    if (mat_type(pixel_size) < 0) return true;
    // Display y counts from the top while rows are stored bottom first. With src_height 100, y 10
    // and height 20 the copy starts at stored row 70 and ends at row 89, which are display rows 29
    // up to 10. The copy keeps the bottom-first order.
    const uint8_t* start = src + static_cast<ptrdiff_t>(pixel_size) * x +
                           static_cast<ptrdiff_t>(src_step) * (src_height - y - height);
    for (int row = 0; row < height; ++row) {
        std::memcpy(dst + static_cast<ptrdiff_t>(dst_step) * row, start + static_cast<ptrdiff_t>(src_step) * row,
                    static_cast<size_t>(width) * static_cast<size_t>(pixel_size));
    }
    return true;
}

bool swapChannels_4Channel(uint8_t* data, int step, int width, int height, const int order[4]) {
    // The whole order is checked before the first write, so a bad entry leaves the pixels
    // unchanged.
    for (int k = 0; k < 4; ++k) {
        if (order[k] < 0 || order[k] > 3) return kit_failure("swapChannels_4Channel", "Channel order error", __LINE__);
    }
    for (int y = 0; y < height; ++y) {
        uint8_t* row = data + static_cast<ptrdiff_t>(step) * y;
        for (int x = 0; x < width; ++x) {
            uint8_t* p = row + 4 * x;
            // The pixel is saved first because it is rewritten in place: with order {2, 1, 0, 3},
            // byte 2 needs the old byte 0 after that byte has been replaced. It also lets an entry
            // occur more than once.
            uint8_t old[4] = {p[0], p[1], p[2], p[3]};
            for (int k = 0; k < 4; ++k) p[k] = old[order[k]];
        }
    }
    return true;
}

bool swapChannels_3ChannelTo4Channel(const uint8_t* src, int src_step, int width, int height, const int order[4],
                                     uint8_t fill, uint8_t* dst, int dst_step) {
    for (int k = 0; k < 4; ++k) {
        if (order[k] < 0 || order[k] > 3) {
            return kit_failure("swapChannels_3ChannelTo4Channel", "Channel order error", __LINE__);
        }
    }
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = src + static_cast<ptrdiff_t>(src_step) * y;
        uint8_t* out = dst + static_cast<ptrdiff_t>(dst_step) * y;
        for (int x = 0; x < width; ++x) {
            // Entry 3 must be tested before indexing, since a source pixel has only bytes 0 to 2.
            // With order {2, 1, 0, 3} and fill 255, the pixel (10, 20, 30) becomes (30, 20, 10,
            // 255).
            for (int k = 0; k < 4; ++k) out[4 * x + k] = order[k] == 3 ? fill : in[3 * x + order[k]];
        }
    }
    return true;
}

bool extendBorder_3Channel(const uint8_t* src, int src_step, int src_width, int src_height, uint8_t* dst,
                           int dst_step, int dst_width, int dst_height, int top, int left) {
    // __LINE__ is taken here so that the log points at this primitive and not at the shared
    // helper. The final 0 has no effect with replicated edges.
    return place_with_border("extendBorder_3Channel", __LINE__, src, src_step, src_width, src_height, dst, dst_step,
                             dst_width, dst_height, top, left, 3, cv::BORDER_REPLICATE, 0);
}

bool extendBorder_4Channel(const uint8_t* src, int src_step, int src_width, int src_height, uint8_t* dst,
                           int dst_step, int dst_width, int dst_height, int top, int left) {
    return place_with_border("extendBorder_4Channel", __LINE__, src, src_step, src_width, src_height, dst, dst_step,
                             dst_width, dst_height, top, left, 4, cv::BORDER_REPLICATE, 0);
}

bool addBorder_1Channel(const uint8_t* src, int src_step, int src_width, int src_height, uint8_t* dst,
                        int dst_step, int dst_width, int dst_height, int top, int left, uint8_t value) {
    return place_with_border("addBorder_1Channel", __LINE__, src, src_step, src_width, src_height, dst, dst_step,
                             dst_width, dst_height, top, left, 1, cv::BORDER_CONSTANT, value);
}

bool resize(const uint8_t* src, int src_width, int src_height, int src_step, int pixel_size, uint8_t* dst,
            int dst_width, int dst_height, int dst_step, int interpolation) {
    int type = mat_type(pixel_size);
    // The pixel size is tested first, so an unsupported size returns true even with an unknown
    // interpolation code.
    if (type < 0) return true;
    int flag = cv_interpolation(interpolation);
    if (flag < 0) return kit_failure("resize", "Interpolation error", __LINE__);
    if (src_width <= 0 || src_height <= 0 || dst_width <= 0 || dst_height <= 0) {
        return kit_failure("resize", "Size error", __LINE__);
    }
    try {
        cv::Mat source = over(src, src_width, src_height, src_step, type);
        cv::Mat target = over(dst, dst_width, dst_height, dst_step, type);
        // The zero factors make OpenCV derive the scale from the two sizes: 200 columns onto 100
        // give 0.5. Because target already has the requested size and type, the output stays in
        // the caller's array.
        cv::resize(source, target, target.size(), 0, 0, flag);
        assert(target.data == dst);
    } catch (const std::exception& e) {
        return kit_failure("resize", e.what(), __LINE__);
    }
    return true;
}

bool mirror(uint8_t* data, int step, int pixel_size, int width, int height, int axis) {
    int type = mat_type(pixel_size);
    if (type < 0) return true;
    // cv::flip takes a sign: positive mirrors left to right, 0 top to bottom, negative both. The 2
    // is a local marker for an unknown axis and must be caught below, as OpenCV would accept it as
    // a positive code.
    int code = axis == KIT_MIRROR_HORIZONTAL ? 1 : axis == KIT_MIRROR_VERTICAL ? 0 : axis == KIT_MIRROR_BOTH ? -1 : 2;
    if (code == 2) return kit_failure("mirror", "Mirror axis error", __LINE__);
    try {
        cv::Mat image = over(data, width, height, step, type);
        cv::flip(image, image, code);
    } catch (const std::exception& e) {
        return kit_failure("mirror", e.what(), __LINE__);
    }
    return true;
}

bool rotate(const uint8_t* src, int src_width, int src_height, int src_step, int pixel_size, uint8_t* dst,
            int dst_width, int dst_height, int dst_step, double angle, double centre_x, double centre_y,
            int interpolation) {
    // Unlike in resize and mirror, an unsupported pixel size is a failure here, and it is reported
    // before the interpolation code is looked at.
    if (pixel_size != 3) {
        // The kit's status -57, its rectangle-size error.
        return kit_failure("rotate", "-57 Wrong value of the rectangle size", __LINE__);
    }
    int flag = cv_interpolation(interpolation);
    // KIT_SUPER is accepted by resize but refused here, together with the unknown codes.
    if (flag < 0 || flag == cv::INTER_AREA) return kit_failure("rotate", "Interpolation error", __LINE__);
    try {
        cv::Mat source = over(src, src_width, src_height, src_step, CV_8UC3);
        cv::Mat target = over(dst, dst_width, dst_height, dst_step, CV_8UC3);
        // The centre is narrowed to single precision because the function takes a Point2f. The
        // scale of 1.0 turns the picture without resizing it.
        cv::Mat turn = cv::getRotationMatrix2D(cv::Point2f(static_cast<float>(centre_x), static_cast<float>(centre_y)),
                                               angle, 1.0);
        // The matrix maps source to destination positions, and the centre keeps its column and row
        // in the destination; nothing is shifted to fit a destination of another size.
        // BORDER_TRANSPARENT leaves pixels without a source value as they were, so a caller that
        // wants a defined background has to fill the destination first.
        cv::warpAffine(source, target, turn, target.size(), flag, cv::BORDER_TRANSPARENT);
        assert(target.data == dst);
    } catch (const std::exception& e) {
        return kit_failure("rotate", e.what(), __LINE__);
    }
    return true;
}
