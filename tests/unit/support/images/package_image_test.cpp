// Package images: the element document around the APT1 stream, and its failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "helpers/temp_folder.h"
#include "support/core/text_codecs.h"
#include "support/images/image_files.h"
#include "support/images/package_image.h"
#include "support/packages/ebml_stream.h"

namespace {

// A document with the given top-level id holding an Image element with a data child of the bytes.
std::string package_document(uint32_t top_id, const std::vector<uint8_t>& data) {
    std::string out;
    EbmlStream writer;
    writer.set_output(&out);
    writer.start_master(top_id);
    writer.start_master(0x4E9A);
    writer.write_id(0x82);
    writer.write_uint(5);
    writer.write_id(0x89);
    writer.write_binary(data.data(), data.size());
    writer.end_master();
    writer.end_master();
    return out;
}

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
    EXPECT_FALSE(std::filesystem::exists(path));
    bgr.release_pixels();
}

}  // namespace
