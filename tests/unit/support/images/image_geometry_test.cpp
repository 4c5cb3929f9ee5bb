// Crop, resize, mirroring and quarter turns of the image record: the clipping of crop rectangles,
// refusals that leave the image alone, and the display mapping of every turn for every pixel size
// (the 3-byte turn goes through the imaging kit, the others through the exact index turn).
#include "support/images/image_data.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "helpers/image_fixture.h"
#include "helpers/log_capture.h"
#include "support/images/imaging_kit.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Bytes 0, 1, 2, ... (wrapping at 256): every byte of every pixel tells where it came from.
Bytes counting(size_t n) {
    Bytes out(n);
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(i * 7 + 3);
    return out;
}

TEST(ImageGeometry, CropClipsTheRectangleToTheImageAndRefusesAnEmptyOne) {
    // 10 x 4 grey; stored row r holds 10r .. 10r + 9, and stored row 3 is the top of the picture.
    Bytes grey(40);
    for (int i = 0; i < 40; ++i) grey[i] = static_cast<uint8_t>(i);
    struct Case {
        int32_t x, y, w, h;
        bool cropped;
        int32_t width, height;
        Bytes expected;
    } cases[] = {
        {-5, 0, 4, 1, true, 4, 1, {30, 31, 32, 33}},            // starts at column 0, keeps w
        {7, 1, 10, 2, true, 3, 2, {17, 18, 19, 27, 28, 29}},    // w cut; display rows 1-2 = stored 2-1
        {5, -3, INT_MAX, INT_MAX, true, 5, 4, {}},              // no overflow in the cut
        {0, 3, 1, 1, true, 1, 1, {0}},                          // the bottom-left pixel
        {10, 0, 2, 2, false, 10, 4, {}},                        // starts past the right edge
        {0, 4, 2, 2, false, 10, 4, {}},                         // starts past the bottom
        {2, 2, 0, 1, false, 10, 4, {}},
        {2, 2, -3, 1, false, 10, 4, {}},
        {-20, 0, 5, 1, true, 5, 1, {30, 31, 32, 33, 34}},       // x clips to 0, w is not shortened
    };
    for (const Case& c : cases) {
        TestImage image(IMAGE_GREY, 10, 4, grey);
        std::string label = std::to_string(c.x) + "," + std::to_string(c.y) + "," + std::to_string(c.w) + "," + std::to_string(c.h);
        EXPECT_EQ(image->crop(c.x, c.y, c.w, c.h), c.cropped) << label;
        EXPECT_EQ(image->width, c.width) << label;
        EXPECT_EQ(image->height, c.height) << label;
        EXPECT_EQ(image->byte_length, c.width * c.height) << label;
        if (!c.cropped) {
            EXPECT_EQ(image.bytes(), grey) << label;
            EXPECT_TRUE(image.clean()) << label;
            continue;
        }
        EXPECT_EQ(image->owns_pixels, 1);
        EXPECT_EQ(image.dirty(), (std::vector<int32_t>{0, 0, c.width, c.height})) << label;
        if (!c.expected.empty()) {
            EXPECT_EQ(image.bytes(), c.expected) << label;
        }
    }
    // Over caller-supplied pixels, crop installs an array of its own and leaves the caller's alone.
    Bytes outside = {1, 2, 3, 4, 5, 6};
    ImageData over;
    ASSERT_TRUE(over.init(IMAGE_RGB, 2, 1, outside.data()));
    ASSERT_TRUE(over.crop(1, 0, 1, 1));
    EXPECT_NE(over.pixels, outside.data());
    EXPECT_EQ(over.owns_pixels, 1);
    EXPECT_EQ(Bytes(over.pixels, over.pixels + 3), (Bytes{4, 5, 6}));
    EXPECT_EQ(outside, (Bytes{1, 2, 3, 4, 5, 6}));
    over.release_pixels();
}

TEST(ImageGeometry, ResizeResamplesIntoANewArrayAndRefusesEmptySizes) {
    TestImage image(IMAGE_RGBA, 2, 1, {10, 20, 30, 40, 50, 60, 70, 80});
    ASSERT_TRUE(image->resize(4, 2, KIT_NEAREST));
    EXPECT_EQ(image->width, 4);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(image->byte_length, 32);
    Bytes row = {10, 20, 30, 40, 10, 20, 30, 40, 50, 60, 70, 80, 50, 60, 70, 80};
    Bytes both = row;
    both.insert(both.end(), row.begin(), row.end());
    EXPECT_EQ(image.bytes(), both);
    EXPECT_EQ(image.dirty(), (std::vector<int32_t>{0, 0, 4, 2}));

    // A uniform image stays uniform under linear resampling.
    TestImage flat(IMAGE_RGB, 5, 3, Bytes(45, 77));
    ASSERT_TRUE(flat->resize_default(2, 7));
    EXPECT_EQ(flat.bytes(), Bytes(42, 77));

    for (auto size : {std::pair<int32_t, int32_t>{0, 3}, {3, 0}, {-1, 2}, {INT_MAX, INT_MAX}}) {
        TestImage kept(IMAGE_GREY, 2, 2, {1, 2, 3, 4});
        EXPECT_FALSE(kept->resize(size.first, size.second, KIT_LINEAR)) << size.first << "x" << size.second;
        EXPECT_EQ(kept.bytes(), (Bytes{1, 2, 3, 4}));
        EXPECT_TRUE(kept.clean());
    }

    // An interpolation code the kit does not know: logged, and the new (cleared) array installed.
    LogCapture log;
    TestImage odd(IMAGE_GREY, 2, 2, {1, 2, 3, 4});
    EXPECT_FALSE(odd->resize(3, 3, 3));
    EXPECT_TRUE(log.contains("resize:"));
    EXPECT_EQ(odd->width, 3);
    EXPECT_EQ(odd.bytes(), Bytes(9, 0));
}

