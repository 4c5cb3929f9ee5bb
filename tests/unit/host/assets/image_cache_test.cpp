// The image cache: keys per size, removal of every size, where entries read their bytes (disk,
// package path, address, desktop thumbnail) and how they fail.
#include "host/assets/image_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "helpers/folder_http_server.h"
#include "helpers/scoped_environment.h"
#include "helpers/temp_folder.h"
#include "helpers/thumbnail_fixture.h"
#include "host/assets/asset_caches.h"
#include "support/core/text_codecs.h"
#include "support/images/image_files.h"
#include "support/packages/qrl.h"

namespace {

namespace fs = std::filesystem;

// A one-colour PNG of the size, as bytes (written through a scratch file).
std::string png_bytes(const ScratchFolder& folder, int32_t width, int32_t height, uint8_t red) {
    return one_colour_png(folder.file("scratch.png"), width, height, red);
}

void write_file(const std::string& path, const std::string& bytes) {
    // Creates the parent folders first, since opening a stream for writing doesn't create them.
    // The temporary stream closes at the end of its statement, so the bytes are on disk before the
    // caller goes on.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

class ImageCacheTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(process_asset_caches());
        // Thumbnails are looked up below this folder, so pictures cached for the real user can't
        // affect the results.
        environment.set("XDG_CACHE_HOME", folder.file("xdg-cache").c_str());
        environment.set("no_proxy", "127.0.0.1");
        process_asset_caches()->set_disk_cache(std::make_unique<DiskCache>(utf8_string_to_wide(folder.file("downloads"))));
    }
    void TearDown() override {
        for (auto& p : qrl_open_packages())
            if (wide_to_utf8_string(p->name()).rfind(folder.path(), 0) == 0) p->close();
        process_asset_caches()->file_cache.clear();
        process_asset_caches()->image_cache.clear();
        // Without this the process-wide caches would keep a disk cache that points into this
        // test's folder.
        process_asset_caches()->set_disk_cache(nullptr);
    }
    std::u16string path(const std::string& relative) const { return utf8_string_to_wide(folder.file(relative)); }

    // The loaded image's width, height and first red byte, or the failure state as {-state, 0, 0}.
    struct Result {
        int32_t width, height, red;
        bool operator==(const Result&) const = default;
    };
    // Packs the outcome into one comparable value. A missing entry gives -100 as width and a
    // failed load gives its negated state, so neither can pass for the width of a loaded image.
    static Result load(const std::u16string& name, int32_t max_width, int32_t max_height) {
        auto entry = image_cache_get(name, max_width, max_height);
        if (!entry) return {-100, 0, 0};
        if (!entry->load()) return {-entry->state(), 0, 0};
        EXPECT_TRUE(entry->is_loaded());
        const ImageData* image = entry->image();
        return {image->width, image->height, image->pixels[0]};
    }

    ScratchFolder folder;
    ScopedEnvironment environment;
};

TEST_F(ImageCacheTest, OneEntryPerFileAndSizeWhateverTheCase) {
    // A cache local to the test, so the entry counts below don't depend on what the process-wide
    // cache holds. Nothing here is loaded, so the files needn't exist.
    ImageCache cache;
    auto plain = image_cache_get(cache, u"A.png", 0, 0);
    EXPECT_EQ(image_cache_get(cache, u"a.png", 0, 0), plain);
    EXPECT_EQ(plain->name(), u"A.png");
    auto sized = image_cache_get(cache, u"a.png", 100, 0);
    EXPECT_NE(sized, plain);
    EXPECT_EQ(sized->name(), u"a.png");
    EXPECT_EQ(sized->max_width, 100);
    // A sized entry's key is the name, the character U+0001 and "WIDTHxHEIGHT", with 0 for a side
    // without limit. Lookup ignores case, while name() keeps the spelling of the request that
    // created the entry.
    EXPECT_EQ(cache.find(u"A.PNG\u0001" u"100x0"), sized);
    EXPECT_EQ(image_cache_key(u"x.png", 64, 64), u"x.png\u0001" u"64x64");

    image_cache_get(cache, u"a.png", 64, 64);
    image_cache_get(cache, u"a.png.bak", 0, 0);
    // Takes out the plain, 100x0 and 64x64 entries, leaving one of four. a.png.bak begins with the
    // same letters but has to stay, so matching a bare prefix would be wrong. A second call finds
    // nothing and returns false.
    EXPECT_TRUE(cache.remove_all_sizes(u"A.PNG"));
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_NE(cache.find(u"a.png.bak"), nullptr);
    EXPECT_FALSE(cache.remove_all_sizes(u"a.png"));
}

