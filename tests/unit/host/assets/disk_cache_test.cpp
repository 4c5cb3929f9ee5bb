// The disk cache of downloads: its index file on its own, then addresses served by a loopback HTTP
// server through the file cache, across a restart, with a tampered index and a lost cached file.
#include "host/assets/disk_cache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "helpers/folder_http_server.h"
#include "helpers/log_capture.h"
#include "host/assets/asset_caches.h"
#include "host/assets/file_cache_entry.h"
#include "support/core/text_codecs.h"
#include "support/packages/qrl.h"

namespace {

namespace fs = std::filesystem;

void put_word(std::string* out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out->push_back(static_cast<char>(v >> s));
}
void put_text(std::string* out, const std::string& t) {
    put_word(out, static_cast<uint32_t>(t.size()));
    *out += t;
}
// An index file with the records (key, value).
std::string index_of(const std::vector<std::pair<std::string, std::string>>& records) {
    std::string out;
    put_word(&out, static_cast<uint32_t>(records.size()));
    for (auto& [k, v] : records) {
        put_text(&out, k);
        put_text(&out, v);
        put_word(&out, 0);
        put_word(&out, 0);
    }
    return out;
}

class DiskCacheTest : public testing::Test {
protected:
    void SetUp() override {
        static int serial = 0;
        root_ = fs::temp_directory_path() / ("disk_cache_" + std::to_string(getpid()) + "_" + std::to_string(++serial));
        folder_ = utf8_string_to_wide((root_ / "cache").string()) + u"/";
    }
    void TearDown() override { fs::remove_all(root_); }
    std::string folder() const { return wide_to_utf8_string(folder_); }

    fs::path root_;
    std::u16string folder_;
};

}  // namespace

TEST_F(DiskCacheTest, IndexSurvivesARestartAndOnlyMapsToTheCachesOwnFiles) {
    std::u16string kept;
    {
        DiskCache cache(folder_);
        EXPECT_TRUE(fs::is_directory(root_ / "cache"));
        EXPECT_EQ(cache.find(u"http://a/x"), u"");
        kept = cache.make_file_name();
        EXPECT_TRUE(cache.owns_file(kept));
        EXPECT_EQ(kept.size(), folder_.size() + 7 + 15);
        cache.add(u"http://a/x", kept);
        cache.add(u"http://a/x", cache.make_file_name());  // the first mapping stays
        cache.add(u"http://a/y", u"/etc/passwd");           // not one of the cache's files
        EXPECT_EQ(cache.find(u"http://a/y"), u"");
    }
    DiskCache again(folder_);
    EXPECT_EQ(again.find(u"http://a/x"), kept);

    // A hand-edited index: records pointing outside the folder or at odd names are dropped; the
    // first record of a key wins; a record cut short ends the read but keeps those before it.
    std::string own = folder() + "quorel_ABCDEFGHIJKLMNO";
    std::string other = folder() + "quorel_abcdefghijklmno";
    std::string file = index_of({{"k1", own},
                                 {"k1", other},
                                 {"k2", "/etc/passwd"},
                                 {"k3", folder() + "../quorel_ABCDEFGHIJKLMNO"},
                                 {"k4", folder() + "quorel_short"},
                                 {"k5", other}});
    std::ofstream(root_ / "cache" / ".index", std::ios::binary) << file.substr(0, file.size() - 3);
    LogCapture log;
    DiskCache edited(folder_);
    EXPECT_EQ(wide_to_utf8_string(edited.find(u"k1")), own);
    for (const char16_t* k : {u"k2", u"k3", u"k4", u"k5"}) EXPECT_EQ(edited.find(k), u"");
    EXPECT_TRUE(log.contains("Read past EOF"));

    // An index of size 0: empty, and no message.
    std::ofstream(root_ / "cache" / ".index", std::ios::trunc);
    LogCapture quiet;
    DiskCache empty(folder_);
    EXPECT_EQ(empty.read_index(), 0);
    EXPECT_EQ(empty.find(u"k1"), u"");
    EXPECT_TRUE(quiet.lines().empty());
}


