// The JPEG codec: files made by cjpeg decode to exactly what djpeg makes of them at every scale 1/1 to
// 1/8 (rows bottom first, then fitted to the limits), with the scaling INFO line; files made here with
// libjpeg cover the large-image limits, four and two components, truncation and the scan limit; the
// encoder writes baseline files at the requested quality for every kind, and removes what it could not
// write whole; load_image_from_memory and save_image_file reach the codec.
#include "support/images/jpeg_codec.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <sys/resource.h>

#include <cmath>
#include <csetjmp>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "helpers/log_capture.h"
#include "helpers/temp_folder.h"
#include "support/core/text_codecs.h"
#include "support/images/image_data.h"
#include "support/images/image_files.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool have_tool(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

int run(const std::string& command) {
    return std::system(command.c_str());
}

// A PNM picture (P5 grey or P6 RGB), rows top first as in the file.
struct Pnm {
    int width = 0, height = 0, channels = 0;
    Bytes pixels;
};

Bytes pnm_bytes(const Pnm& pnm) {
    std::string header = (pnm.channels == 1 ? "P5\n" : "P6\n") + std::to_string(pnm.width) + " " +
                         std::to_string(pnm.height) + "\n255\n";
    Bytes out(header.begin(), header.end());
    out.insert(out.end(), pnm.pixels.begin(), pnm.pixels.end());
    return out;
}

// Reads the binary PNM that djpeg writes; false when the bytes are not one.
bool parse_pnm(const Bytes& bytes, Pnm* pnm) {
    size_t at = 0;
    auto number = [&](int* value) {
        while (at < bytes.size() && std::isspace(bytes[at])) ++at;
        if (at >= bytes.size() || !std::isdigit(bytes[at])) return false;
        *value = 0;
        while (at < bytes.size() && std::isdigit(bytes[at])) *value = *value * 10 + (bytes[at++] - '0');
        return true;
    };
    if (bytes.size() < 2 || bytes[0] != 'P' || (bytes[1] != '5' && bytes[1] != '6')) return false;
    pnm->channels = bytes[1] == '5' ? 1 : 3;
    at = 2;
    int maxval = 0;
    if (!number(&pnm->width) || !number(&pnm->height) || !number(&maxval) || maxval != 255) return false;
    ++at;  // the single white-space character before the samples
    size_t length = static_cast<size_t>(pnm->width) * pnm->height * pnm->channels;
    if (bytes.size() - at < length) return false;
    pnm->pixels.assign(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + length));
    return true;
}

