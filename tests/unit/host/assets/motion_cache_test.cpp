// The motion cache: entries per file whatever the case of the name, loads through the file cache by
// extension, the failure states, and saving by extension.
#include "host/assets/motion_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "helpers/log_capture.h"
#include "helpers/temp_folder.h"
#include "host/assets/asset_caches.h"
#include "support/core/text_codecs.h"
#include "support/motions/motion_files.h"
#include "support/values/string_utils.h"

namespace {

// A two-bone HTR file with one frame and tab-separated columns. Hips hangs from GLOBAL and becomes
// the root, and Leg hangs from Hips. The base positions, Hips at x 1 and Leg at y 2, differ in
// axis so that a test can tell a bone's own offset from its parent's.
const char kWalk[] =
    "[Header]\n"
    "CalibrationUnits cm\n"
    "[SegmentNames&Hierarchy]\n"
    "Hips\tGLOBAL\n"
    "Leg\tHips\n"
    "[BasePosition]\n"
    "Hips\t1\t0\t0\t0\t0\t0\t0\n"
    "Leg\t0\t2\t0\t0\t0\t0\t0\n"
    "[Hips]\n"
    "1\t0\t0\t0\t0\t0\t0\t1\n"
    "[Leg]\n"
    "1\t0\t0\t0\t0\t0\t0\t1\n"
    "[EndOfFile]\n";

// The temporary stream is closed at the end of the statement, so the bytes are on disk before the
// caller's next line. Binary mode keeps the newlines as written.
void write_file(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

class MotionCacheTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(process_asset_caches()); }
    // The caches belong to the process and outlive the fixture, so an entry left here, failed ones
    // included, would answer the next test that asks for the same name. Motions load through the
    // file cache, hence both are cleared.
    void TearDown() override {
        process_asset_caches()->file_cache.clear();
        process_asset_caches()->motion_cache.clear();
    }
    std::u16string path(const std::string& name) const { return utf8_string_to_wide(folder.file(name)); }

    ScratchFolder folder;
};

}  // namespace

TEST_F(MotionCacheTest, OneEntryPerFileWhateverTheCaseOfItsName) {
    auto entry = motion_cache_acquire(u"Walk.HTR");
    ASSERT_TRUE(entry);
    EXPECT_EQ(motion_cache_acquire(u"walk.htr"), entry);
    // The entry keeps the spelling it was first acquired under; the later request in lower case
    // does not rename it. No such file is written here, since acquiring and finding touch only the
    // cache.
    EXPECT_EQ(entry->name(), u"Walk.HTR");
    EXPECT_EQ(entry->state(), AssetCacheBase::kStateNew);
    EXPECT_EQ(entry->motion(), nullptr);
    EXPECT_EQ(process_asset_caches()->motion_cache.find(u"WALK.htr"), entry);
}

TEST_F(MotionCacheTest, LoadedMotionsAreLinkedAndAtRest) {
    // The name on disk keeps its capitals; the entry reads it under the name it was asked by.
    write_file(folder.file("Walk.HTR"), kWalk);
    auto entry = motion_cache_acquire(path("Walk.HTR"));
    ASSERT_TRUE(entry->load());
    EXPECT_TRUE(entry->is_loaded());
    Motion* motion = entry->motion();
    ASSERT_NE(motion, nullptr);
    EXPECT_EQ(motion->name, path("Walk.HTR"));
    EXPECT_EQ(motion->kind, Motion::kKindOffsets);
    ASSERT_NE(motion->root, nullptr);
    // Bone names are lower-cased on reading: the file says "Hips".
    EXPECT_EQ(string_to_utf8(motion->root->name), "hips");
    ASSERT_NE(motion->root->children, nullptr);
    EXPECT_EQ(motion->bone_map.size(), 2u);
    // Elements 12 and 13 hold the x and y translation. Leg's own offset is (0, 2) and its parent's
    // is (1, 0), so (1, 2) shows that the base matrix includes the parent's.
    EXPECT_FLOAT_EQ(motion->root->children->base_matrix.m[12], 1);
    EXPECT_FLOAT_EQ(motion->root->children->base_matrix.m[13], 2);
    // A second load answers at once with the same motion.
    EXPECT_TRUE(entry->load());
    EXPECT_EQ(entry->motion(), motion);
}

TEST_F(MotionCacheTest, FailuresKeepTheirState) {
    write_file(folder.file("broken.htr"), "[SegmentNames&Hierarchy]\nno tab here\n");
    write_file(folder.file("walk.txt"), kWalk);
    write_file(folder.file("walk.bz3"), kWalk);
    // The first two states are the file entry's, handed on when no bytes could be read; the other
    // three are the motion entry's own, for bytes that arrived but did not decode.
    struct Case {
        std::u16string name;
        int32_t state;
    } cases[] = {
        {path("missing.htr"), FileCacheEntry::kStateNotFound},
        {u"", FileCacheEntry::kStateEmptyName},
        {path("broken.htr"), MotionCacheEntry::kStateNotDecodable},
        {path("walk.txt"), MotionCacheEntry::kStateNotDecodable},  // no reader for the extension
        {path("walk.bz3"), MotionCacheEntry::kStateNotDecodable},  // not a BZ3 file (or no BZ3 reader)
    };
    for (const Case& c : cases) {
        LogCapture log;
        auto entry = motion_cache_acquire(c.name);
        EXPECT_FALSE(entry->load()) << wide_to_utf8_string(c.name);
        EXPECT_EQ(entry->state(), c.state) << wide_to_utf8_string(c.name);
        EXPECT_EQ(entry->motion(), nullptr);
        // A failed entry is not read again, even when the file appears.
        EXPECT_FALSE(entry->load());
    }
    LogCapture log;
    auto broken = motion_cache_acquire(path("broken.htr"));
    // The loop already left broken.htr in its final failed state, where load() reads nothing and
    // so has nothing to report. Emptying both caches makes the next acquire start a new entry,
    // whose load parses the file again and logs while this capture is listening.
    process_asset_caches()->motion_cache.clear();
    process_asset_caches()->file_cache.clear();
    EXPECT_FALSE(motion_cache_acquire(path("broken.htr"))->load());
    EXPECT_TRUE(log.contains("invalid file format"));
}

TEST_F(MotionCacheTest, SavingChoosesTheFormatByExtension) {
    Motion motion;
    motion.add_bone(u"hips", u"");
    LogCapture log;
    EXPECT_EQ(animation_save_as(path("out.HTR"), motion), 0);
    EXPECT_TRUE(std::filesystem::exists(folder.file("out.HTR")));
    // These extensions are recognised but have no writer, so the save answers -1 and must not
    // leave even an empty file behind.
    for (const char* name : {"out.qrl", "out.b3d", "out.BZ3"}) {
        EXPECT_EQ(animation_save_as(path(name), motion), -1) << name;
        EXPECT_FALSE(std::filesystem::exists(folder.file(name))) << name;
    }
    EXPECT_TRUE(log.contains("not implemented"));
    EXPECT_EQ(animation_save_as(path("out.txt"), motion), -1);
    EXPECT_FALSE(std::filesystem::exists(folder.file("out.txt")));
}