TEST(ImageGeometry, FlipsMirrorInPlaceAndMarkAll) {
    // 2 x 2 RGBA: stored row 0 holds pixels a, b; row 1 holds c, d.
    const Bytes a = {1, 2, 3, 4}, b = {5, 6, 7, 8}, c = {9, 10, 11, 12}, d = {13, 14, 15, 16};
    auto join = [](std::initializer_list<Bytes> parts) {
        Bytes out;
        for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    TestImage image(IMAGE_RGBA, 2, 2, join({a, b, c, d}));
    image->flip_vertical();
    EXPECT_EQ(image.bytes(), join({c, d, a, b}));
    EXPECT_EQ(image.dirty(), (std::vector<int32_t>{0, 0, 2, 2}));
    image->flip_horizontal();
    EXPECT_EQ(image.bytes(), join({d, c, b, a}));
}

// The picture turned as displayed, computed from display coordinates: a quarter turn clockwise sends
// display (x, y) to (height - 1 - y, x); counter-clockwise to (y, width - 1 - x); a half turn to
// (width - 1 - x, height - 1 - y).
Bytes turned_picture(const Bytes& in, int32_t w, int32_t h, int size, int turn) {
    bool quarter = turn == 90 || turn == 270;
    int32_t nw = quarter ? h : w, nh = quarter ? w : h;
    Bytes out(in.size());
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            int32_t tx = turn == 90 ? h - 1 - y : turn == 270 ? y : w - 1 - x;
            int32_t ty = turn == 90 ? x : turn == 270 ? w - 1 - x : h - 1 - y;
            size_t from = (static_cast<size_t>(h - 1 - y) * w + x) * size;  // display row y is stored row h-1-y
            size_t to = (static_cast<size_t>(nh - 1 - ty) * nw + tx) * size;
            for (int k = 0; k < size; ++k) out[to + k] = in[from + k];
        }
    }
    return out;
}

TEST(ImageGeometry, Rotate90TurnsEveryPixelSizeExactlyAndKeepsAllBytes) {
    struct Angle {
        int32_t angle, turn;
    } angles[] = {{90, 90}, {270, 270}, {-90, 270}, {450, 90}, {-270, 90}, {180, 180}, {-180, 180}, {540, 180}, {-450, 270}};
    struct Size {
        int32_t w, h;
    } sizes[] = {{4, 2}, {3, 5}, {2, 2}, {1, 1}, {5, 1}, {1, 4}, {6, 3}};
    for (uint32_t kind : {IMAGE_GREY, IMAGE_RGB, IMAGE_RGBA}) {
        for (const Size& s : sizes) {
            for (const Angle& a : angles) {
                int size = image_bytes_per_pixel(kind);
                Bytes before = counting(static_cast<size_t>(s.w * s.h * size));
                TestImage image(kind, s.w, s.h, before);
                std::string label = "kind " + std::to_string(kind) + " " + std::to_string(s.w) + "x" + std::to_string(s.h) +
                                    " by " + std::to_string(a.angle);
                ASSERT_TRUE(image->rotate90(a.angle)) << label;
                bool quarter = a.turn != 180;
                EXPECT_EQ(image->width, quarter ? s.h : s.w) << label;
                EXPECT_EQ(image->height, quarter ? s.w : s.h) << label;
                EXPECT_EQ(image.bytes(), turned_picture(before, s.w, s.h, size, a.turn)) << label;
                EXPECT_EQ(image.dirty(), (std::vector<int32_t>{0, 0, image->width, image->height})) << label;
            }
        }
    }
}

TEST(ImageGeometry, Rotate90IgnoresWholeTurnsAndRefusesOtherAngles) {
    const Bytes before = counting(24);
    for (int32_t angle : {0, 360, -360, 720}) {
        TestImage image(IMAGE_RGB, 4, 2, before);
        EXPECT_TRUE(image->rotate90(angle)) << angle;
        EXPECT_EQ(image->width, 4);
        EXPECT_EQ(image.bytes(), before);
        EXPECT_TRUE(image.clean()) << angle << " marks nothing";
    }
    struct Case {
        int32_t angle;
        const char* logged;
    } cases[] = {{45, "Incorrect rotation angle specified:45"}, {-45, "Incorrect rotation angle specified:315"},
                 {405, "Incorrect rotation angle specified:405"}, {INT_MIN, "Incorrect rotation angle specified:232"}};
    for (const Case& c : cases) {
        LogCapture log;
        TestImage image(IMAGE_RGB, 4, 2, before);
        EXPECT_FALSE(image->rotate90(c.angle)) << c.angle;
        EXPECT_TRUE(log.contains(c.logged)) << c.angle;
        EXPECT_EQ(image->width, 4);
        EXPECT_EQ(image.bytes(), before);
        EXPECT_TRUE(image.clean());
    }
}

}  // namespace