// A picture with gradients, a wrap-around edge and a checkerboard: enough detail for the decoders'
// rounding and upsampling to show.
Pnm detailed_picture(int width, int height) {
    Pnm pnm{width, height, 3, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                pnm.pixels.push_back(static_cast<uint8_t>(x * 300 / width + y * 90 / height + c * 70 +
                                                          ((x / 24 + y / 24) % 2) * 40));
    return pnm;
}

// The PNM as an image record, bottom row first; grey becomes RGB.
ImageData* image_from_pnm(const Pnm& pnm) {
    auto* image = new ImageData;
    EXPECT_TRUE(image->init(pnm.channels == 1 ? IMAGE_GREY : IMAGE_RGB, pnm.width, pnm.height));
    size_t row_bytes = static_cast<size_t>(pnm.width) * pnm.channels;
    for (int y = 0; y < pnm.height; ++y)
        std::copy_n(pnm.pixels.begin() + static_cast<long>(y * row_bytes), row_bytes,
                    image->pixels + (pnm.height - 1 - y) * row_bytes);
    image->grey_to_rgb();
    return image;
}

Bytes pixels_of(const ImageData& image) {
    return Bytes(image.pixels, image.pixels + image.byte_length);
}

// Makes a JPEG in memory with libjpeg: components samples per pixel from sample(x, y, c), read in
// the input colour space and stored in the given one (JCS_UNKNOWN: libjpeg's default); a scan script
// when scans is not empty.
struct JpegShape {
    int width, height, components;
    J_COLOR_SPACE input_space;
    J_COLOR_SPACE stored_space = JCS_UNKNOWN;
    std::vector<jpeg_scan_info> scans = {};
    int quality = 75;
};

struct TestErrors {
    jpeg_error_mgr standard;
    jmp_buf recovery;
};

[[noreturn]] void test_jpeg_fatal(j_common_ptr cinfo) {
    char message[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, message);
    ADD_FAILURE() << "libjpeg refused the test file: " << message;
    std::longjmp(reinterpret_cast<TestErrors*>(cinfo->err)->recovery, 1);
}

template <typename Sample>
Bytes build_jpeg(const JpegShape& shape, Sample sample) {
    Bytes samples;
    for (int y = 0; y < shape.height; ++y)
        for (int x = 0; x < shape.width; ++x)
            for (int c = 0; c < shape.components; ++c) samples.push_back(sample(x, y, c));
    std::vector<JSAMPROW> rows;
    for (int y = 0; y < shape.height; ++y)
        rows.push_back(samples.data() + static_cast<size_t>(y) * shape.width * shape.components);

    jpeg_compress_struct cinfo{};
    TestErrors errors{};
    cinfo.err = jpeg_std_error(&errors.standard);
    errors.standard.error_exit = test_jpeg_fatal;
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    if (setjmp(errors.recovery)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &length);
    cinfo.image_width = static_cast<JDIMENSION>(shape.width);
    cinfo.image_height = static_cast<JDIMENSION>(shape.height);
    cinfo.input_components = shape.components;
    cinfo.in_color_space = shape.input_space;
    jpeg_set_defaults(&cinfo);
    if (shape.stored_space != JCS_UNKNOWN || shape.input_space == JCS_UNKNOWN)
        jpeg_set_colorspace(&cinfo, shape.stored_space);
    jpeg_set_quality(&cinfo, shape.quality, TRUE);
    if (!shape.scans.empty()) {
        cinfo.scan_info = shape.scans.data();
        cinfo.num_scans = static_cast<int>(shape.scans.size());
    }
    jpeg_start_compress(&cinfo, TRUE);
    jpeg_write_scanlines(&cinfo, rows.data(), static_cast<JDIMENSION>(rows.size()));
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    Bytes out(buffer, buffer + length);
    std::free(buffer);
    return out;
}

// libjpeg's standard progressive scan script for colour files (what cjpeg -progressive uses).
std::vector<jpeg_scan_info> progressive_rgb_script() {
    jpeg_compress_struct probe{};
    jpeg_error_mgr errors{};
    probe.err = jpeg_std_error(&errors);
    jpeg_create_compress(&probe);
    probe.in_color_space = JCS_RGB;
    probe.input_components = 3;
    jpeg_set_defaults(&probe);
    jpeg_simple_progression(&probe);
    std::vector<jpeg_scan_info> scans(probe.scan_info, probe.scan_info + probe.num_scans);
    jpeg_destroy_compress(&probe);
    return scans;
}

// A smooth picture sample: JPEG keeps it closely at ordinary qualities.
uint8_t smooth(int x, int y, int c) {
    return static_cast<uint8_t>(40 + x + y / 2 + c * 30);
}

std::u16string wide(const std::string& path) {
    return utf8_to_wide(path.data(), path.size());
}

class JpegToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"cjpeg", "djpeg"})
            if (!have_tool(tool)) GTEST_SKIP() << tool << " is missing (package libjpeg-turbo-progs)";
    }
    ScratchFolder folder;
};

