// The APT1 codec end to end: the reference streams decode to their pixels and are produced byte for
// byte from their images; lossless round trips of random grey, RGB and RGBA images of awkward sizes
// and of two-level images; lossy coding with its steps and colour matrix; the quality byte.
#include "support/images/apt1_codec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/images/image_data.h"
#include "unit/support/images/apt1_conformance_streams.h"

namespace {

using ImagePtr = std::unique_ptr<ImageData, decltype(&image_data_destroy)>;

// The returned pointer owns the decoded image and frees it through image_data_destroy. A refused
// stream gives null, for which unique_ptr never calls the deleter, so callers test for null before
// they read a field.
ImagePtr decode(const std::vector<uint8_t>& stream, float* quality = nullptr) {
    return ImagePtr(apt_decode(stream.data(), stream.size(), quality), &image_data_destroy);
}

// An image record over a copy of the pixels (owned by the vector the caller keeps).
ImageData make_image(uint32_t kind, int width, int height, std::vector<uint8_t>& pixels) {
    // The record is tied to the vector's storage, so the vector must outlive it and must not be
    // resized while the record is in use.
    ImageData image;
    image.init(kind, width, height, pixels.data());
    return image;
}

// Copies byte_length bytes, so comparing the result with an expected vector checks the length as
// well as the content.
std::vector<uint8_t> pixels_of(const ImageData& image) {
    return std::vector<uint8_t>(image.pixels, image.pixels + image.byte_length);
}

// Source and decoded are separate because lossy coding need not return the pixels it was given.
// One entry serves both directions: source to stream for the encoder, stream to decoded for the
// decoder.
struct Reference {
    const char* name;
    uint32_t kind;
    int width, height;
    float quality;
    const std::vector<uint8_t>* stream;
    const std::vector<uint8_t>* source;
    const std::vector<uint8_t>* decoded;
    float reported_quality;
};

// Only the 0.8 entry has decoded pixels of its own; the other two point decoded at their source,
// so they must come back exactly.
const Reference kReferences[] = {
    {"grey 3x2 at 0.8", IMAGE_GREY, 3, 2, 0.8f, &apt1_reference::kGreyStream, &apt1_reference::kGreySource,
     &apt1_reference::kGreyDecoded, 0.8f},
    {"RGB 2x2 at 1.0", IMAGE_RGB, 2, 2, 1.0f, &apt1_reference::kRgbStream, &apt1_reference::kRgbSource,
     &apt1_reference::kRgbSource, 1.0f},
    {"grey 1x1 at 0.5", IMAGE_GREY, 1, 1, 0.5f, &apt1_reference::kDotStream, &apt1_reference::kDotSource,
     &apt1_reference::kDotSource, 0.5f},
};

TEST(Apt1Codec, ReferenceStreamsDecodeToTheirPixels) {
    for (const Reference& ref : kReferences) {
        SCOPED_TRACE(ref.name);
        // No entry reports -1, so a decoder that leaves the quality unwritten fails the last check
        // of the loop.
        float quality = -1;
        ImagePtr image = decode(*ref.stream, &quality);
        // ASSERT leaves the whole test on null, which keeps the lines below from dereferencing it;
        // the EXPECT checks after it let the remaining references run.
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->kind, ref.kind);
        EXPECT_EQ(image->width, ref.width);
        EXPECT_EQ(image->height, ref.height);
        EXPECT_EQ(image->owns_pixels, 1);
        EXPECT_EQ(pixels_of(*image), *ref.decoded);
        EXPECT_FLOAT_EQ(quality, ref.reported_quality);
    }
}

TEST(Apt1Codec, ReferenceImagesEncodeToTheReferenceStreamsByteForByte) {
    for (const Reference& ref : kReferences) {
        SCOPED_TRACE(ref.name);
        // A fresh copy, because make_image needs a mutable vector and the last check compares it
        // with the untouched source.
        std::vector<uint8_t> pixels = *ref.source;
        ImageData image = make_image(ref.kind, ref.width, ref.height, pixels);
        EXPECT_EQ(apt_encode(image, ref.quality), *ref.stream);
        EXPECT_EQ(pixels, *ref.source) << "the encoder must not change the caller's image";
    }
}

