// Stamps, blits and channel copies: every blend on known pixels, each pixel-size combination, the
// clipping of rectangles that reach outside either image (the arrays are exactly their byte length,
// so a sanitizer build sees any stray access), and the rows counted from the top for display
// coordinates.
#include "support/images/image_compositing.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "helpers/image_fixture.h"
#include "helpers/log_capture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Blending into RGB weights the source by alpha and the destination by 255 - alpha, then shifts
// right by 8. With alpha 128, 255 * 128 >> 8 is 127 and 200 * 127 >> 8 is 99. Dividing by 256
// rather than 255 is why an opaque 255 lands on 254.
TEST(ImageCompositing, StampBlendsByPixelSizesAndMode) {
    struct Case {
        const char* what;
        uint32_t source_kind, destination_kind;
        // The mode matters just for RGBA on RGBA. The cases with an RGB image on either side pass
        // 7, 3 or 0 and still copy or blend in their one way.
        int32_t mode;
        Bytes source, destination, expected;
        // The expected return value: false where the pair of kinds or the mode has no blend, and
        // then the destination bytes stay as they were.
        bool stamped;
    } cases[] = {
        {"rgb on rgb copies, any mode", IMAGE_RGB, IMAGE_RGB, 7, {1, 2, 3}, {9, 9, 9}, {1, 2, 3}, true},
        {"rgba 128 on rgb: shift by 8", IMAGE_RGBA, IMAGE_RGB, 0, {255, 255, 0, 128}, {0, 0, 200}, {127, 127, 99}, true},
        {"rgba 255 on rgb gives 254", IMAGE_RGBA, IMAGE_RGB, 3, {255, 0, 10, 255}, {0, 100, 0}, {254, 0, 9}, true},
        {"rgb on rgba: opaque", IMAGE_RGB, IMAGE_RGBA, 0, {4, 5, 6}, {0, 0, 0, 7}, {4, 5, 6, 255}, true},
        {"mode 0: over, alpha max", IMAGE_RGBA, IMAGE_RGBA, 0, {200, 100, 0, 128}, {0, 100, 255, 50}, {100, 99, 126, 128}, true},
        {"mode 0 keeps the larger alpha", IMAGE_RGBA, IMAGE_RGBA, 0, {0, 0, 0, 10}, {255, 255, 255, 200}, {244, 244, 244, 200}, true},
        {"mode 1 opaque source", IMAGE_RGBA, IMAGE_RGBA, 1, {255, 0, 255, 255}, {0, 0, 0, 30}, {255, 0, 255, 255}, true},
        {"mode 1 clear source", IMAGE_RGBA, IMAGE_RGBA, 1, {255, 255, 0, 0}, {0, 255, 255, 30}, {0, 255, 255, 30}, true},
        {"mode 1 alpha sum capped", IMAGE_RGBA, IMAGE_RGBA, 1, {0, 0, 0, 200}, {0, 0, 0, 100}, {0, 0, 0, 255}, true},
        {"mode 10 alpha 40 on 100", IMAGE_RGBA, IMAGE_RGBA, 10, {1, 2, 3, 40}, {7, 8, 9, 100}, {7, 8, 9, 90}, true},
        {"mode 10 alpha 120 on 100", IMAGE_RGBA, IMAGE_RGBA, 10, {1, 2, 3, 120}, {7, 8, 9, 100}, {7, 8, 9, 0}, true},
        {"other rgba mode: nothing", IMAGE_RGBA, IMAGE_RGBA, 5, {1, 2, 3, 120}, {7, 8, 9, 100}, {7, 8, 9, 100}, false},
        {"grey destination: nothing", IMAGE_RGB, IMAGE_GREY, 0, {1, 2, 3}, {50}, {50}, false},
        {"grey source: nothing", IMAGE_GREY, IMAGE_RGBA, 0, {1}, {5, 6, 7, 8}, {5, 6, 7, 8}, false},
    };
    // Mode 0 uses the same shift as the RGB case, so 100 over 100 at alpha 128 gives 99, while
    // mode 1 reproduces fully opaque and fully clear sources exactly. Mode 10 leaves the colour
    // alone and lowers the destination's alpha, from 100 to 90 or down to 0.
    for (const Case& c : cases) {
        TestImage source(c.source_kind, 1, 1, c.source);
        TestImage destination(c.destination_kind, 1, 1, c.destination);
        EXPECT_EQ(image_stamp(*destination, 0, 0, *source, 0, 0, 1, 1, c.mode), c.stamped) << c.what;
        EXPECT_EQ(destination.bytes(), c.expected) << c.what;
        // The clipped rectangle is marked whatever the combination.
        EXPECT_EQ(destination.dirty(), (std::vector<int32_t>{0, 0, 1, 1})) << c.what;
    }
}

