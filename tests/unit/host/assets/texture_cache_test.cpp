// The texture cache: keys per size and mipmaps, one entry per variant, removal of every variant, and
// loads that pack the image into the texture manager (flags, size warnings, failures, release).
#include "host/assets/texture_cache.h"

#include <gtest/gtest.h>

#include "helpers/log_capture.h"
#include "helpers/recording_renderer.h"
#include "helpers/temp_folder.h"
#include "helpers/thumbnail_fixture.h"
#include "host/assets/asset_caches.h"
#include "renderers/renderer.h"
#include "support/core/text_codecs.h"

namespace {

TEST(TextureCacheKeys, SizeAndMipmapsMakeTheVariants) {
    struct Case {
        int32_t max_width, max_height;
        bool mipmaps;
        std::u16string key;
    };
    const Case cases[] = {
            {0, 0, false, u"a.png"},
            {64, 0, false, u"a.png\u0001" u"64x0"},
            {0, 32, false, u"a.png\u0001" u"0x32"},
            {0, 0, true, u"a.png\u0001M"},
            {64, 32, true, u"a.png\u0001" u"64x32\u0001M"},
    };
    // A cache of the test's own, so the sizes checked below count nothing but its entries.
    TextureCache cache;
    std::vector<std::shared_ptr<TextureCacheEntry>> entries;
    for (const Case& c : cases) {
        EXPECT_EQ(texture_cache_key(u"a.png", c.max_width, c.max_height, c.mipmaps), c.key);
        auto entry = texture_cache_get(cache, u"a.png", c.max_width, c.max_height, c.mipmaps);
        // The entry's name stays the plain file name without the key's suffix; the variant lives
        // in its fields.
        EXPECT_EQ(entry->name(), u"a.png");
        EXPECT_EQ(entry->max_width, c.max_width);
        EXPECT_EQ(entry->max_height, c.max_height);
        EXPECT_EQ(entry->mipmaps, c.mipmaps);
        EXPECT_TRUE(entry->bordered);
        EXPECT_EQ(texture_cache_get(cache, u"A.PNG", c.max_width, c.max_height, c.mipmaps), entry);
        for (const auto& other : entries) EXPECT_NE(other, entry);
        entries.push_back(entry);
    }
    // This name begins with "a.png" but is another file. Five variants and this one make 6
    // entries; removing "A.png" takes the five, whatever their suffix or case, and must leave this
    // one.
    texture_cache_get(cache, u"a.png.bak", 0, 0, false);
    EXPECT_EQ(cache.size(), 6u);
    EXPECT_TRUE(cache.remove(u"A.png"));
    EXPECT_EQ(cache.size(), 1u);
}

// Puts its own texture manager and recording renderer in place of the process's for each test, so
// that packing and uploads can be inspected.
class TextureCacheLoad : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(process_asset_caches());
        previous_manager = process_texture_manager();
        previous_renderer = active_renderer();
        set_process_texture_manager(&manager);
        set_active_renderer(&renderer);
    }
    // The previous pointers go back before the fixture's members are destroyed; otherwise the
    // process would keep pointing at a dead manager and renderer.
    void TearDown() override {
        set_active_renderer(previous_renderer);
        set_process_texture_manager(previous_manager);
        process_asset_caches()->file_cache.clear();
        process_asset_caches()->image_cache.clear();
    }
    // The size makes the file name, so pictures of different sizes never share a path. The value
    // 40 is what the upload check looks for.
    std::u16string picture(int32_t width, int32_t height) {
        std::string path = folder.file(std::to_string(width) + "x" + std::to_string(height) + ".png");
        one_colour_png(path, width, height, 40);
        return utf8_string_to_wide(path);
    }

    ScratchFolder folder;
    RecordingRenderer renderer;
    // Declared after the renderer it points to, so it is built later and destroyed first.
    TextureManager manager{&renderer};
    TextureManager* previous_manager = nullptr;
    Renderer* previous_renderer = nullptr;
};