// The standard fixes the output of mt19937 for a given seed, so a failing image is the same on
// every run.
std::vector<uint8_t> random_pixels(size_t count, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> pixels(count);
    for (auto& p : pixels) p = static_cast<uint8_t>(random() & 0xFF);
    return pixels;
}

TEST(Apt1Codec, QualityOneRoundTripsRandomImagesExactly) {
    const uint32_t kinds[] = {IMAGE_GREY, IMAGE_RGB, IMAGE_RGBA};
    // 129x65 is one past 128x64 in both directions, and 7x130 is narrow but taller than the rest.
    const int sizes[][2] = {{1, 1}, {128, 64}, {129, 65}, {7, 130}};
    // Runs on across kinds and sizes, so the twelve images are filled from seeds 1 to 12.
    uint32_t seed = 1;
    for (uint32_t kind : kinds) {
        for (auto& size : sizes) {
            SCOPED_TRACE("kind " + std::to_string(kind) + " " + std::to_string(size[0]) + "x" + std::to_string(size[1]));
            std::vector<uint8_t> pixels =
                random_pixels(static_cast<size_t>(size[0]) * size[1] * image_bytes_per_pixel(kind), seed++);
            ImageData image = make_image(kind, size[0], size[1], pixels);
            std::vector<uint8_t> stream = apt_encode(image, 1.0f);
            ASSERT_GT(stream.size(), 18u);
            EXPECT_EQ(stream[9], 100);
            ImagePtr back = decode(stream);
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->kind, kind);
            EXPECT_EQ(back->width, size[0]);
            EXPECT_EQ(back->height, size[1]);
            EXPECT_EQ(pixels_of(*back), pixels);
        }
    }
}

TEST(Apt1Codec, TwoLevelImagesTakeTheShortcutAndRoundTripExactly) {
    // Grey: 0 and 200 in a checkered pattern; RGB: two colours per channel.
    const int width = 130, height = 70;
    std::vector<uint8_t> grey(width * height), rgb(width * height * 3);
    std::mt19937 random(7);
    // Grey and the first RGB channel share one random bit, with opposite sense: where grey is 200,
    // red is 10. The second channel draws its own bit, so the channels do not simply follow one
    // another.
    for (int i = 0; i < width * height; ++i) {
        bool on = random() & 1;
        grey[i] = on ? 200 : 0;
        rgb[3 * i] = on ? 10 : 250;
        rgb[3 * i + 1] = (random() & 1) ? 3 : 4;
        rgb[3 * i + 2] = 99;  // one value: its minimum and maximum agree
    }
    struct Case {
        uint32_t kind;
        std::vector<uint8_t>* pixels;
        int transform;
    } cases[] = {{IMAGE_GREY, &grey, 3}, {IMAGE_RGB, &rgb, 4}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ImageData image = make_image(c.kind, width, height, *c.pixels);
        std::vector<uint8_t> stream = apt_encode(image, 1.0f);
        ASSERT_GT(stream.size(), 20u);
        EXPECT_EQ(stream[19], c.transform);
        int channels = stream[18];
        EXPECT_EQ(stream[20 + 12 + 2 * channels], 0);      // overall minimum
        EXPECT_EQ(stream[20 + 12 + 2 * channels + 1], 1);  // overall maximum
        ImagePtr back = decode(stream);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(pixels_of(*back), *c.pixels);
    }
}

// A smooth RGB picture with some texture, so lossy coding has structure to keep.
std::vector<uint8_t> smooth_rgb(int width, int height, int stride) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * stride);
    std::mt19937 random(3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * stride];
            // At 100x90 nothing wraps around a byte: red stays at or below 40+99+4 = 143, green at
            // or below 30+89+49 = 168, blue at or above 200-89 = 111. A much larger picture would
            // wrap and gain sharp edges. The one random draw per pixel does not depend on stride,
            // so both strides get the same colours.
            p[0] = static_cast<uint8_t>(40 + x + (random() % 5));
            p[1] = static_cast<uint8_t>(30 + y + x / 2);
            p[2] = static_cast<uint8_t>(200 - y);
            // Alpha has a hard step at half the width: at width 100, columns 0 to 49 are 255 and
            // the rest 128.
            if (stride == 4) p[3] = static_cast<uint8_t>(x < width / 2 ? 255 : 128);
        }
    return pixels;
}