// A negative destination corner moves to 0 without shifting the source corner or shrinking the
// size. In the second case the stamp at (-2, -1) still starts at source pixel (1, 1), value 5, and
// covers 2 x 2 pixels. A blt shrinks the rectangle instead, so the two clippings are not
// interchangeable.
TEST(ImageCompositing, StampClipsToBothImages) {
    // Source 3 x 3 grey-valued RGB (pixel i holds i + 1 three times); destination 4 x 4 RGB zeros.
    Bytes source_bytes;
    for (int i = 0; i < 9; ++i) source_bytes.insert(source_bytes.end(), 3, static_cast<uint8_t>(i + 1));
    struct Case {
        int32_t x, y, sx, sy, w, h;
        // Given as min x, min y, max x, max y with the maxima exclusive: {3, 3, 4, 4} is the
        // single pixel (3, 3).
        std::vector<int32_t> dirty;  // empty: nothing stamped, nothing marked
        // Pixels are numbered row by row, so (3, 3) in the 4 wide destination is 3 * 4 + 3 = 15.
        std::vector<std::pair<int, int>> pixels;  // (destination pixel, source value) pairs written
    } cases[] = {
        {3, 3, 0, 0, 3, 3, {3, 3, 4, 4}, {{15, 1}}},                         // only one pixel fits
        {-2, -1, 1, 1, 2, 2, {0, 0, 2, 2}, {{0, 5}, {1, 6}, {4, 8}, {5, 9}}},  // x, y move, w, h stay
        {0, 0, -5, 2, INT_MAX, INT_MAX, {0, 0, 3, 1}, {{0, 7}, {1, 8}, {2, 9}}},
        {4, 0, 0, 0, 2, 2, {}, {}},                                          // starts past the right edge
        {0, 0, 3, 0, 2, 2, {}, {}},                                          // source corner outside
        {1, 1, 0, 0, -1, 2, {}, {}},
    };
    for (const Case& c : cases) {
        TestImage source(IMAGE_RGB, 3, 3, source_bytes);
        TestImage destination(IMAGE_RGB, 4, 4);
        std::string label = std::to_string(c.x) + "," + std::to_string(c.y) + " from " + std::to_string(c.sx) + "," +
                            std::to_string(c.sy) + " " + std::to_string(c.w) + "x" + std::to_string(c.h);
        // A rectangle clipped to nothing returns false and marks nothing. That differs from an
        // unsupported pair of kinds, which also returns false but has already marked its
        // rectangle.
        EXPECT_EQ(image_stamp(*destination, c.x, c.y, *source, c.sx, c.sy, c.w, c.h, 0), !c.dirty.empty()) << label;
        // 4 * 4 pixels of 3 bytes. Pixels without a listed pair are expected to stay 0, so a write
        // outside the clipped rectangle fails too.
        Bytes expected(48, 0);
        for (auto [pixel, value] : c.pixels) expected[3 * pixel] = expected[3 * pixel + 1] = expected[3 * pixel + 2] = static_cast<uint8_t>(value);
        EXPECT_EQ(destination.bytes(), expected) << label;
        if (c.dirty.empty()) {
            EXPECT_TRUE(destination.clean()) << label;
        } else {
            EXPECT_EQ(destination.dirty(), c.dirty) << label;
        }
    }
}