// The decoder against djpeg at each scale: the INFO line names the denominator, the size the picture
// had and the size libjpeg decoded it to (djpeg's with -scale 1/d), and the pixels are djpeg's, bottom
// row first, fitted to the limits. Odd sizes leave partial blocks on both edges.
TEST_F(JpegToolTest, DecodesAsDjpegDoesAtEveryScale) {
    const int width = 843, height = 561;
    write_file(folder.file("in.ppm"), pnm_bytes(detailed_picture(width, height)));
    struct Variant {
        const char* name;
        const char* cjpeg_options;
    } variants[] = {
        {"baseline", "-baseline"},
        {"progressive", "-progressive"},
        {"greyscale", "-grayscale"},
        {"4:4:4 with restart markers", "-sample 1x1 -restart 1"},
    };
    for (const Variant& variant : variants) {
        std::string jpeg = folder.file("in.jpg");
        ASSERT_EQ(run("cjpeg " + std::string(variant.cjpeg_options) + " -outfile " + jpeg + " " + folder.file("in.ppm")), 0);
        Bytes file = read_file(jpeg);
        for (int d = 1; d <= 8; ++d) {
            std::string reference_path = folder.file("ref.pnm");
            ASSERT_EQ(run("djpeg -pnm -scale 1/" + std::to_string(d) + " -outfile " + reference_path + " " + jpeg), 0);
            Pnm reference;
            ASSERT_TRUE(parse_pnm(read_file(reference_path), &reference));
            // The limit on one side that makes d the smallest denominator within it.
            struct Limits {
                int32_t max_w, max_h;
            } limits[] = {{d == 1 ? 0 : width / d, 0}, {0, height / d}};
            for (const Limits& limit : limits) {
                SCOPED_TRACE(::testing::Message() << variant.name << ", 1/" << d << ", limits " << limit.max_w << "x"
                                                  << limit.max_h);
                LogCapture log;
                ImageData* image = decode_jpeg(file.data(), file.size(), limit.max_w, limit.max_h);
                ASSERT_NE(image, nullptr);
                ImageData* expected = image_from_pnm(reference);
                expected->fit_within(limit.max_w, limit.max_h);
                EXPECT_EQ(image->kind, IMAGE_RGB);
                EXPECT_EQ(image->width, expected->width);
                EXPECT_EQ(image->height, expected->height);
                EXPECT_TRUE(pixels_of(*image) == pixels_of(*expected)) << "pixels differ from djpeg's";
                std::string line = "Scaling image by 1/" + std::to_string(d) + " (was 843x561, now " +
                                   std::to_string(reference.width) + "x" + std::to_string(reference.height) + ")";
                if (d == 1)
                    EXPECT_FALSE(log.contains("Scaling image")) << "no reduction, no line";
                else
                    EXPECT_TRUE(log.contains(line)) << line;
                image_data_destroy(expected);
                image_data_destroy(image);
            }
        }
    }
}

// A 4000 x 3000 picture asked for within different limits: the denominator, the INFO line and the
// final size.
TEST(JpegCodec, LargePicturesAreDecodedReducedAndFittedExactly) {
    Bytes file = build_jpeg({4000, 3000, 3, JCS_RGB},
                            [](int x, int y, int c) { return static_cast<uint8_t>((x / 8 + y / 8 + c * 50) & 0xFF); });
    ASSERT_FALSE(file.empty());
    struct Case {
        int32_t max_w, max_h;
        const char* line;  // null: no scaling line
        int32_t width, height;
    } cases[] = {
        {500, 0, "Scaling image by 1/8 (was 4000x3000, now 500x375)", 500, 375},
        {1000, 1000, "Scaling image by 1/4 (was 4000x3000, now 1000x750)", 1000, 750},
        {0, 1500, "Scaling image by 1/2 (was 4000x3000, now 2000x1500)", 2000, 1500},
        // A denominator beyond 8 is held at 8; the fit does the rest.
        {300, 0, "Scaling image by 1/8 (was 4000x3000, now 500x375)", 300, 225},
        {5000, 5000, nullptr, 4000, 3000},
        {4000, 3000, nullptr, 4000, 3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.max_w << "x" << c.max_h);
        LogCapture log;
        ImageData* image = decode_jpeg(file.data(), file.size(), c.max_w, c.max_h);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width, c.width);
        EXPECT_EQ(image->height, c.height);
        if (c.line)
            EXPECT_TRUE(log.contains(c.line));
        else
            EXPECT_FALSE(log.contains("Scaling image"));
        image_data_destroy(image);
    }
}

