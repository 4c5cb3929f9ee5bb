// The file cache over resource packages: paths through a package, the open packages, packages shared
// with a qrlfile object, and concurrent loads of entries that open a package.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "host/assets/asset_caches.h"
#include "host/assets/file_cache_entry.h"
#include "objects/system/qrlfile_object.h"
#include "support/core/text_codecs.h"
#include "support/packages/qrl.h"

namespace {

namespace fs = std::filesystem;

// An entry whose data is null gives the same empty string as a resource of size 0, so comparing
// bytes alone can't tell a failed load from an empty file. Tests that care check the state or
// is_ready() as well.
std::string bytes_of(const FileCacheEntry& entry) {
    return entry.data() ? std::string(reinterpret_cast<const char*>(entry.data()), entry.size()) : std::string();
}

class FileCachePackages : public testing::Test {
protected:
    void SetUp() override {
        static int serial = 0;
        // The process id keeps test processes that run side by side apart, and the counter keeps
        // apart the tests within one process.
        root_ = fs::temp_directory_path() / ("fcp_" + std::to_string(getpid()) + "_" + std::to_string(++serial));
        fs::create_directories(root_ / "Data");
        ASSERT_TRUE(process_asset_caches());
    }
    void TearDown() override {
        // Close what the test opened so later tests see no stray packages.
        std::u16string prefix = utf8_string_to_wide(root_.string());
        // One close may not be enough, because a package shared by an object and the cache stays
        // open until both let go. The loop repeats until the package leaves the open list, with
        // 100 as a bound. The prefix comparison is case-sensitive, which works because the tests
        // vary the case only below root_.
        for (auto& p : qrl_open_packages())
            if (p->name().compare(0, prefix.size(), prefix) == 0)
                for (int i = 0; i < 100 && is_open(p); ++i) p->close();
        process_asset_caches()->file_cache.clear();
        fs::remove_all(root_);
    }
    // Compares the shared pointers, not the names, and asks for the open list afresh on each call,
    // so the answer reflects the close made just before.
    static bool is_open(const std::shared_ptr<Qrl>& p) {
        for (auto& q : qrl_open_packages())
            if (q == p) return true;
        return false;
    }
    std::u16string path(const std::string& relative) const { return utf8_string_to_wide((root_ / relative).string()); }

    // Writes a package holding the resources (name, text) to the file.
    void write_package(const std::string& relative, const std::vector<std::pair<std::u16string, std::string>>& items) {
        auto writer = new_qrl(path(relative));
        for (auto& [name, text] : items)
            writer->add_resource_data(0, name, reinterpret_cast<const uint8_t*>(text.data()), text.size(), 42);
        // A failed ASSERT leaves only this helper. The test is marked as failed but its body
        // carries on.
        ASSERT_TRUE(writer->write());
    }
    // Drops the result of load() on purpose: callers look at the state and bytes of the returned
    // entry, including entries that are expected to fail. The pointer can be null, in which case
    // the test is already marked as failed.
    std::shared_ptr<FileCacheEntry> load(const std::u16string& p) {
        auto entry = file_cache_acquire(p);
        EXPECT_TRUE(entry);
        if (entry) entry->load();
        return entry;
    }

    fs::path root_;
};

}  // namespace

