// The choice of decoder and encoder by extension and by first bytes, with fake codecs that record
// which of them was called and with what.
#include "support/images/image_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/images/bmp_decoder.h"

#include <fstream>
#include <iterator>

#include "helpers/temp_folder.h"
#include "support/core/text_codecs.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A fresh Call means that no codec ran: format -1 matches no ImageFormat the tests register.
// Decoders fill in the limits and leave quality at 0, encoders do the reverse.
struct Call {
    int format = -1;
    int32_t max_width = 0, max_height = 0;
    float quality = 0;
};
// Codecs are registered as plain function pointers, which carry no state, so the fakes report
// through this global and take their orders from the flag below.
Call g_call;
bool g_decoder_fails = false;

// Each format instantiates its own function, so the format recorded tells exactly which registered
// slot was called.
template <ImageFormat F>
ImageData* fake_decoder(const uint8_t*, size_t, int32_t max_width, int32_t max_height) {
    // Recorded before the failure check, so a decoder that refuses still shows that it was asked.
    g_call = {static_cast<int>(F), max_width, max_height, 0};
    if (g_decoder_fails) return nullptr;
    auto* image = new ImageData;
    image->init(IMAGE_GREY, 1, 1);
    return image;
}

template <ImageFormat F>
int fake_encoder(const std::u16string&, const ImageData&, float quality) {
    g_call = {static_cast<int>(F), 0, 0, quality};
    return 0;
}

class ImageFiles : public ::testing::Test {
protected:
    // Replaces all six codecs in a table that outlives the test. TearDown has to put the built-in
    // ones back, or the tests below that save and load real files would reach the fakes.
    void SetUp() override {
        register_image_codec(ImageFormat::PACKAGE, fake_decoder<ImageFormat::PACKAGE>, fake_encoder<ImageFormat::PACKAGE>);
        register_image_codec(ImageFormat::TGA, fake_decoder<ImageFormat::TGA>, fake_encoder<ImageFormat::TGA>);
        register_image_codec(ImageFormat::JPEG, fake_decoder<ImageFormat::JPEG>, fake_encoder<ImageFormat::JPEG>);
        register_image_codec(ImageFormat::BMP, fake_decoder<ImageFormat::BMP>, fake_encoder<ImageFormat::BMP>);
        register_image_codec(ImageFormat::PNG, fake_decoder<ImageFormat::PNG>, fake_encoder<ImageFormat::PNG>);
        register_image_codec(ImageFormat::GIF, fake_decoder<ImageFormat::GIF>, fake_encoder<ImageFormat::GIF>);
        g_call = {};
        g_decoder_fails = false;
    }
    void TearDown() override {
        restore_builtin_image_codecs();
    }

    // The format whose decoder loading chose, or -1 for none called.
    int loaded_by(const std::u16string& name, const Bytes& bytes) {
        // Without this reset, a load that calls no decoder would report the format of the load
        // before it.
        g_call = {};
        image_data_destroy(load_image_from_memory(name, bytes.data(), bytes.size(), 640, 480));
        return g_call.format;
    }
};

constexpr int kNone = -1;
constexpr int kPackage = static_cast<int>(ImageFormat::PACKAGE);
constexpr int kTga = static_cast<int>(ImageFormat::TGA);
constexpr int kJpeg = static_cast<int>(ImageFormat::JPEG);
constexpr int kBmp = static_cast<int>(ImageFormat::BMP);
constexpr int kPng = static_cast<int>(ImageFormat::PNG);
constexpr int kGif = static_cast<int>(ImageFormat::GIF);

// The eight signature bytes and one more, so that tests can cut prefixes of 7 and 8 bytes from it.
const Bytes kPngBytes = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0};
const Bytes kJpegBytes = {0xFF, 0xD8, 0xFF};
const Bytes kGifBytes = {'G', 'I', 'F', '8'};