// Four-component files (CMYK and YCCK, both handed out as CMYK) keep their four channels as they come,
// with alpha 255; a component count the image record cannot hold gives nothing, silently.
TEST(JpegCodec, FourComponentFilesAreOpaqueAndOtherCountsAreRefused) {
    auto cmyk = [](int x, int y, int c) { return static_cast<uint8_t>(30 + x * 2 + y + c * 40); };
    for (J_COLOR_SPACE stored : {JCS_CMYK, JCS_YCCK}) {
        SCOPED_TRACE(stored == JCS_CMYK ? "CMYK" : "YCCK");
        Bytes file = build_jpeg({48, 32, 4, JCS_CMYK, stored, {}, 95}, cmyk);
        ASSERT_FALSE(file.empty());
        ImageData* image = decode_jpeg(file.data(), file.size(), 0, 0);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->kind, IMAGE_RGBA);
        ASSERT_EQ(image->width, 48);
        ASSERT_EQ(image->height, 32);
        int worst = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 48; ++x) {
                const uint8_t* pixel = image->pixels + ((31 - y) * 48 + x) * 4;
                for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(pixel[c] - cmyk(x, y, c)));
                EXPECT_EQ(pixel[3], 255) << "alpha replaces the fourth channel";
            }
        }
        EXPECT_LE(worst, 12) << "the channels come through without colour conversion";
        image_data_destroy(image);
    }
    Bytes two = build_jpeg({16, 16, 2, JCS_UNKNOWN}, [](int x, int, int c) { return static_cast<uint8_t>(x * 10 + c); });
    ASSERT_FALSE(two.empty());
    LogCapture log;
    EXPECT_EQ(decode_jpeg(two.data(), two.size(), 0, 0), nullptr);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

