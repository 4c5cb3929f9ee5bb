// The capture size asked of a camera: the request when it is offered, else the offered size with the
// closest width, the first one on ties; malformed ranges offer nothing.
#include <gtest/gtest.h>

#include "platform/posix/videokit/capture.h"

using videokit::CaptureSizeRange;
using videokit::closest_capture_size;

namespace {

TEST(CaptureSizes, TheRequestOrTheOfferedSizeWithTheClosestWidth) {
    const std::vector<CaptureSizeRange> stepped = {{320, 240, 1280, 960, 160, 120}};
    const std::vector<CaptureSizeRange> discrete = {{640, 480, 640, 480, 1, 1}, {1280, 720, 1280, 720, 1, 1},
                                                    {960, 540, 960, 540, 1, 1}};
    const struct {
        const std::vector<CaptureSizeRange>* ranges;
        int32_t width, height;
        int32_t want_width, want_height;
        bool changed;
    } cases[] = {
            {&stepped, 640, 480, 640, 480, false},   // offered exactly
            {&stepped, 700, 500, 640, 480, true},    // closest width 640 (60 away, 800 is 100 away)
            {&stepped, 1280, 960, 1280, 960, false},
            {&stepped, 4000, 3000, 1280, 960, true},
            {&stepped, 0, 0, 320, 240, true},        // no size asked: the smallest width is closest
            {&stepped, 640, 500, 640, 480, true},    // the width alone is not enough
            {&discrete, 1100, 600, 960, 540, true},  // 960 is 140 away, 1280 is 180
            {&discrete, 800, 600, 640, 480, true},   // a tie (160 each way): the first found
            {&discrete, 1280, 720, 1280, 720, false},
    };
    for (const auto& c : cases) {
        int32_t w = c.width, h = c.height;
        EXPECT_EQ(closest_capture_size(*c.ranges, &w, &h), c.changed) << c.width << "x" << c.height;
        EXPECT_EQ(w, c.want_width) << c.width << "x" << c.height;
        EXPECT_EQ(h, c.want_height) << c.width << "x" << c.height;
    }
}

TEST(CaptureSizes, MalformedRangesOfferNothingAndTheRequestStands) {
    const std::vector<CaptureSizeRange> bad = {{320, 240, 1280, 960, 0, 120}, {640, 480, 320, 240, 16, 16},
                                               {320, 240, 1280, 960, 160, -1}};
    int32_t w = 700, h = 500;
    EXPECT_FALSE(closest_capture_size(bad, &w, &h));
    EXPECT_EQ(w, 700);
    EXPECT_EQ(h, 500);
    EXPECT_FALSE(closest_capture_size({}, &w, &h));
}

}  // namespace
