// image_source: its picture is a copy of the file's picture at its size limits, reloaded by each of
// its three setters; missing and broken files leave it empty.
#include "objects/images/image_source_object.h"

#include <gtest/gtest.h>

#include <fstream>

#include "helpers/script_strings.h"
#include "helpers/temp_folder.h"
#include "helpers/thumbnail_fixture.h"
#include "host/assets/asset_caches.h"
#include "helpers/log_capture.h"
#include "objects/gpu/texture_objects.h"
#include "helpers/scanned_fixture.h"

namespace {

// Each test writes PNG files into a scratch folder, puts values into the object's public fields
// and then calls the matching setter, because a plain field assignment runs no code by itself. The
// result is read back from base: the picture, its size and its change mark. SetUp constructs the
// object in place and TearDown destroys it, then empties the image and file caches, which belong
// to the process and would otherwise carry pictures from one test into the next.
class ImageSourceObject : public ScannedFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(process_asset_caches());
        C1__v__PZ12image_source(&source);
    }
    void TearDown() override {
        // The fixture's members are destroyed after TearDown, so the file name string still exists
        // while the object is torn down.
        D1__v__PZ12image_source(&source);
        process_asset_caches()->image_cache.clear();
        process_asset_caches()->file_cache.clear();
    }
    void set_file(const std::string& file) {
        source.filename = text(file);
        on_set_filename__v__PZ12image_source(&source);
    }

    ScratchFolder folder;
    ScriptStrings text;
    image_source source{};
};

TEST_F(ImageSourceObject, SettersCopyThePictureAtTheLimits) {
    EXPECT_EQ(source.filename, nullptr);
    EXPECT_EQ(source.base.IMAGE_OUT, nullptr);
    std::string file = folder.file("red.png");
    ASSERT_FALSE(one_colour_png(file, 40, 20, 200).empty());
    set_file(file);
    ASSERT_TRUE(source.base.IMAGE_OUT);
    EXPECT_EQ(source.base.native.x, 40.0f);
    EXPECT_EQ(source.base.native.y, 20.0f);
    EXPECT_NE(source.base.UPDATED, 0u);
    EXPECT_EQ(source.base.IMAGE_OUT->pixels[0], 200);
    auto entry = image_cache_get(string_to_wstring(source.filename), 0, 0);
    ASSERT_TRUE(entry && entry->image());
    // Compares addresses, not pixels: equal colours would look the same whether the buffer is
    // shared or copied.
    EXPECT_NE(entry->image()->pixels, source.base.IMAGE_OUT->pixels) << "a copy: operations never touch the cache";

    struct Step {
        int32_t max_width, max_height;
        void (*setter)(image_source*);
        float width, height;
    };
    // The smaller ratio wins and 0 means no limit. For 40x20, width 10 gives 1/4 and so 10x5;
    // adding height 4 gives 1/5 and so 8x4.
    const Step steps[] = {
            {10, 0, on_set_max_width__v__PZ12image_source, 10, 5},
            {10, 4, on_set_max_height__v__PZ12image_source, 8, 4},
            {0, 0, on_set_max_height__v__PZ12image_source, 40, 20},
    };
    for (const Step& s : steps) {
        source.max_width = s.max_width;
        source.max_height = s.max_height;
        // Both limits are already stored when one setter runs, so it must apply both. The last
        // step calls only the height setter, yet the width must return to 40.
        s.setter(&source);
        ASSERT_TRUE(source.base.IMAGE_OUT);
        EXPECT_EQ(source.base.native.x, s.width) << s.max_width << "x" << s.max_height;
        EXPECT_EQ(source.base.native.y, s.height) << s.max_width << "x" << s.max_height;
    }

    set_file("");
    EXPECT_EQ(source.base.IMAGE_OUT, nullptr);
    EXPECT_EQ(source.base.native.x, 0.0f);
}

TEST_F(ImageSourceObject, MissingAndBrokenFilesLeaveItEmpty) {
    std::string good = folder.file("good.png");
    ASSERT_FALSE(one_colour_png(good, 4, 4, 1).empty());
    {
        // The inner block closes the stream, so the bytes are on disk before the load.
        std::ofstream broken(folder.file("broken.png"), std::ios::binary);
        broken << "\x89PNG\r\n\x1a\ntruncated";
    }
    for (const std::string& file : {folder.file("missing.png"), folder.file("broken.png")}) {
        // A good picture is loaded first in each round, so an empty result comes from the failed
        // load and not from the starting state.
        set_file(good);
        ASSERT_TRUE(source.base.IMAGE_OUT);
        set_file(file);
        EXPECT_EQ(source.base.IMAGE_OUT, nullptr) << file;
        EXPECT_EQ(source.base.native.x, 0.0f) << file;
        EXPECT_EQ(source.base.native.y, 0.0f) << file;
    }
}

}  // namespace

namespace {

// The copy into a texture needs a picture and a device texture; without either it answers false.
TEST_F(ImageSourceObject, CopyIntoATextureNeedsAPictureAndADeviceTexture) {
    texture_2d texture{};
    texture_2d_init(&texture);
    EXPECT_FALSE(to_texture__b__PZ12image_sourcePZ10texture_2d(&source, &texture)) << "no picture";
    std::string file = folder.file("small.png");
    ASSERT_FALSE(one_colour_png(file, 4, 2, 9).empty());
    set_file(file);
    ASSERT_TRUE(source.base.IMAGE_OUT);
    EXPECT_FALSE(to_texture__b__PZ12image_sourcePZ10texture_2d(&source, nullptr));
    // Capture starts after the null texture call, so the message comes from a later call.
    LogCapture log;
    EXPECT_FALSE(to_texture__b__PZ12image_sourcePZ10texture_2d(&source, &texture)) << "no device texture";
    EXPECT_TRUE(log.contains("Texture not yet created"));
    EXPECT_FALSE(to_texture__b__PZ12image_sourcePZ10texture_2d(nullptr, &texture));
}

}  // namespace