// Every name is loaded with PNG bytes, so except for a.png a choice made by content would give the
// wrong format.
TEST_F(ImageFiles, TheExtensionChoosesTheDecoderIgnoringCase) {
    struct Case {
        const char16_t* name;
        int format;
    } cases[] = {
        {u"a.qrl", kPackage}, {u"a.TGA", kTga},   {u"photo.JPG", kJpeg},  {u"photo.jpeg", kJpeg},
        {u"photo.zapc", kJpeg}, {u"a.Bmp", kBmp}, {u"a.png", kPng},       {u"a.gif", kGif},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(loaded_by(c.name, kPngBytes), c.format) << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name));
        EXPECT_TRUE(is_image_extension(c.name));
    }
    // These limits come from the last load in the loop, a.gif, and are the ones loaded_by passes.
    EXPECT_EQ(g_call.max_width, 640);
    EXPECT_EQ(g_call.max_height, 480);
    // A dot in a folder name does not count, and in a.jpg.txt only the last extension does.
    for (const char16_t* name : {u"picture", u"picture.dat", u"dir.old/file", u"a.jpg.txt", u""}) {
        EXPECT_FALSE(is_image_extension(name));
    }
}

// The short rows fix how many bytes each signature needs: two for JPEG, all eight for PNG, three
// for GIF. BMP is not recognised by content, although its decoder is registered.
TEST_F(ImageFiles, WithoutAKnownExtensionTheFirstBytesChoose) {
    struct Case {
        const char16_t* name;
        Bytes bytes;
        int format;
    } cases[] = {
        {u"picture", kPngBytes, kPng},
        {u"picture.dat", kJpegBytes, kJpeg},
        {u"dir.png/file", kGifBytes, kGif},
        {u"picture", {0xFF, 0xD8}, kJpeg},
        {u"picture", {0xFF}, kNone},
        {u"picture", Bytes(kPngBytes.begin(), kPngBytes.begin() + 7), kNone},
        {u"picture", Bytes(kPngBytes.begin(), kPngBytes.begin() + 8), kPng},
        {u"picture", {'G', 'I'}, kNone},
        {u"picture", {'G', 'I', 'F'}, kGif},
        {u"picture", {'B', 'M', 0, 0}, kNone},
        {u"picture", {}, kNone},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(loaded_by(c.name, c.bytes), c.format) << c.bytes.size() << " bytes";
    }
    // The last table row calls no decoder and leaves zero limits in g_call, so one more successful
    // load is needed before checking them.
    EXPECT_EQ(loaded_by(u"picture", kJpegBytes), kJpeg);
    EXPECT_EQ(g_call.max_width, 640) << "a sniffed decoder gets the same limits";
    EXPECT_EQ(g_call.max_height, 480);
}

TEST_F(ImageFiles, ADecoderChosenByExtensionIsNotSecondGuessed) {
    g_decoder_fails = true;
    EXPECT_EQ(load_image_from_memory(u"x.jpg", kPngBytes.data(), kPngBytes.size(), 0, 0), nullptr);
    EXPECT_EQ(g_call.format, kJpeg) << "the JPEG decoder was asked and the PNG one was not";
    // An empty slot is a failing decoder.
    register_image_codec(ImageFormat::PNG, nullptr, nullptr);
    // With the fakes succeeding again, a null result can only come from the emptied PNG slot.
    g_decoder_fails = false;
    g_call = {};
    EXPECT_EQ(load_image_from_memory(u"picture", kPngBytes.data(), kPngBytes.size(), 0, 0), nullptr);
    EXPECT_EQ(g_call.format, kNone);
}

