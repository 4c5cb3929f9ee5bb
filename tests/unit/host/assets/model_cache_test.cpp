// The model cache: one entry and one model for names differing in case, loading from a disk file
// whose name has another case, and the final failure states.
#include "host/assets/model_cache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "helpers/temp_folder.h"
#include "host/assets/asset_caches.h"
#include "host/assets/file_cache_entry.h"
#include "support/core/text_codecs.h"
#include "support/models/model_bz3.h"

namespace {

class ModelCacheTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(process_asset_caches()); }
    void TearDown() override {
        process_asset_caches()->file_cache.clear();
        process_asset_caches()->model_cache.clear();
    }
    std::u16string path(const std::string& relative) const { return utf8_string_to_wide(folder.file(relative)); }
    void write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
        std::ofstream(folder.file(relative), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    ScratchFolder folder;
};

TEST_F(ModelCacheTest, NamesDifferingInCaseShareOneModelReadFromTheDiskSpelling) {
    Model box;
    box.build_box(1, 2, 3, 1, 1, 1);
    write("Ship.b3d", bz3_encode(box));
    // Asked first under a spelling the disk does not have: the file cache finds the file anyway.
    auto first = model_cache_acquire(path("ship.B3D"));
    auto second = model_cache_acquire(path("Ship.b3d"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_FALSE(first->is_loaded());  // acquiring loads nothing
    EXPECT_EQ(first->state(), AssetCacheBase::kStateNew);
    ASSERT_TRUE(first->load());
    EXPECT_TRUE(second->is_loaded());
    ASSERT_NE(first->model(), nullptr);
    EXPECT_EQ(first->model(), second->model());
    EXPECT_EQ(first->model()->component_count(), 6u);
    EXPECT_FLOAT_EQ(first->model()->extent.y, 2);
    EXPECT_TRUE(second->load());
}

TEST_F(ModelCacheTest, FailuresAreFinal) {
    const std::vector<uint8_t> junk = {'n', 'o', 't', ' ', 'a', ' ', 'm', 'o', 'd', 'e', 'l'};
    write("broken.bz3", junk);
    write("odd.nosuchformat", junk);
    write("broken.obj", junk);
    struct Case {
        const char* name;
        int32_t state;
    };
    const Case cases[] = {
        {"missing.b3d", FileCacheEntry::kStateNotFound},
        {"broken.bz3", ModelCacheEntry::kStateNotDecodable},
        {"odd.nosuchformat", ModelCacheEntry::kStateNotDecodable},
        {"broken.obj", ModelCacheEntry::kStateNotDecodable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto entry = model_cache_acquire(path(c.name));
        ASSERT_NE(entry, nullptr);
        EXPECT_FALSE(entry->load());
        EXPECT_EQ(entry->state(), c.state);
        EXPECT_EQ(entry->model(), nullptr);
    }
    // The file appearing later does not help an entry that failed: it is not tried again.
    Model box;
    box.build_box(1, 1, 1, 1, 1, 1);
    write("missing.b3d", bz3_encode(box));
    auto again = model_cache_acquire(path("MISSING.b3d"));
    EXPECT_FALSE(again->load());
    EXPECT_EQ(again->state(), FileCacheEntry::kStateNotFound);
    // Once the name leaves the caches, the next acquire loads it afresh.
    EXPECT_TRUE(process_asset_caches()->remove(path("missing.b3d")));
    auto fresh = model_cache_acquire(path("missing.b3d"));
    EXPECT_NE(fresh, again);
    EXPECT_TRUE(fresh->load());
}

}  // namespace