TEST(ImageCompositing, BltAppliesEachModeToKnownBytes) {
    // One RGB pixel carries three (source, destination) pairs: (200, 100), (10, 20), (100, 200).
    const Bytes source = {200, 10, 100}, destination = {100, 20, 200};
    // The first and third pairs are each other's reverse. Modes that treat both images alike
    // therefore give equal first and third bytes, while 0, 7, 8 and 11 do not.
    struct Case {
        int32_t mode;
        Bytes expected;
    } cases[] = {
        {0, {200, 10, 100}},  {1, {78, 0, 78}},    {2, {222, 31, 222}},  {3, {100, 10, 100}},
        {4, {200, 20, 200}},  {5, {100, 10, 100}}, {6, {144, 29, 144}},  {7, {156, 1, 189}},
        {8, {189, 1, 156}},   {9, {78, 0, 78}},    {10, {255, 30, 255}}, {11, {100, 0, 0}},
        {12, {236, 30, 236}}, {13, {100, 20, 200}}, {-1, {100, 20, 200}},
    };
    // Products are shifted right by 8. Mode 1 gives 200 * 100 >> 8 = 78, and mode 2 gives 255 -
    // (245 * 235 >> 8) = 31 for the middle pair, where dividing by 255 would give 30. Modes 10 and
    // 11 clamp: 200 + 100 stops at 255 and 10 - 20 at 0.
    for (const Case& c : cases) {
        TestImage s(IMAGE_RGB, 1, 1, source);
        TestImage d(IMAGE_RGB, 1, 1, destination);
        // Modes 0 to 12 exist. A number on either side of that range returns false and leaves the
        // destination bytes alone.
        EXPECT_EQ(image_blt(*s, 0, 0, 1, 1, *d, 0, 0, c.mode), c.mode >= 0 && c.mode <= 12) << "mode " << c.mode;
        EXPECT_EQ(d.bytes(), c.expected) << "mode " << c.mode;
        EXPECT_TRUE(d.clean()) << "blt marks nothing";
    }
    // Mode 6 stores the low 8 bits: 255 + 255 - 508 = 2.
    TestImage s(IMAGE_RGB, 1, 1, {255, 0, 0});
    // The subtracted 508 is 2 * 255 * 255 >> 8. Two full bytes thus come out nearly black, which a
    // clamp at 255 would not change.
    TestImage d(IMAGE_RGB, 1, 1, {255, 0, 0});
    image_blt(*s, 0, 0, 1, 1, *d, 0, 0, 6);
    EXPECT_EQ(d.bytes()[0], 2);
}