TEST_F(FileCachePackages, PathsResolveThroughTheirPackageThenOpenPackagesThenDisk) {
    write_package("Data/Pack.QRL", {{u"Dir/Name.png", "png bytes"}, {u"empty.txt", ""}});
    // The resource name itself contains ".qrl/", so the path asked for below has two places where
    // a package name could end. Splitting at ".qrb/" finds x.qrl/img.png in the package; splitting
    // at ".qrl/" would look for a package file that doesn't exist.
    write_package("Data/other.qrb", {{u"x.qrl/img.png", "qrb image"}});
    std::ofstream(root_ / "Data" / "plain.txt") << "on disk";
    struct Case {
        const char* what;
        std::u16string asked;
        int32_t state;
        std::string bytes;
    };
    // The cases share one cache and run in order, so later rows can meet a package that an earlier
    // row opened. The empty resource and the missing ones all expect "" as bytes; only the state
    // tells them apart.
    const Case cases[] = {
        {"through the package, any case", path("Data/Pack.QRL/Dir/Name.png"), AssetCacheBase::kStateLoaded,
         "png bytes"},
        {"backslashes", path("data/pack.qrl") + u"\\DIR\\name.PNG", AssetCacheBase::kStateLoaded, "png bytes"},
        {"an empty resource is readable", path("data/pack.qrl/empty.txt"), AssetCacheBase::kStateLoaded, ""},
        {"the first of .qrb/ and .qrl/ wins", path("Data/other.qrb/x.qrl/img.png"), AssetCacheBase::kStateLoaded,
         "qrb image"},
        {"missing resource falls to the disk", path("data/pack.qrl/none.png"), FileCacheEntry::kStateNotFound, ""},
        {"a missing package falls to the disk", path("Data/nothing.qrl/x.png"), FileCacheEntry::kStateNotFound, ""},
        {"plain file", path("Data/plain.txt"), AssetCacheBase::kStateLoaded, "on disk"},
    };
    for (const Case& c : cases) {
        auto entry = load(c.asked);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->state(), c.state) << c.what;
        EXPECT_EQ(bytes_of(*entry), c.bytes) << c.what;
        if (entry->is_ready()) {
            ASSERT_NE(entry->data(), nullptr) << c.what;
            // The buffer holds one zero byte past size(): "png bytes" has 9 bytes, so data()[9] is
            // 0. For the empty resource, data() must still be non-null and data()[0] is that zero.
            EXPECT_EQ(entry->data()[entry->size()], 0) << c.what;  // text parses in place
        }
    }
    // A package opened once serves its names from then on; its file entry is pinned.
    auto pack = process_asset_caches()->file_cache.find(path("data/pack.qrl"));
    ASSERT_TRUE(pack);
    EXPECT_FALSE(pack->evictable());
    EXPECT_EQ(load(path("DATA/PACK.QRL/dir/name.png"))->state(), AssetCacheBase::kStateLoaded);
}

TEST_F(FileCachePackages, FailedEntriesAreNotRetriedAndRemovedEntriesStartAfresh) {
    std::u16string name = path("Data/late.txt");
    auto entry = load(name);
    EXPECT_EQ(entry->state(), FileCacheEntry::kStateNotFound);
    std::ofstream(root_ / "Data" / "late.txt") << "now here";
    // The file exists by now, yet the entry keeps its failed state. Only removing it from the
    // cache lets the next acquire create a new entry that reads the disk.
    EXPECT_FALSE(entry->load());
    EXPECT_TRUE(process_asset_caches()->file_cache.remove(name));
    auto again = load(name);
    EXPECT_EQ(bytes_of(*again), "now here");
}

TEST_F(FileCachePackages, APackageSharedByAnObjectAndTheCacheStaysReadableUntilBothLetGo) {
    write_package("Data/Shared.qrl", {{u"a.txt", "alpha"}, {u"b.txt", "beta"}});
    std::u16string file = path("data/shared.qrl");

    qrlfile object{};
    C1__v__PZ7qrlfile(&object);
    object.filename = string_from_wstring(file);
    // Assigning the field is a plain store, so this call has to follow it by hand; the package
    // pointer is checked only afterwards.
    on_set_filename__v__PZ7qrlfile(&object);
    ASSERT_NE(object.package, nullptr);
    MAP* names = manifest__PA_PZ6string__PZ7qrlfile(&object);
    EXPECT_NE(names, nullptr);

    EXPECT_EQ(bytes_of(*load(file + u"/a.txt")), "alpha");  // the cache reuses the object's package
    // The cache drops the package file's entry: the open package keeps its bytes.
    process_asset_caches()->file_cache.remove(file);
    close__v__PZ7qrlfile(&object);  // the object lets go; the cache still holds the package
    EXPECT_EQ(object.package, nullptr);
    // b.txt was not loaded before, so its bytes can't come from an entry left over in the cache.
    // They have to be read through the package after the object has closed it.
    EXPECT_EQ(bytes_of(*load(file + u"/b.txt")), "beta");
    std::vector<uint8_t> out;
    int64_t time;
    // 0 means the resource was found. The lookup takes the full path, package name included.
    EXPECT_EQ(qrl_find_resource(file + u"/a.txt", &out, &time), 0);
    D1__v__PZ7qrlfile(&object);
}

