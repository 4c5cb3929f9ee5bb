// Package images: the element document around the APT1 stream, and its failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "helpers/temp_folder.h"
#include "support/core/text_codecs.h"
#include "support/images/apt1_codec.h"
#include "support/images/image_files.h"
#include "support/images/package_image.h"
#include "support/packages/ebml_stream.h"

namespace {

// A document with the given top-level id holding an Image element with a data child of the bytes.
std::string package_document(uint32_t top_id, const std::vector<uint8_t>& data) {
    std::string out;
    EbmlStream writer;
    writer.set_output(&out);
    // The two ids nest as top element and Image, and each end_master below closes the innermost
    // master still open, so there must be one for each start.
    writer.start_master(top_id);
    writer.start_master(0x4E9A);
    writer.write_id(0x82);
    // The width says 5 whatever the stream holds, so a decoded image 5 wide would show that the
    // reader trusted this element over the stream.
    writer.write_uint(5);
    writer.write_id(0x89);
    writer.write_binary(data.data(), data.size());
    writer.end_master();
    writer.end_master();
    return out;
}

// Binary mode keeps line-end bytes as they are. A file that cannot be opened gives an empty
// string, not an error.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An image of the kind and size with random pixels.
ImageData* random_image(uint32_t kind, int32_t width, int32_t height, uint32_t seed) {
    // The image comes from new and belongs to the caller, who hands it to image_data_destroy.
    auto* image = new ImageData;
    EXPECT_TRUE(image->init(kind, width, height));
    std::mt19937 random(seed);
    // Each draw has 32 bits and the cast keeps the low 8. The same seed always gives the same
    // pixels.
    for (int32_t i = 0; i < image->byte_length; ++i) image->pixels[i] = static_cast<uint8_t>(random());
    return image;
}

std::vector<uint8_t> pixels_of(const ImageData& image) {
    return {image.pixels, image.pixels + image.byte_length};
}

// The float stored in the quality element (0xD6) of a package image file, or -1 when missing.
double stored_quality(const std::string& document) {
    // One flat loop walks the nested document: entering a master makes its children the next
    // elements read, while skipping passes over a whole body. Each body has to be entered, read or
    // skipped, or the next header would be read from the middle of it.
    EbmlStream reader;
    reader.set_input(reinterpret_cast<const uint8_t*>(document.data()), document.size());
    uint32_t id;
    uint64_t size;
    while (ebml_read_element(reader, &id, &size) == 0) {
        if (id == 0x612D || id == 0x4E9A) {
            reader.enter_master(id, size);
        } else if (id == 0xD6) {
            return reader.read_float(size);
        } else {
            reader.skip(size);
        }
    }
    // Stored qualities lie between 0 and 1, so -1 cannot be mistaken for one.
    return -1;
}

// The two zeros are the size limits and mean no limit. A non-null result belongs to the caller.
ImageData* read_document(const std::string& document) {
    return qrl_image_read(reinterpret_cast<const uint8_t*>(document.data()), document.size(), 0, 0);
}

TEST(PackageImage, DocumentsWithoutAReadableStreamGiveNone) {
    std::vector<uint8_t> not_apt1 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    std::string good_shape = package_document(0x612D, not_apt1);
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty input", ""},
        {"first element is not a Resource", package_document(0x4E9A, not_apt1)},
        {"no data element", package_document(0x612D, {})},
        {"stream the decoder refuses", good_shape},
        {"cut in the middle", good_shape.substr(0, good_shape.size() / 2)},
        {"cut inside the first header", good_shape.substr(0, 1)},
    };
    // EXPECT instead of ASSERT lets the remaining cases run after a failure, and an image returned
    // by mistake is still freed.
    for (const Case& c : cases) {
        ImageData* image = read_document(c.bytes);
        EXPECT_EQ(image, nullptr) << c.what;
        image_data_destroy(image);
    }
}

TEST(PackageImage, WriterRefusesKindsItCannotStoreAndLeavesNoFile) {
    ScratchFolder folder;
    std::string path = folder.file("bgr.qrl");
    ImageData bgr;
    ASSERT_TRUE(bgr.init(IMAGE_BGR, 2, 2));
    std::fill(bgr.pixels, bgr.pixels + bgr.byte_length, 7);
    EXPECT_EQ(qrl_image_write(utf8_string_to_wide(path), bgr, 0.5f), -1);
    EXPECT_EQ(save_image_file(utf8_string_to_wide(path), bgr, 0.5f), -1);
    // One check after both calls covers the direct writer and the one that picks a format.
    EXPECT_FALSE(std::filesystem::exists(path));
    // The image is a local object, so just its pixels are given back here.
    bgr.release_pixels();
}

TEST(PackageImage, WrittenImagesReadBackExactlyAtFullQuality) {
    ScratchFolder folder;
    for (uint32_t kind : {IMAGE_GREY, IMAGE_RGB, IMAGE_RGBA}) {
        ImageData* image = random_image(kind, 33, 17, kind);
        // All three kinds use the same file name, so each save has to replace the file before it.
        std::string path = folder.file("image.qrl");
        ASSERT_EQ(save_image_file(utf8_string_to_wide(path), *image, 1.0f), 0) << kind;
        std::string bytes = read_file(path);
        // The name is in upper case while the file was saved as image.qrl, so the loader must find
        // the format without regard to case.
        ImageData* back = load_image_from_memory(u"IMAGE.QRL", reinterpret_cast<const uint8_t*>(bytes.data()),
                                                 bytes.size(), 0, 0);
        ASSERT_NE(back, nullptr) << kind;
        EXPECT_EQ(back->kind, kind);
        EXPECT_EQ(back->width, 33);
        EXPECT_EQ(back->height, 17);
        EXPECT_EQ(pixels_of(*back), pixels_of(*image)) << kind;
        image_data_destroy(back);

        // Only the height is limited. 33 x 17 shrunk to height 10 gives a width of 33 * 10 / 17 =
        // 19.4, which becomes 19.
        back = qrl_image_read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 0, 10);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->height, 10);  // shrunk to the limit, keeping the aspect
        EXPECT_EQ(back->width, 19);
        image_data_destroy(back);
        image_data_destroy(image);
    }
}

TEST(PackageImage, QualityIsClampedAndTheStreamDecidesTheSize) {
    ScratchFolder folder;
    ImageData* image = random_image(IMAGE_RGB, 8, 6, 1);
    // Values above 1 are stored as 1 and values below 0 as 0. The value 0.5 is exact in binary, so
    // it survives float storage and can be compared with EXPECT_EQ.
    for (auto [given, stored] : {std::pair{1.5f, 1.0}, std::pair{-0.2f, 0.0}, std::pair{0.5f, 0.5}}) {
        std::string path = folder.file("q.qrl");
        ASSERT_EQ(qrl_image_write(utf8_string_to_wide(path), *image, given), 0) << given;
        EXPECT_EQ(stored_quality(read_file(path)), stored) << given;
    }

    // A width element of 5 beside a stream of an 8 x 6 image: the stream's size wins.
    std::vector<uint8_t> stream = apt_encode(*image, 1.0f);
    // An empty stream would make the read below fail for a reason that has nothing to do with the
    // size.
    ASSERT_FALSE(stream.empty());
    ImageData* back = read_document(package_document(0x612D, stream));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->width, 8);
    EXPECT_EQ(back->height, 6);
    image_data_destroy(back);
    image_data_destroy(image);
}

}  // namespace