TEST(Apt1Codec, HalfQualityUsesTheColourMatrixAndItsStepsAndStaysClose) {
    const int width = 100, height = 90;
    for (int stride : {3, 4}) {
        SCOPED_TRACE(stride);
        std::vector<uint8_t> pixels = smooth_rgb(width, height, stride);
        ImageData image = make_image(stride == 3 ? IMAGE_RGB : IMAGE_RGBA, width, height, pixels);
        std::vector<uint8_t> stream = apt_encode(image, 0.5f);
        ASSERT_GT(stream.size(), 60u);
        EXPECT_EQ(stream[9], 50);
        // Expected to be 3 for the RGBA picture too, so this byte does not count alpha.
        EXPECT_EQ(stream[18], 3);  // channels
        EXPECT_EQ(stream[19], 1);  // colour matrix
        const std::vector<uint8_t> steps(stream.begin() + 20 + 36, stream.begin() + 20 + 36 + 12);
        EXPECT_EQ(steps, (std::vector<uint8_t>{3, 3, 4, 5, 6, 7, 9, 11, 13, 16, 20, 25}));
        float quality = 0;
        ImagePtr back = decode(stream, &quality);
        ASSERT_NE(back, nullptr);
        EXPECT_FLOAT_EQ(quality, 0.5f);
        double error = 0;
        int worst = 0;
        for (size_t i = 0; i < pixels.size(); ++i) {
            int d = std::abs(int(back->pixels[i]) - int(pixels[i]));
            error += d;
            worst = std::max(worst, d);
        }
        // The mean bounds the overall drift and the worst sample bounds a local break that
        // averaging would hide. Alpha bytes count in both when stride is 4.
        EXPECT_LT(error / pixels.size(), 6.0);
        EXPECT_LT(worst, 60);
    }
}

TEST(Apt1Codec, QualityByteIsTheFloatTimesOneHundredTruncated) {
    std::vector<uint8_t> pixels = {5, 6, 7, 8};
    ImageData image = make_image(IMAGE_GREY, 2, 2, pixels);
    // 0.9f is really about 0.89999998, so a hundred times it is just under 90 and truncates to 89;
    // 0.7f gives 69 likewise. Rounding the product to float before truncating would give 90 and
    // 70. 0.5 and 1.0 are exact.
    const std::pair<float, int> cases[] = {{0.9f, 89}, {0.7f, 69}, {0.5f, 50}, {1.0f, 100}, {0.0f, 0}};
    for (auto [quality, expected] : cases) {
        std::vector<uint8_t> stream = apt_encode(image, quality);
        ASSERT_GT(stream.size(), 9u);
        EXPECT_EQ(stream[9], expected) << quality;
        // Starting from 0 would hide an unwritten quality in the 0.0 case.
        float reported = -1;
        ImagePtr back = decode(stream, &reported);
        ASSERT_NE(back, nullptr) << quality;
        // The decoder can only report what the byte holds, so 0.9 comes back as 0.89.
        EXPECT_FLOAT_EQ(reported, expected / 100.0f);
    }
}

TEST(Apt1Codec, EncoderRefusesWhatItCannotCode) {
    // 48 bytes fit a 4x4 image of either three-byte kind, so the BGR refusal is due to the kind
    // and the RGB ones to the quality.
    std::vector<uint8_t> pixels(4 * 4 * 3, 9);
    ImageData bgr = make_image(IMAGE_BGR, 4, 4, pixels);
    EXPECT_TRUE(apt_encode(bgr, 1.0f).empty());
    ImageData rgb = make_image(IMAGE_RGB, 4, 4, pixels);
    EXPECT_TRUE(apt_encode(rgb, 1.5f).empty());
    EXPECT_TRUE(apt_encode(rgb, -0.2f).empty());
    ImageData empty;
    empty.init(IMAGE_RGB, 0, 0);
    EXPECT_TRUE(apt_encode(empty, 1.0f).empty());
    // The row really holds 16385 grey bytes, so the width is the reason for the refusal, not
    // missing pixels.
    std::vector<uint8_t> row(16385, 1);
    ImageData too_wide = make_image(IMAGE_GREY, 16385, 1, row);
    EXPECT_TRUE(apt_encode(too_wide, 1.0f).empty());
}

}  // namespace