// Bytes that are not JPEG give nothing silently; every cut of a file decodes to nothing or to a whole
// image of the right size; data missing at the end read as the end of the image, with libjpeg's
// warning; a marker that claims more bytes than there are, and a corrupt header, give nothing.
TEST(JpegCodec, ForeignTruncatedAndCorruptBytes) {
    for (const Bytes& bytes : {Bytes{}, Bytes{0xFF}, Bytes{0xFF, 0xD9}, Bytes{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A},
                               Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}}) {
        LogCapture log;
        EXPECT_EQ(decode_jpeg(bytes.data(), bytes.size(), 0, 0), nullptr) << bytes.size() << " bytes";
        EXPECT_TRUE(log.lines().empty()) << "not JPEG bytes are refused without a message";
    }
    {
        Bytes garbage = {0xFF, 0xD8, 0x00, 0x11, 0x22, 0x33, 0x44};
        LogCapture log;
        EXPECT_EQ(decode_jpeg(garbage.data(), garbage.size(), 0, 0), nullptr);
        EXPECT_FALSE(log.lines().empty()) << "libjpeg's error reaches the log";
    }
    {
        // An application marker whose length reaches past the end: the skip reads the end marker.
        Bytes overlong = {0xFF, 0xD8, 0xFF, 0xE1, 0xFF, 0xF0, 'E', 'x', 'i', 'f', 0, 0};
        LogCapture log;
        EXPECT_EQ(decode_jpeg(overlong.data(), overlong.size(), 0, 0), nullptr);
        EXPECT_TRUE(log.contains("Premature end of JPEG file"));
    }

    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        JpegShape shape{64, 48, 3, JCS_RGB};
        if (progressive) shape.scans = progressive_rgb_script();
        Bytes file = build_jpeg(shape, [](int x, int y, int c) { return static_cast<uint8_t>(x * 3 + y * 5 + c * 60); });
        ASSERT_GT(file.size(), 100u);
        ImageData* whole = decode_jpeg(file.data(), file.size(), 0, 0);
        ASSERT_NE(whole, nullptr);
        int decoded = 0;
        for (size_t length = 0; length < file.size(); ++length) {
            for (int32_t limit : {0, 16}) {
                ImageData* image = decode_jpeg(file.data(), length, limit, 0);
                if (!image) continue;
                ++decoded;
                EXPECT_EQ(image->kind, IMAGE_RGB) << "cut at " << length;
                EXPECT_EQ(image->width, limit ? 16 : 64) << "cut at " << length;
                EXPECT_EQ(image->height, limit ? 12 : 48) << "cut at " << length;
                EXPECT_EQ(image->byte_length, image->width * image->height * 3);
                image_data_destroy(image);
            }
        }
        EXPECT_GT(decoded, static_cast<int>(file.size())) << "cuts after the header decode";
        {
            LogCapture log;
            ImageData* no_end = decode_jpeg(file.data(), file.size() - 2, 0, 0);
            ASSERT_NE(no_end, nullptr);
            EXPECT_TRUE(log.contains("Premature end of JPEG file"));
            EXPECT_TRUE(pixels_of(*no_end) == pixels_of(*whole)) << "only the end marker was missing";
            image_data_destroy(no_end);
        }
        {
            LogCapture log;
            // Half-way into the entropy-coded data of the last scan.
            size_t sos = file.size() - 2;
            while (sos > 0 && !(file[sos] == 0xFF && file[sos + 1] == 0xDA)) --sos;
            size_t data_start = sos + 2 + (file[sos + 2] << 8 | file[sos + 3]);
            ASSERT_LT(data_start, file.size() - 2);
            ImageData* half = decode_jpeg(file.data(), (data_start + file.size() - 2) / 2, 0, 0);
            EXPECT_NE(half, nullptr) << "a cut inside the scan data still decodes";
            EXPECT_TRUE(log.contains("Premature end of JPEG file"));
            image_data_destroy(half);
        }
        image_data_destroy(whole);
    }
}

// Frame headers whose image could not be held are refused before anything is decoded, over a few
// bytes of data: a progressive file keeps every coefficient of the picture until its last scan, and
// buffers beyond libjpeg's working-memory cap are refused (24000 x 24000 at 4:2:0, 1.7 GB of
// coefficients); a baseline one needs no such buffers but an image beyond the record's 31-bit byte
// length (50000 x 50000 RGB). Smaller sizes in the same headers decode, the missing data read as the
// end of the image.
TEST(JpegCodec, HeadersBeyondTheMemoryLimitsAreRefused) {
    struct Case {
        bool progressive;
        int side;
        const char* line;  // null: the file decodes
    } cases[] = {
        {true, 24000, "Backing store not supported"},
        {true, 2000, nullptr},
        {false, 50000, "Couldn't create image."},
        {false, 2000, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.progressive ? "progressive " : "baseline ") << c.side);
        JpegShape shape{16, 16, 3, JCS_RGB};
        if (c.progressive) shape.scans = progressive_rgb_script();
        Bytes file = build_jpeg(shape, smooth);
        ASSERT_FALSE(file.empty());
        uint8_t frame_marker = c.progressive ? 0xC2 : 0xC0;
        size_t sof = 2;
        while (sof + 9 < file.size() && !(file[sof] == 0xFF && file[sof + 1] == frame_marker)) ++sof;
        ASSERT_LT(sof + 9, file.size());
        for (size_t at : {sof + 5, sof + 7}) {
            file[at] = static_cast<uint8_t>(c.side >> 8);
            file[at + 1] = static_cast<uint8_t>(c.side);
        }
        LogCapture log;
        ImageData* image = decode_jpeg(file.data(), file.size(), 0, 0);
        EXPECT_EQ(image == nullptr, c.line != nullptr);
        if (c.line) {
            EXPECT_TRUE(log.contains(c.line));
        }
        if (image) {
            EXPECT_EQ(image->width, c.side);
        }
        image_data_destroy(image);
    }
}