TEST_F(TextureCacheLoad, ImagesArePackedAsFilledRegions) {
    struct Case {
        const char* what;
        bool dedicated, mipmaps, bordered;
        uint32_t flags;
        int32_t region_width, region_height, page_width, page_height;
    };
    // A border adds 16 to each side of the region: 100x30 becomes 116x46 on a 512x512 page. When
    // the device prefers dedicated textures the border request is dropped, and the page is exactly
    // the image's size.
    const Case cases[] = {
            {"bordered", false, false, true, kRegionBordered, 116, 46, 512, 512},
            {"mipmapped", false, true, true, kRegionMipmaps | kRegionBordered, 116, 46, 512, 512},
            {"without border", false, false, false, 0, 100, 30, 512, 512},
            {"device prefers dedicated", true, false, true, kRegionDedicated, 100, 30, 100, 30},
    };
    const std::u16string name = picture(100, 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        renderer.dedicated = c.dedicated;
        renderer.uploads.clear();
        // Built directly rather than through a texture cache, so the entry dies at the end of each
        // pass. The fields are set before load(), which packs according to them.
        TextureCacheEntry entry(name);
        entry.mipmaps = c.mipmaps;
        entry.bordered = c.bordered;
        ASSERT_TRUE(entry.load());
        EXPECT_TRUE(entry.is_loaded());
        EXPECT_TRUE(entry.load());  // loaded once
        TextureRegion* region = entry.region();
        ASSERT_NE(region, nullptr);
        EXPECT_EQ(region->flags, c.flags);
        EXPECT_EQ(region->kind, static_cast<int32_t>(TEXTURE_RGB));
        EXPECT_EQ(region->width, c.region_width);
        EXPECT_EQ(region->height, c.region_height);
        EXPECT_EQ(region->page->width, c.page_width);
        EXPECT_EQ(region->page->height, c.page_height);
        // The uploads were cleared at the start of the pass, so a single one also shows that the
        // second load() sent nothing.
        ASSERT_EQ(renderer.uploads.size(), 1u);
        EXPECT_EQ(renderer.uploads[0].bytes[0], 40);
    }
    // Each entry gave its region back when it went.
    EXPECT_TRUE(manager.regions().empty());
    // The pages go as well, the shared 512x512 ones and the dedicated one alike, once no region is
    // left on them.
    EXPECT_TRUE(manager.pages().empty());
}

TEST_F(TextureCacheLoad, OversizedImagesAreLoggedAndStillPacked) {
    const std::u16string name = picture(1500, 800);
    struct Case {
        int32_t device_limit;
        bool maximum_warning;
    };
    // The picture's width of 1500 is over the recommended 1024 in every case, so that message does
    // not depend on the device. The maximum message needs a device limit below the picture: 1024
    // gives it, 4096 does not, and neither does -1.
    for (const Case& c : {Case{1024, true}, Case{4096, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.device_limit);
        renderer.max_size = c.device_limit;
        LogCapture log;
        TextureCacheEntry entry(name);
        ASSERT_TRUE(entry.load());
        EXPECT_TRUE(log.contains("Size of '" + wide_to_utf8_string(name) +
                                 "' exceeds the recommended texture size for graphics card (1024x1024)."));
        EXPECT_EQ(log.contains("' exceeds the maximum texture size for graphics card (1024x1024)."),
                  c.maximum_warning);
        // With the border the region is 1516x816, and each side of the page is the next power of
        // two: 2048x1024. The device limit of 1024 does not shrink it.
        EXPECT_EQ(entry.region()->page->width, 2048);
        EXPECT_EQ(entry.region()->page->height, 1024);
    }
    LogCapture quiet;
    TextureCacheEntry small(picture(1000, 1000));
    small.bordered = false;
    ASSERT_TRUE(small.load());
    EXPECT_FALSE(quiet.contains("exceeds"));
}

TEST_F(TextureCacheLoad, FailuresKeepTheImageEntrysState) {
    TextureCacheEntry missing(utf8_string_to_wide(folder.file("missing.png")));
    EXPECT_FALSE(missing.load());
    // States above kStateLoaded are failures; this one was taken over from the image entry.
    EXPECT_GT(missing.state(), AssetCacheBase::kStateLoaded);
    EXPECT_EQ(missing.region(), nullptr);
    EXPECT_FALSE(missing.load());  // final

    // TearDown puts the previous manager back, so the test can leave this null.
    set_process_texture_manager(nullptr);
    TextureCacheEntry without_manager(picture(4, 4));
    EXPECT_FALSE(without_manager.load());
    // Without a manager the load fails but the state stays new, so unlike a missing file this is
    // not recorded as a final failure.
    EXPECT_EQ(without_manager.state(), AssetCacheBase::kStateNew);

    // The base entry of a cache has nothing to load.
    AssetCacheBase::Entry base(u"x.png");
    EXPECT_FALSE(base.load());
}

}  // namespace