TEST_F(FileCachePackages, TheObjectWritesAndReadsBackThroughTheCache) {
    std::u16string file = path("Data/Built.QRL");
    std::ofstream(root_ / "Data" / "src.txt") << "from a file";
    qrlfile object{};
    C1__v__PZ7qrlfile(&object);
    object.filename = string_from_wstring(file);
    on_set_filename__v__PZ7qrlfile(&object);
    ASSERT_NE(object.package, nullptr);
    // The name goes in with a backslash and capitals and is read back below as text/a.txt, so both
    // separator and case are covered. The 400 equal characters have to come back whole from the
    // compressed form.
    add_resource_string__v__PZ7qrlfileiPZ6stringPZ6string(&object, kQrlfileCompressed, string_from_wstring(u"Text\\A.txt"),
                                                          string_from_wstring(std::u16string(400, u'a')));
    do_keywords__v__PZ7qrlfilePZ6stringz(3, &object, string_from_wstring(u"one"), string_from_wstring(u""));
    // A null string is stored as a resource of size 0, not skipped: the entry for none.txt below
    // is ready and has size 0.
    add_resource_string__v__PZ7qrlfileiPZ6stringPZ6string(&object, 0, string_from_wstring(u"none.txt"), nullptr);
    add_resource_file__v__PZ7qrlfileiPZ6stringPZ6string(&object, 0, string_from_wstring(u"copy.txt"),
                                                        string_from_wstring(path("Data/src.txt")));
    write__v__PZ7qrlfile(&object);
    close__v__PZ7qrlfile(&object);
    EXPECT_TRUE(fs::exists(root_ / "Data" / "Built.QRL"));

    EXPECT_EQ(bytes_of(*load(path("data/built.qrl/text/a.txt"))), std::string(400, 'a'));
    auto empty = load(path("data/built.qrl/none.txt"));
    // Checked through is_ready() and size() because bytes_of() would also return "" for an entry
    // that failed.
    EXPECT_TRUE(empty->is_ready());
    EXPECT_EQ(empty->size(), 0u);
    EXPECT_EQ(bytes_of(*load(path("data/built.qrl/copy.txt"))), "from a file");
    D1__v__PZ7qrlfile(&object);
}

// Sixteen threads ask for eight resources, so threads 3 and 11 both want r3. That makes threads
// compete for the same entry as well as for different entries of one package that none of them has
// opened yet.
TEST_F(FileCachePackages, ThreadsLoadingEntriesOfOnePackageOpenItOnce) {
    std::vector<std::pair<std::u16string, std::string>> items;
    for (int i = 0; i < 8; ++i) items.push_back({u"r" + utf8_string_to_wide(std::to_string(i)), std::to_string(i)});
    write_package("Data/threads.qrl", items);
    std::u16string file = path("data/threads.qrl");
    std::vector<std::thread> threads;
    // Sized before the threads start, so each thread writes only its own element and no lock is
    // needed. A failed load leaves the element empty, which never equals the expected digit.
    std::vector<std::string> got(16);
    for (int t = 0; t < 16; ++t) {
        threads.emplace_back([&, t] {
            auto entry = file_cache_acquire(file + u"/r" + utf8_string_to_wide(std::to_string(t % 8)));
            if (entry && entry->load()) got[t] = bytes_of(*entry);
        });
    }
    for (auto& th : threads) th.join();
    for (int t = 0; t < 16; ++t) EXPECT_EQ(got[t], std::to_string(t % 8));
    int opened = 0;
    // Adds 1 for each open package with this name. A second open would give 2, and a package that
    // never opened would give 0.
    for (auto& p : qrl_open_packages()) opened += p->name() == file;
    EXPECT_EQ(opened, 1);
}