// A negative source or destination corner goes to 0 and takes its overhang off the size, while the
// other image's corner stays put. In the first case x = -3 turns w = 5 into 2, and source columns
// 0 and 1 land at destination columns 1 and 2.
TEST(ImageCompositing, BltClipsEachSideWithoutMovingTheOther) {
    // Source 6 x 2 RGB, pixel value = 10 * display row + column + 1; destination 6 x 2 RGB zeros. A
    // result lists the destination's display rows, one value per pixel.
    auto make_source = [] {
        Bytes bytes(36);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 6; ++x) {
                // Display row 0 is the top, but rows are stored bottom first. Display (4, 1) holds
                // 15 and goes to stored row 0, bytes 12 to 14.
                int stored = 1 - y;
                for (int k = 0; k < 3; ++k) bytes[(stored * 6 + x) * 3 + k] = static_cast<uint8_t>(10 * y + x + 1);
            }
        }
        return bytes;
    };
    struct Case {
        // With dx = -2 a width of 3 becomes 1, and the pixel written is source column 0, value 1,
        // not column 2. The INT_MIN and INT_MAX cases need the clipping sums done without int32
        // overflow.
        int32_t x, y, w, h, dx, dy;
        std::vector<int> top, bottom;  // destination display rows 0 and 1
    } cases[] = {
        {-3, 0, 5, 2, 1, 0, {0, 1, 2, 0, 0, 0}, {0, 11, 12, 0, 0, 0}},     // 3 narrower, from column 0
        {0, -1, 2, 2, 0, 0, {1, 2, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},       // 1 lower, from row 0
        {4, 0, 9, 1, 0, 1, {0, 0, 0, 0, 0, 0}, {5, 6, 0, 0, 0, 0}},        // cut to the source
        {0, 0, 4, 2, 4, 0, {0, 0, 0, 0, 1, 2}, {0, 0, 0, 0, 11, 12}},      // cut to the destination
        {0, 0, 3, 1, -2, 0, {1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},       // dx < 0 narrows w only
        {0, 1, 2, 1, 2, -1, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},       // dy < 0 leaves no row
        {6, 0, 2, 2, 0, 0, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, INT_MAX, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
        {0, 0, INT_MAX, INT_MAX, 0, 0, {1, 2, 3, 4, 5, 6}, {11, 12, 13, 14, 15, 16}},
    };
    for (const Case& c : cases) {
        TestImage source(IMAGE_RGB, 6, 2, make_source());
        TestImage destination(IMAGE_RGB, 6, 2);
        // The return value is not checked here, because some of these rectangles are clipped to
        // nothing and the test is about the pixels written.
        image_blt(*source, c.x, c.y, c.w, c.h, *destination, c.dx, c.dy, 0);
        Bytes expected(36);
        for (int x = 0; x < 6; ++x) {
            for (int k = 0; k < 3; ++k) {
                expected[(6 + x) * 3 + k] = static_cast<uint8_t>(c.top[x]);  // display row 0 is stored row 1
                expected[x * 3 + k] = static_cast<uint8_t>(c.bottom[x]);
            }
        }
        EXPECT_EQ(destination.bytes(), expected) << c.x << "," << c.y << " " << c.w << "x" << c.h << " to " << c.dx << "," << c.dy;
    }
    TestImage rgba(IMAGE_RGBA, 1, 1, {1, 2, 3, 4});
    TestImage rgb(IMAGE_RGB, 1, 1, {5, 6, 7});
    EXPECT_FALSE(image_blt(*rgba, 0, 0, 1, 1, *rgb, 0, 0, 0)) << "RGB to RGB only";
    EXPECT_EQ(rgb.bytes(), (Bytes{5, 6, 7}));
}

// Channels count from 1, so 1 to 3 are the colour bytes and 4 is alpha. A channel that an RGB
// image lacks, or channel 0, copies nothing, but channel 5 of an RGBA source writes 0 into the
// target channel.
TEST(ImageCompositing, CopyChannelMovesOneByteAndClips) {
    struct Case {
        const char* what;
        uint32_t source_kind, destination_kind;
        int32_t source_channel, destination_channel;
        Bytes expected;
    } cases[] = {
        {"rgba alpha into rgb red", IMAGE_RGBA, IMAGE_RGB, 4, 1, {40, 9, 9}},
        {"rgb blue into rgba alpha", IMAGE_RGB, IMAGE_RGBA, 3, 4, {9, 9, 9, 30}},
        {"rgb green into rgb blue", IMAGE_RGB, IMAGE_RGB, 2, 3, {9, 9, 20}},
        {"rgba channel 5 copies 0s", IMAGE_RGBA, IMAGE_RGBA, 5, 2, {9, 0, 9, 9}},
        {"rgb channel 4: nothing", IMAGE_RGB, IMAGE_RGBA, 4, 1, {9, 9, 9, 9}},
        {"rgb channel 0: nothing", IMAGE_RGB, IMAGE_RGB, 0, 1, {9, 9, 9}},
        {"destination channel 4 of rgb: nothing", IMAGE_RGBA, IMAGE_RGB, 1, 4, {9, 9, 9}},
        {"destination channel 0: nothing", IMAGE_RGBA, IMAGE_RGBA, 1, 0, {9, 9, 9, 9}},
    };
    for (const Case& c : cases) {
        TestImage source(c.source_kind, 1, 1, {10, 20, 30, 40});
        TestImage destination(c.destination_kind, 1, 1, {9, 9, 9, 9});
        // True means that the pair of pixel sizes is known, not that something was copied: the
        // cases that leave every byte at 9 return true as well.
        EXPECT_TRUE(copy_channel(*source, 0, 0, 1, 1, c.source_channel, *destination, 0, 0, c.destination_channel)) << c.what;
        EXPECT_EQ(destination.bytes(), c.expected) << c.what;
        EXPECT_TRUE(destination.clean()) << c.what;
    }

    // A rectangle reaching outside both images is clipped as blt clips it: a 3 x 2 RGB source's top
    // row, from display (0, 0), to display (1, 0) of a 2 x 1 RGBA destination.
    TestImage source(IMAGE_RGB, 3, 2, {1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0, 5, 0, 0, 6, 0, 0});
    // The source's top row is stored row 1, with reds 4, 5 and 6. Destination column 1 leaves room
    // for one pixel, so just the 4 is copied, into the alpha of pixel 1, which is byte 7.
    TestImage destination(IMAGE_RGBA, 2, 1);
    EXPECT_TRUE(copy_channel(*source, -1, -1, 100, 100, 1, *destination, 1, 0, 4));
    EXPECT_EQ(destination.bytes(), (Bytes{0, 0, 0, 0, 0, 0, 0, 4}));
    // Neither this destination corner nor the source corner (5, 5) below leaves any overlap. Both
    // calls still return true, and the 4 written earlier must survive.
    EXPECT_TRUE(copy_channel(*source, 0, 0, INT_MAX, INT_MAX, 1, *destination, INT_MIN, INT_MIN, 1));
    EXPECT_TRUE(copy_channel(*source, 5, 5, 2, 2, 1, *destination, 0, 0, 1));
    EXPECT_EQ(destination.bytes(), (Bytes{0, 0, 0, 0, 0, 0, 0, 4}));
}

TEST(ImageCompositing, CopyChannelWithAGreyImageCopiesNothingAndSaysSo) {
    struct Case {
        uint32_t source_kind, destination_kind;
        const char* logged;
    } cases[] = {
        {IMAGE_GREY, IMAGE_GREY, "copy channel mono mono not implemented"},
        {IMAGE_GREY, IMAGE_RGB, "copy channel mono rgb not implemented"},
        {IMAGE_GREY, IMAGE_RGBA, "copy channel mono rgba not implemented"},
        {IMAGE_RGB, IMAGE_GREY, "copy channel rgb mono not implemented"},
        {IMAGE_RGBA, IMAGE_GREY, "copy channel rgba mono not implemented"},
    };
    // These pairs are recognised but copy nothing, so the call returns true and the log line is
    // the one sign that no channel was moved.
    for (const Case& c : cases) {
        LogCapture log;
        TestImage source(c.source_kind, 1, 1, {1, 2, 3, 4});
        TestImage destination(c.destination_kind, 1, 1, {9, 9, 9, 9});
        // Read back from the image, because its length depends on the kind: 1 byte for grey, 3 for
        // RGB, 4 for RGBA.
        Bytes before = destination.bytes();
        EXPECT_TRUE(copy_channel(*source, 0, 0, 1, 1, 1, *destination, 0, 0, 1)) << c.logged;
        EXPECT_TRUE(log.contains(c.logged)) << c.logged;
        EXPECT_EQ(destination.bytes(), before) << c.logged;
    }
    // Kind 9 is none of the known kinds. This is the case where the function returns false instead
    // of logging and returning true.
    TestImage odd(9, 1, 1);
    TestImage rgb(IMAGE_RGB, 1, 1);
    EXPECT_FALSE(copy_channel(*odd, 0, 0, 1, 1, 1, *rgb, 0, 0, 1)) << "an unknown pixel size";
}

}  // namespace