// A progressive grey file of exactly `count` scans: the DC scan, then each AC coefficient in a band
// of its own, sent first at some point transform and refined bit by bit down to 0.
std::vector<jpeg_scan_info> scan_script(int count) {
    std::vector<jpeg_scan_info> scans = {{1, {0, 0, 0, 0}, 0, 0, 0, 0}};
    int ac_scans = count - 1;  // 63 bands sharing these, 1 to 10 scans each
    for (int k = 1; k <= 63; ++k) {
        int left_bands = 63 - k;
        int ladder = std::min(10, ac_scans - left_bands);
        ac_scans -= ladder;
        scans.push_back({1, {0, 0, 0, 0}, k, k, 0, ladder - 1});
        for (int al = ladder - 2; al >= 0; --al) scans.push_back({1, {0, 0, 0, 0}, k, k, al + 1, al});
    }
    return scans;
}

TEST(JpegCodec, FilesWithTooManyScansAreRefused) {
    for (int count : {kJpegMaxScans, kJpegMaxScans + 1}) {
        SCOPED_TRACE(count);
        std::vector<jpeg_scan_info> scans = scan_script(count);
        ASSERT_EQ(static_cast<int>(scans.size()), count);
        Bytes file = build_jpeg({16, 16, 1, JCS_GRAYSCALE, JCS_GRAYSCALE, scans},
                                [](int x, int y, int) { return static_cast<uint8_t>(x * 16 + y); });
        ASSERT_FALSE(file.empty());
        LogCapture log;
        ImageData* image = decode_jpeg(file.data(), file.size(), 0, 0);
        EXPECT_EQ(image != nullptr, count <= kJpegMaxScans);
        EXPECT_EQ(log.contains("JPEG file has more than 500 scans."), count > kJpegMaxScans);
        image_data_destroy(image);
    }
}

// An image of the kind filled from the smooth picture (alpha, for RGBA, a pattern of its own).
ImageData* smooth_image(uint32_t kind, int32_t width, int32_t height) {
    auto* image = new ImageData;
    EXPECT_TRUE(image->init(kind, width, height));
    int bpp = image->bytes_per_pixel;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* pixel = image->pixels + (static_cast<size_t>(y) * width + x) * bpp;
            for (int c = 0; c < bpp; ++c) pixel[c] = c == 3 ? static_cast<uint8_t>(x * 37 + y) : smooth(x, y, c);
        }
    }
    return image;
}

