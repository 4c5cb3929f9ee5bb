// The image_buffer record: its shared routines and saving.
#include "objects/images/image_buffer_object.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "helpers/script_strings.h"
#include "helpers/temp_folder.h"
#include "support/images/image_files.h"

namespace {

// A 3 x 2 RGB image with distinct bytes.
ImageData* small_rgb() {
    auto* image = new ImageData;
    EXPECT_TRUE(image->init(IMAGE_RGB, 3, 2));
    for (int32_t i = 0; i < image->byte_length; ++i) image->pixels[i] = static_cast<uint8_t>(i * 13);
    return image;
}

TEST(ImageBufferObject, RoutinesKeepTheSizeAndStampInStep) {
    image_buffer buffer;
    C1__v__PZ12IMAGE_BUFFER(&buffer);
    EXPECT_EQ(buffer.UPDATED, 0u);
    EXPECT_EQ(buffer.base.type, -4);
    buffer.native = {5.0f, 7.0f};  // a script may set the size of an empty buffer
    EXPECT_FALSE(image_buffer_has_pixels(&buffer));
    EXPECT_EQ(buffer.native.x, 0.0f);
    EXPECT_EQ(buffer.native.y, 0.0f);

    image_buffer_set_image(&buffer, small_rgb());
    EXPECT_TRUE(image_buffer_has_pixels(&buffer));
    EXPECT_EQ(buffer.native.x, 3.0f);
    EXPECT_EQ(buffer.native.y, 2.0f);
    EXPECT_NE(buffer.UPDATED, 0u);

    image_buffer_drop_image(&buffer);
    EXPECT_EQ(buffer.IMAGE_OUT, nullptr);
    EXPECT_EQ(buffer.native.x, 0.0f);
    image_buffer_set_image(&buffer, small_rgb());
    D1__v__PZ12IMAGE_BUFFER(&buffer);  // releases the image (checked under the sanitizers)
}

TEST(ImageBufferObject, SaveAsWritesByExtensionAndRefreshesNothing) {
    ScratchFolder folder;
    ScriptStrings text;
    image_buffer buffer;
    C1__v__PZ12IMAGE_BUFFER(&buffer);
    EXPECT_FALSE(save_as__b__PZ12IMAGE_BUFFERPZ6stringf(&buffer, text(folder.file("empty.png")), 1.0f));
    EXPECT_FALSE(std::filesystem::exists(folder.file("empty.png")));

    image_buffer_set_image(&buffer, small_rgb());
    uint32_t stamp = buffer.UPDATED;
    EXPECT_FALSE(save_as__b__PZ12IMAGE_BUFFERPZ6stringf(&buffer, nullptr, 1.0f));
    EXPECT_FALSE(save_as__b__PZ12IMAGE_BUFFERPZ6stringf(&buffer, text(folder.file("out.bmp")), 1.0f));
    EXPECT_FALSE(std::filesystem::exists(folder.file("out.bmp")));
    ASSERT_TRUE(save_as__b__PZ12IMAGE_BUFFERPZ6stringf(&buffer, text(folder.file("out.png")), 1.0f));
    EXPECT_EQ(buffer.UPDATED, stamp);

    std::ifstream in(folder.file("out.png"), std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ImageData* back = load_image_from_memory(u"out.png", bytes.data(), bytes.size(), 0, 0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(back->pixels, back->pixels + back->byte_length),
              std::vector<uint8_t>(buffer.IMAGE_OUT->pixels, buffer.IMAGE_OUT->pixels + buffer.IMAGE_OUT->byte_length));
    image_data_destroy(back);
    D1__v__PZ12IMAGE_BUFFER(&buffer);
}

}  // namespace