TEST_F(ImageFiles, SavingChoosesTheEncoderByExtension) {
    ImageData image;
    ASSERT_TRUE(image.init(IMAGE_RGB, 1, 1));
    // Saving knows fewer extensions than loading: jpeg, zapc, bmp and gif load but are refused
    // here with -1, even though SetUp registers encoders for BMP and GIF.
    struct Case {
        const char16_t* name;
        int result, format;
    } cases[] = {
        {u"out.qrl", 0, kPackage}, {u"out.TGA", 0, kTga}, {u"out.jpg", 0, kJpeg}, {u"out.png", 0, kPng},
        {u"out.jpeg", -1, kNone},  {u"out.bmp", -1, kNone}, {u"out.gif", -1, kNone}, {u"out.zapc", -1, kNone},
        {u"out", -1, kNone},       {u"dir.png/out", -1, kNone},
    };
    for (const Case& c : cases) {
        g_call = {};
        EXPECT_EQ(save_image_file(c.name, image, 0.8f), c.result);
        EXPECT_EQ(g_call.format, c.format);
    }
    g_call = {};
    save_image_file(u"out.jpg", image, 0.8f);
    EXPECT_FLOAT_EQ(g_call.quality, 0.8f) << "the quality reaches the encoder unchanged";
    register_image_codec(ImageFormat::PNG, nullptr, nullptr);
    EXPECT_EQ(save_image_file(u"out.png", image, 1.0f), -1) << "no encoder registered";
    // The record itself is on the stack, so only its pixels are released; loaded images are heap
    // records and go to image_data_destroy.
    image.release_pixels();
}

// The PNG and TGA codecs of this folder answer saving and loading without any registration: a saved
// picture loads back by its extension (PNG also by its signature), shrunk to the limits when given.
TEST(ImageFilesBuiltin, PngAndTgaSaveAndLoadThroughTheDispatch) {
    ScratchFolder folder;
    ImageData image;
    ASSERT_TRUE(image.init(IMAGE_RGBA, 8, 4));
    // 5 is odd, so i * 5 + 1 does not repeat modulo 256 within the 128 bytes (i = 51 gives 256,
    // stored as 0). Any swapped channel, row or pixel would show.
    for (int32_t i = 0; i < image.byte_length; ++i) image.pixels[i] = static_cast<uint8_t>(i * 5 + 1);
    for (const char* name : {"pic.png", "pic.TGA"}) {
        SCOPED_TRACE(name);
        std::u16string path = utf8_string_to_wide(folder.file(name));
        ASSERT_EQ(save_image_file(path, image, 1.0f), 0);
        std::ifstream in(folder.file(name), std::ios::binary);
        Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ImageData* back = load_image_from_memory(path, file.data(), file.size(), 0, 0);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(std::vector<uint8_t>(back->pixels, back->pixels + back->byte_length),
                  std::vector<uint8_t>(image.pixels, image.pixels + image.byte_length));
        image_data_destroy(back);
        // Only the width is limited, 0 meaning no limit: 8 x 4 is halved to 4 x 2.
        ImageData* small = load_image_from_memory(path, file.data(), file.size(), 4, 0);
        ASSERT_NE(small, nullptr);
        EXPECT_EQ(small->width, 4);
        EXPECT_EQ(small->height, 2) << "the limits keep the aspect ratio";
        image_data_destroy(small);
    }
    std::ifstream in(folder.file("pic.png"), std::ios::binary);
    Bytes png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The name gives no hint, so the decoder must be found from the PNG signature.
    ImageData* by_signature = load_image_from_memory(u"no_extension", png.data(), png.size(), 0, 0);
    ASSERT_NE(by_signature, nullptr);
    EXPECT_EQ(by_signature->width, 8);
    image_data_destroy(by_signature);
    image.release_pixels();
}

// A plain TEST without the fixture, so no fake is installed and the real decoder answers.
TEST(ImageFilesBmp, TheBmpDecoderIsPresentFromTheStart) {
    Bytes file(54, 0);
    // Low bytes of little-endian header fields: pixel data at offset 54, width 1, height 1, 24
    // bits per pixel. Everything else stays zero, even the two signature bytes, so the extension
    // alone picks the decoder.
    file[10] = 54, file[18] = 1, file[22] = 1, file[28] = 24;
    // One pixel of three bytes, plus one byte of padding because BMP rows are multiples of four
    // bytes.
    file.insert(file.end(), {1, 2, 3, 0});
    ImageData* image = load_image_from_memory(u"x.BMP", file.data(), file.size(), 0, 0);
    ASSERT_NE(image, nullptr);
    // BMP stores blue, green, red, so the red value 3 comes first once decoded.
    EXPECT_EQ(image->pixels[0], 3);
    image_data_destroy(image);
}

}  // namespace