// Written files decode back to the picture within JPEG's loss; BGR and RGBA images make the very file
// their RGB twin makes (red and blue put back in place, alpha left out).
TEST(JpegCodec, EncodedImagesDecodeToTheSamePicture) {
    ScratchFolder folder;
    ImageData* rgb = smooth_image(IMAGE_RGB, 61, 37);
    std::string rgb_path = folder.file("rgb.jpg");
    ASSERT_EQ(encode_jpeg(wide(rgb_path), *rgb, 0.8f), 0);
    Bytes rgb_file = read_file(rgb_path);
    ASSERT_GT(rgb_file.size(), 2u);
    EXPECT_EQ(rgb_file[0], 0xFF);
    EXPECT_EQ(rgb_file[1], 0xD8);

    for (uint32_t kind : {IMAGE_GREY, IMAGE_RGB}) {
        SCOPED_TRACE(kind);
        ImageData* image = smooth_image(kind, 61, 37);
        std::string path = folder.file("round.jpg");
        ASSERT_EQ(encode_jpeg(wide(path), *image, 0.8f), 0);
        Bytes file = read_file(path);
        ImageData* back = decode_jpeg(file.data(), file.size(), 0, 0);
        ASSERT_NE(back, nullptr);
        ImageData* expected = image_data_clone(*image);
        expected->grey_to_rgb();
        ASSERT_EQ(back->kind, IMAGE_RGB);
        ASSERT_EQ(back->width, 61);
        ASSERT_EQ(back->height, 37);
        int worst = 0;
        long total = 0;
        for (int32_t i = 0; i < back->byte_length; ++i) {
            int error = std::abs(back->pixels[i] - expected->pixels[i]);
            worst = std::max(worst, error);
            total += error;
        }
        EXPECT_LE(worst, 8) << "the picture's top row was written first";
        EXPECT_LE(static_cast<double>(total) / back->byte_length, 1.5);
        image_data_destroy(expected);
        image_data_destroy(back);
        image_data_destroy(image);
    }

    ImageData* bgr = image_data_clone(*rgb);
    bgr->kind = IMAGE_BGR;
    for (int32_t i = 0; i < bgr->byte_length; i += 3) std::swap(bgr->pixels[i], bgr->pixels[i + 2]);
    ImageData* rgba = smooth_image(IMAGE_RGBA, 61, 37);
    for (const ImageData* twin : {bgr, rgba}) {
        SCOPED_TRACE(twin->kind);
        std::string path = folder.file("twin.jpg");
        ASSERT_EQ(encode_jpeg(wide(path), *twin, 0.8f), 0);
        EXPECT_TRUE(read_file(path) == rgb_file);
    }
    image_data_destroy(rgba);
    image_data_destroy(bgr);
    image_data_destroy(rgb);
}

// The first value of the first quantisation table in a file (the luminance DC step).
int first_quantisation_step(const Bytes& file) {
    for (size_t i = 2; i + 5 < file.size(); ++i)
        if (file[i] == 0xFF && file[i + 1] == 0xDB) return file[i + 5];
    return -1;
}

// The quality is a fraction, clamped to 0..1 and truncated to libjpeg's 0..100 (which raises 0 to 1);
// baseline tables keep every step within 255. The standard luminance table starts at 16, scaled by
// 200 - 2q percent above quality 50 and 5000 / q percent below.
TEST(JpegCodec, QualityIsAFractionOfLibjpegQuality) {
    ScratchFolder folder;
    ImageData* image = smooth_image(IMAGE_RGB, 16, 16);
    struct Case {
        float quality;
        int step;
    } cases[] = {
        {0.8f, 6},  {0.809f, 6}, {0.79f, 7}, {0.799f, 7}, {0.9f, 3}, {0.5f, 16}, {1.0f, 1}, {1.5f, 1},
        {0.0f, 255}, {-2.0f, 255}, {std::numeric_limits<float>::quiet_NaN(), 255}, {0.25f, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quality);
        std::string path = folder.file("q.jpg");
        ASSERT_EQ(encode_jpeg(wide(path), *image, c.quality), 0);
        EXPECT_EQ(first_quantisation_step(read_file(path)), c.step);
    }
    image_data_destroy(image);
}

// Quality 0.8 writes the very file cjpeg writes at -quality 80 -baseline.
TEST_F(JpegToolTest, QualityPointEightMatchesCjpegQuality80) {
    Pnm picture = detailed_picture(99, 71);
    write_file(folder.file("in.ppm"), pnm_bytes(picture));
    ASSERT_EQ(run("cjpeg -quality 80 -baseline -outfile " + folder.file("cjpeg.jpg") + " " + folder.file("in.ppm")), 0);
    ImageData* image = image_from_pnm(picture);
    ASSERT_EQ(encode_jpeg(wide(folder.file("ours.jpg")), *image, 0.8f), 0);
    EXPECT_TRUE(read_file(folder.file("ours.jpg")) == read_file(folder.file("cjpeg.jpg")));
    image_data_destroy(image);
}