TEST_F(ImageCacheTest, EntriesReadDiskFilesPackagePathsAndAddresses) {
    std::string png = png_bytes(folder, 400, 200, 9);
    write_file(folder.file("art/Cover.png"), png);
    write_file(folder.file("www/remote.png"), png_bytes(folder, 40, 20, 33));
    // A package image the runtime writes, stored inside the package beside a PNG.
    ImageData logo;
    ASSERT_TRUE(logo.init(IMAGE_RGBA, 30, 10));
    // Every fourth byte, starting at 0, is a red one and gets 77; the others get varying values,
    // so a mix-up of channels would show in the first byte.
    for (int32_t i = 0; i < logo.byte_length; ++i) logo.pixels[i] = static_cast<uint8_t>(i % 4 == 0 ? 77 : i);
    ASSERT_EQ(save_image_file(path("logo.qrl"), logo, 1.0f), 0);
    logo.release_pixels();
    std::ifstream logo_file(folder.file("logo.qrl"), std::ios::binary);
    std::string logo_bytes{std::istreambuf_iterator<char>(logo_file), std::istreambuf_iterator<char>()};
    auto pack = new_qrl(path("themes.qrl"));
    pack->add_resource_data(0, u"skin/back.png", reinterpret_cast<const uint8_t*>(png.data()), png.size(), 1);
    pack->add_resource_data(0, u"skin/logo.qrl", reinterpret_cast<const uint8_t*>(logo_bytes.data()),
                            logo_bytes.size(), 1);
    ASSERT_TRUE(pack->write());
    FolderHttpServer server(folder.file("www"), folder.file("hits.log"));
    ASSERT_TRUE(server.running());

    EXPECT_EQ(load(path("art/Cover.png"), 0, 0), (Result{400, 200, 9}));
    // Only the width is limited: 100/400 is a quarter, so the height goes from 200 to 50. In the
    // next case the height limit of 100 halves both sides to 200 by 100.
    EXPECT_EQ(load(path("ART/cover.PNG"), 100, 0), (Result{100, 50, 9}));
    EXPECT_EQ(load(path("themes.qrl/skin/back.png"), 0, 100), (Result{200, 100, 9}));
    EXPECT_EQ(load(path("themes.qrl/skin/logo.qrl"), 0, 0), (Result{30, 10, 77}));
    EXPECT_EQ(load(server.url("remote.png"), 0, 0), (Result{40, 20, 33}));
    EXPECT_EQ(load(server.url("remote.png"), 0, 0), (Result{40, 20, 33}));
    // The address was loaded twice but the server saw one request, so the second load was answered
    // from a cache.
    EXPECT_EQ(server.hits("remote.png"), 1);
}

TEST_F(ImageCacheTest, FailuresKeepTheirStateAndAreNotRetried) {
    write_file(folder.file("bad.png"), "not an image at all");
    EXPECT_EQ(load(path("bad.png"), 0, 0), (Result{-ImageCacheEntry::kStateNotDecodable, 0, 0}));
    // The image entry passes on the file entry's own state when the bytes can't be read, which is
    // why this expects a FileCacheEntry constant and the case above an ImageCacheEntry one.
    EXPECT_EQ(load(path("missing.png"), 0, 0), (Result{-FileCacheEntry::kStateNotFound, 0, 0}));
    // A song has no picture without a thumbnail: nothing decodes it.
    write_file(folder.file("song.mp3"), "ID3");
    EXPECT_EQ(load(path("song.mp3"), 0, 0), (Result{-ImageCacheEntry::kStateNotDecodable, 0, 0}));

    // The file appearing later does not revive the failed entry.
    write_file(folder.file("missing.png"), png_bytes(folder, 4, 4, 1));
    // Returns the entry that failed above, as nothing has removed it from the cache.
    auto entry = image_cache_get(path("missing.png"), 0, 0);
    EXPECT_FALSE(entry->load());
    EXPECT_EQ(entry->image(), nullptr);
}

TEST_F(ImageCacheTest, SmallRequestsTakeTheDesktopsThumbnail) {
    std::string cover = folder.file("cover.png");
    write_file(cover, png_bytes(folder, 300, 300, 50));
    // A cache entry for the file in another colour, valid for its modification time.
    write_file(thumbnail_entry_path(folder.file("xdg-cache"), cover, "normal"),
               png_with_texts(png_bytes(folder, 128, 128, 200), thumbnail_texts(cover)));

    std::u16string name = utf8_string_to_wide(cover);
    EXPECT_EQ(load(name, 120, 120).red, 200);
    // One pixel above 120 on one side is enough to decode the cover itself, scaled by 120/300 to
    // 120 by 120. A limit of 0 means unbounded, so the next request isn't a small one either.
    EXPECT_EQ(load(name, 121, 120), (Result{120, 120, 50}));
    EXPECT_EQ(load(name, 120, 0), (Result{120, 120, 50}));
}

TEST_F(ImageCacheTest, ConcurrentLoadsOfOneEntryDecodeOnce) {
    write_file(folder.file("shared.png"), png_bytes(folder, 64, 64, 7));
    auto entry = image_cache_get(path("shared.png"), 0, 0);
    std::vector<std::thread> threads;
    // The pointers belong to the entry, which the test holds throughout, so they can be compared
    // after the threads have ended.
    std::vector<const ImageData*> seen(4);
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&, i] { seen[i] = entry->load() ? entry->image() : nullptr; });
    for (auto& t : threads) t.join();
    for (const ImageData* image : seen) EXPECT_EQ(image, seen[0]);
    // Four failed loads would also give four equal pointers, all null, so equality alone proves
    // nothing.
    ASSERT_NE(seen[0], nullptr);
}

}  // namespace