TEST_F(DiskCacheTest, AddressesAreFetchedOnceAndServedFromTheCacheAfterARestart) {
    fs::create_directories(root_ / "www");
    std::ofstream(root_ / "www" / "data.txt") << "served bytes";
    std::ofstream(root_ / "www" / "other.txt") << "other bytes";
    {
        auto pack = new_qrl(utf8_string_to_wide((root_ / "www" / "pack.qrl").string()));
        pack->add_resource_data(0, u"inside.txt", reinterpret_cast<const uint8_t*>("in the package"), 14, 1);
        ASSERT_TRUE(pack->write());
    }
    setenv("no_proxy", "127.0.0.1", 1);  // the loopback server is reached directly
    FolderHttpServer server(root_ / "www", root_ / "hits.log");
    ASSERT_TRUE(server.running());
    AssetCaches& caches = *process_asset_caches();
    auto restart = [&] {
        caches.file_cache.clear();
        caches.set_disk_cache(std::make_unique<DiskCache>(folder_));
    };
    auto fetch = [&](const std::u16string& url) {
        caches.file_cache.remove(url);
        auto entry = file_cache_acquire(url);
        EXPECT_TRUE(entry && entry->load());
        return entry ? std::string(reinterpret_cast<const char*>(entry->data()), entry->size()) : std::string();
    };
    restart();
    EXPECT_EQ(fetch(server.url("data.txt")), "served bytes");
    EXPECT_EQ(fetch(server.url("data.txt")), "served bytes");
    restart();
    EXPECT_EQ(fetch(server.url("data.txt")), "served bytes");
    EXPECT_EQ(server.hits("data.txt"), 1);

    // The downloaded copy and the index (which names the addresses) are the user's alone.
    for (const fs::path& file : {fs::path(wide_to_utf8_string(caches.disk_cache().find(server.url("data.txt")))),
                                 root_ / "cache" / ".index"}) {
        struct stat info {};
        ASSERT_EQ(stat(file.c_str(), &info), 0) << file;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << file;
    }

    // A lost cached file is fetched again into the same file; the index is unchanged.
    std::u16string cached = caches.disk_cache().find(server.url("data.txt"));
    ASSERT_FALSE(cached.empty());
    fs::remove(fs::path(wide_to_utf8_string(cached)));
    EXPECT_EQ(fetch(server.url("data.txt")), "served bytes");
    EXPECT_EQ(server.hits("data.txt"), 2);
    EXPECT_TRUE(fs::exists(fs::path(wide_to_utf8_string(cached))));
    EXPECT_EQ(caches.disk_cache().find(server.url("data.txt")), cached);

    // A tampered index pointing an address at a file outside the folder is ignored.
    std::ofstream(root_ / "secret.txt") << "local secret";
    std::ofstream(root_ / "cache" / ".index", std::ios::binary)
        << index_of({{wide_to_utf8_string(server.url("other.txt")), (root_ / "secret.txt").string()}});
    restart();
    EXPECT_EQ(fetch(server.url("other.txt")), "other bytes");
    EXPECT_EQ(server.hits("other.txt"), 1);

    // A package fetched from an address answers only paths under that address.
    EXPECT_EQ(fetch(server.url("pack.qrl/inside.txt")), "in the package");
    std::vector<uint8_t> out;
    int64_t time;
    EXPECT_EQ(qrl_find_resource(u"inside.txt", &out, &time), -1);

    // A failed download reads the address as a file: not found.
    LogCapture log;
    auto missing = file_cache_acquire(server.url("missing.txt"));
    EXPECT_FALSE(missing->load());
    EXPECT_EQ(missing->state(), FileCacheEntry::kStateNotFound);
    EXPECT_TRUE(log.contains("status 404"));

    for (auto& p : qrl_open_packages())
        if (p->name() == server.url("pack.qrl")) p->close();
    caches.file_cache.clear();
    caches.set_disk_cache(nullptr);
}