TEST(JpegCodec, EncodingFailuresLeaveNoFile) {
    ScratchFolder folder;
    std::string path = folder.file("out.jpg");
    std::u16string name = wide(path);
    ImageData* image = smooth_image(IMAGE_RGB, 8, 8);

    ImageData unknown = *image;
    for (uint32_t kind : {0u, 5u}) {
        unknown.kind = kind;
        EXPECT_EQ(encode_jpeg(name, unknown, 0.8f), -1) << kind;
    }
    ImageData empty;
    ASSERT_TRUE(empty.init(IMAGE_RGB, 0, 0));
    {
        LogCapture log;
        EXPECT_EQ(encode_jpeg(name, empty, 0.8f), -1) << "libjpeg refuses an empty image";
        EXPECT_FALSE(log.lines().empty());
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(encode_jpeg(wide(folder.file("missing/out.jpg")), *image, 0.8f), -1);
    image_data_destroy(image);
}

// Writes a noisy picture far larger than 8 KB to the path with the process's file size limit at 8 KB
// (standing in for a full disk) and exits 0 when the encoder answered -1 and left no file.
[[noreturn]] void write_beyond_size_limit(const std::string& path) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{8192, 8192};
    setrlimit(RLIMIT_FSIZE, &limit);
    ImageData image;
    image.init(IMAGE_RGB, 256, 256);
    uint32_t noise = 12345;
    for (int32_t i = 0; i < image.byte_length; ++i)
        image.pixels[i] = static_cast<uint8_t>((noise = noise * 1103515245 + 12345) >> 16);
    int result = encode_jpeg(wide(path), image, 1.0f);
    std::exit(result == -1 && !std::filesystem::exists(path) ? 0 : 1);
}

// A write that fails half-way answers -1 and removes the partial file.
TEST(JpegCodecDeathTest, AWriteThatFailsHalfWayRemovesTheFile) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child process runs the test again: the path must be the same in both.
    std::string path = testing::TempDir() + "quorel_jpeg_partial_write.jpg";
    std::remove(path.c_str());
    EXPECT_EXIT(write_beyond_size_limit(path), testing::ExitedWithCode(0), "");
    EXPECT_FALSE(std::filesystem::exists(path));
}

// The image files' dispatch reaches the codec by extension and by the first bytes, with the limits.
TEST(JpegCodec, ImageFilesLoadAndSaveThroughTheCodec) {
    restore_builtin_image_codecs();
    Bytes file = build_jpeg({400, 300, 3, JCS_RGB}, smooth);
    ASSERT_FALSE(file.empty());
    for (const char16_t* name : {u"photo.JPG", u"photo.jpeg", u"photo.zapc", u"picture", u"picture.dat"}) {
        SCOPED_TRACE(wide_to_utf8_string(name));
        ImageData* image = load_image_from_memory(name, file.data(), file.size(), 100, 100);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width, 100);
        EXPECT_EQ(image->height, 75);
        image_data_destroy(image);
    }
    const Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0};
    EXPECT_EQ(load_image_from_memory(u"x.jpg", png.data(), png.size(), 0, 0), nullptr);

    ScratchFolder folder;
    ImageData* image = smooth_image(IMAGE_RGB, 20, 10);
    ASSERT_EQ(save_image_file(wide(folder.file("out.jpg")), *image, 0.8f), 0);
    ASSERT_EQ(encode_jpeg(wide(folder.file("direct.jpg")), *image, 0.8f), 0);
    EXPECT_TRUE(read_file(folder.file("out.jpg")) == read_file(folder.file("direct.jpg")));
    EXPECT_EQ(first_quantisation_step(read_file(folder.file("out.jpg"))), 6) << "quality 80";
    EXPECT_EQ(save_image_file(wide(folder.file("out.jpeg")), *image, 0.8f), -1);
    EXPECT_FALSE(std::filesystem::exists(folder.file("out.jpeg")));
    image_data_destroy(image);
}

}  // namespace
