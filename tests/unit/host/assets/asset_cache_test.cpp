// Asset caches: keys, queuing, the loader thread, eviction, variant removal, the file entry and the
// context's five caches.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/assets/asset_cache.h"
#include "host/assets/asset_caches.h"
#include "host/assets/file_cache_entry.h"
#include "host/startup/quorel_context.h"
#include "objects/system/tuning_object.h"
#include "platform/files/caseless_path.h"
#include "support/core/clock.h"
#include "support/core/text_codecs.h"
#include "helpers/log_capture.h"

namespace {

using Entry = AssetCacheBase::Entry;

// This is an upper limit for a slow machine. A wait that succeeds ends at the first check that
// holds, so a large value costs time only when a test fails.
constexpr int kWaitMs = 20000;

// Polls every 5 ms, at most 4000 times, then checks once more so that a change during the last
// sleep still counts. The limit counts sleeps and not measured time, so the real wait can be
// somewhat longer.
bool wait_until(const std::function<bool()>& condition) {
    for (int waited = 0; waited < kWaitMs; waited += 5) {
        if (condition()) return true;
        sleep_ms(5);
    }
    return condition();
}

// A door a loading entry waits at, so tests can see what is queued behind it.
struct Gate {
    // Guards both open and waiting, which are used by the test thread and by whichever thread runs
    // the load.
    std::mutex lock;
    std::condition_variable changed;
    bool open = true;
    int waiting = 0;

    // Nobody waits for a gate to close, so no notification is needed. A thread that was released
    // but has not yet woken would be held again, so the tests close a gate again only after the
    // earlier load has finished.
    void close() {
        std::lock_guard<std::mutex> hold(lock);
        open = false;
    }
    void release() {
        std::lock_guard<std::mutex> hold(lock);
        open = true;
        changed.notify_all();
    }
    // The count goes up under the same lock that the wait gives back, so once someone_waiting()
    // sees it with the gate closed, the thread really is held. The predicate lets an open gate
    // through at once and covers spurious wake-ups.
    void pass() {
        std::unique_lock<std::mutex> hold(lock);
        ++waiting;
        changed.wait(hold, [&] { return open; });
        --waiting;
    }
    bool someone_waiting() {
        std::lock_guard<std::mutex> hold(lock);
        return waiting > 0;
    }
};

// Shared by all entries of all tests, so its values mean something only when compared with each
// other.
std::atomic<int> g_load_sequence{0};

// Counts its loads and notes when it last loaded; loads succeed (state 2) or fail (state 7) as told, after passing its gate.
class CountingEntry : public Entry {
public:
    // The gate is not owned and must outlive any load that may still pass it. Without a gate the
    // load runs straight through.
    explicit CountingEntry(const std::u16string& name, Gate* gate = nullptr, bool succeeds = true)
        : Entry(name), gate_(gate), succeeds_(succeeds) {}
    // The counters change before the gate and the state after it. A held entry therefore counts as
    // having begun its load but does not become ready until the gate opens.
    bool load() override {
        ++loads;
        load_order = ++g_load_sequence;
        if (gate_) gate_->pass();
        set_state(succeeds_ ? AssetCacheBase::kStateLoaded : 7);
        return succeeds_;
    }
    // Written by the loader thread and read by the test thread while both are running, hence
    // atomic.
    std::atomic<int> loads{0};
    std::atomic<int> load_order{0};

private:
    Gate* gate_;
    bool succeeds_;
};

std::shared_ptr<CountingEntry> counting(const std::u16string& name, Gate* gate = nullptr, bool succeeds = true) {
    return std::make_shared<CountingEntry>(name, gate, succeeds);
}

// Asks the Linux kernel for the name of a thread in this process. If the thread has already ended
// the file cannot be read, and the result is an empty string.
std::string thread_name_of(uint32_t tid) {
    std::ifstream comm("/proc/self/task/" + std::to_string(tid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

}  // namespace

// ---- Keys ----

TEST(AssetCache, CaselessKeysMatchAcrossLetterCaseAndEntriesKeepTheirNames) {
    struct Case {
        std::u16string stored, looked_up;
    };
    const Case cases[] = {
        {u"Textures/Wall.PNG", u"textures/wall.png"},
        {u"\u00C4rger.txt", u"\u00E4RGER.TXT"},        // Latin-1 letters
        {u"\u03A3\u0399\u0393\u039C\u0391", u"\u03C3\u03B9\u03B3\u03BC\u03B1"},  // Greek
        {u"\u0416\u0443\u043A.ogg", u"\u0436\u0423\u041A.OGG"},  // Cyrillic
    };
    for (const Case& c : cases) {
        CaselessAssetCache<CountingEntry> cache;
        auto stored = cache.insert(counting(c.stored));
        auto found = cache.find(c.looked_up);
        ASSERT_EQ(found, stored) << wide_to_utf8_string(c.looked_up);
        // The key ignores case, but the entry keeps the spelling it was stored with, which also
        // serves as the real file name.
        EXPECT_EQ(found->name(), c.stored);
        EXPECT_EQ(cache.create(c.looked_up), stored);
        // Creating or inserting under the other spelling must return the stored entry and drop the
        // new one, so the size stays at 1.
        EXPECT_EQ(cache.insert_as(c.looked_up, counting(c.looked_up)), stored);
        EXPECT_EQ(cache.size(), 1u);
        EXPECT_TRUE(cache.remove(c.looked_up));
        EXPECT_EQ(cache.find(c.stored), nullptr);
    }

    // A plain cache keeps case.
    AssetCache<CountingEntry> exact;
    exact.insert(counting(u"Wall.png"));
    EXPECT_EQ(exact.find(u"wall.png"), nullptr);
    EXPECT_NE(exact.find(u"Wall.png"), nullptr);
}

TEST(AssetCache, TheStoredEntryWinsAndEveryStoreOrLookupTouches) {
    AssetCache<CountingEntry> cache;
    auto first = counting(u"a");
    EXPECT_EQ(cache.insert_as(u"key", first), first);
    auto second = counting(u"b");
    // The key is taken, so the caller gets the first entry back and must go on with that one, not
    // with the one it passed in.
    EXPECT_EQ(cache.insert_as(u"key", second), first);
    EXPECT_EQ(cache.create(u"key"), first);
    EXPECT_EQ(cache.find(u"key"), first);
    // The four uses are the first insert, the second insert that found the key taken, the create
    // and the find. The entry that was turned away was not touched.
    EXPECT_EQ(first->use_count(), 4);
    EXPECT_EQ(second->use_count(), 0);

    auto made = cache.create(u"New/Name");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), u"New/Name");
    EXPECT_EQ(made->state(), AssetCacheBase::kStateNew);
    EXPECT_TRUE(made->evictable());
    // A null entry is refused, so a later find cannot meet a stored null.
    EXPECT_EQ(cache.insert_as(u"x", nullptr), nullptr);
    EXPECT_FALSE(cache.remove(u"missing"));

    cache.reset_use_counts();
    EXPECT_EQ(first->use_count(), 0);
    cache.clear();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.find(u"key"), nullptr);
}

TEST(AssetCache, TextureAndImageRemoveTakeEveryVariantOfTheName) {
    // Removal goes through the common base class, while adding and finding are passed in as
    // functions, so the same checks run on both cache types.
    auto check = [](AssetCacheBase& cache, const std::function<void(const std::u16string&)>& add,
                    const std::function<bool(const std::u16string&)>& has) {
        // The character U+0001 separates a name from its variant. The keys also include a longer
        // name with the same beginning, which is a different asset.
        for (const char16_t* key : {u"Wall.png", u"wall.png\u0001" u"64x64", u"WALL.png\u0001M", u"wall.pngx",
                                    u"wall.pngx\u0001M", u"other.png"})
            add(key);
        // Takes the plain name and its two variants in any letter case. A bare prefix comparison
        // would also remove wall.pngx, so the name must be followed by its end or by the
        // separator.
        EXPECT_TRUE(cache.remove(u"WALL.PNG"));
        EXPECT_FALSE(has(u"wall.png"));
        EXPECT_FALSE(has(u"wall.png\u0001" u"64x64"));
        EXPECT_FALSE(has(u"wall.png\u0001M"));
        EXPECT_TRUE(has(u"wall.pngx"));
        EXPECT_TRUE(has(u"wall.pngx\u0001M"));
        EXPECT_TRUE(has(u"other.png"));
        // Nothing of that name is left, and the longer names do not count as a match.
        EXPECT_FALSE(cache.remove(u"wall.png"));
    };
    TextureCache textures;
    check(textures, [&](const std::u16string& k) { textures.create(k); },
          [&](const std::u16string& k) { return textures.find(k) != nullptr; });
    ImageCache images;
    check(images, [&](const std::u16string& k) { images.create(k); },
          [&](const std::u16string& k) { return images.find(k) != nullptr; });
}

// While the cache's write lock is held, every other caller's wait runs out: the map must then stay
// exactly as it was (nothing stored, removed or aged behind the lock's back).
TEST(AssetCache, AnOperationThatCannotTakeTheLockLeavesTheMapAlone) {
    AssetCache<Entry> cache(50);
    cache.create(u"kept");

    // The cache touches an entry while storing it, with the write lock held. Running the callback
    // from touch() on a second thread and joining it there keeps the lock held for as long as the
    // other operations try to take it.
    class ProbeEntry : public Entry {
    public:
        using Entry::Entry;
        std::function<void()> on_touch;
        void touch() override {
            Entry::touch();
            // std::exchange empties on_touch before the thread starts, so the later find of this
            // entry touches it without running the callback again.
            if (on_touch) std::thread(std::exchange(on_touch, nullptr)).join();
        }
    };
    auto probe = std::make_shared<ProbeEntry>(u"probe");
    LogCapture log;
    std::shared_ptr<Entry> unstored_insert, unstored_create, found;
    // Starts as true, so that false afterwards proves that remove() ran and reported a failure.
    bool removed = true;
    // The results are written by the second thread and read after it has been joined, so they need
    // no lock of their own.
    probe->on_touch = [&] {
        // Runs while the inserting thread holds the write lock.
        found = cache.find(u"kept");
        unstored_insert = cache.insert_as(u"other", std::make_shared<Entry>(u"other"));
        unstored_create = cache.create(u"made");
        removed = cache.remove(u"kept");
        // With a maximum age of 1, two purges are enough to evict an idle entry, so three would
        // surely have removed "kept" if they had gone ahead without the lock.
        for (int i = 0; i < 3; ++i) cache.purge(1);
        cache.clear();
    };
    cache.insert(probe);

    EXPECT_EQ(found, nullptr);
    // An insert or create that cannot store still hands back a usable entry, while a find that
    // cannot look gives null. A caller can therefore hold an entry the cache does not know.
    ASSERT_NE(unstored_insert, nullptr);
    ASSERT_NE(unstored_create, nullptr);
    EXPECT_EQ(unstored_create->name(), u"made");
    EXPECT_FALSE(removed);
    // The two are "kept" and the probe itself, whose own insert completes once the callback is
    // done.
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_NE(cache.find(u"kept"), nullptr);
    EXPECT_NE(cache.find(u"probe"), nullptr);
    EXPECT_EQ(cache.find(u"other"), nullptr);
    EXPECT_EQ(cache.find(u"made"), nullptr);
    EXPECT_TRUE(log.contains("Timeout waiting"));
}

// ---- Queuing and the loader thread ----

TEST(AssetCache, ANewEntryIsQueuedOnceAndLoadedEntriesOrFailuresNeverAre) {
    AssetCache<CountingEntry> cache;
    Gate gate;
    gate.close();
    // The first entry holds the loader inside its load, so what follows stays visible in the queue.
    auto blocker = counting(u"blocker", &gate);
    // The answer says whether the entry is ready now. A request that has just been queued
    // therefore returns false, which is not an error.
    EXPECT_FALSE(cache.request_load(blocker));
    // The loader must have taken the blocker out of the queue before anything is counted, or the
    // queue could hold one more than expected.
    ASSERT_TRUE(wait_until([&] { return gate.someone_waiting(); }));

    auto twice = counting(u"twice");
    EXPECT_FALSE(cache.request_load(twice));
    EXPECT_EQ(twice->state(), AssetCacheBase::kStateQueued);
    // The queued state left by the first request keeps the entry from being added a second time.
    EXPECT_FALSE(cache.request_load(twice));
    EXPECT_EQ(cache.loader().queued(), 1u);

    auto loaded = counting(u"loaded");
    // The loader is still held at the gate, so this load can finish only because load_now runs it
    // on the calling thread.
    EXPECT_TRUE(cache.load_now(loaded));
    EXPECT_TRUE(cache.request_load(loaded));
    EXPECT_TRUE(cache.load_now(loaded));
    // One real load and two calls that found the entry ready: a loaded entry is not read again.
    EXPECT_EQ(loaded->loads, 1);

    auto failing = counting(u"failing", nullptr, false);
    EXPECT_FALSE(cache.load_now(failing));
    EXPECT_EQ(failing->state(), 7);
    // The failure is remembered in the state, so asking again does not retry a broken asset, and
    // the queue keeps its single entry.
    EXPECT_FALSE(cache.request_load(failing));
    EXPECT_EQ(failing->state(), 7);
    EXPECT_EQ(cache.loader().queued(), 1u);
    EXPECT_FALSE(cache.load_now(failing));  // a failed entry can still be loaded by hand
    EXPECT_EQ(failing->loads, 2);

    // Null is accepted by both calls and simply reported as not ready.
    EXPECT_FALSE(cache.request_load(nullptr));
    EXPECT_FALSE(cache.load_now(nullptr));

    // The gate has to open before stop(), which waits for the load in progress to end.
    gate.release();
    ASSERT_TRUE(wait_until([&] { return twice->is_ready(); }));
    EXPECT_EQ(twice->loads, 1);
    EXPECT_EQ(blocker->loads, 1);
    EXPECT_TRUE(cache.stop());
}

TEST(AssetCache, TheLoaderIsANamedCollectorThreadThatStopsAndStartsAgain) {
    AssetCache<CountingEntry> cache;
    // Creating a cache starts no thread. The loader comes with the first request.
    EXPECT_FALSE(cache.loader_started());
    EXPECT_FALSE(cache.loader().running());
    // An idle loader waits without limit: stop() has to wake it.
    cache.set_loader_delays(UINT32_MAX, 0);

    auto first = counting(u"first");
    cache.request_load(first);
    ASSERT_TRUE(wait_until([&] { return first->is_ready(); }));
    EXPECT_TRUE(cache.loader_started());
    ASSERT_TRUE(cache.loader().running());
    // Linux keeps at most 15 characters of a thread name, and this one has exactly 15, so it comes
    // back whole.
    EXPECT_EQ(thread_name_of(cache.loader().thread_id()), "AsyncLoadThread");

    EXPECT_TRUE(cache.stop());
    EXPECT_FALSE(cache.loader_started());
    EXPECT_FALSE(cache.loader().running());

    // A request after a stop must start a new thread, so stopping is not final for the cache.
    auto second = counting(u"second");
    cache.request_load(second);
    EXPECT_TRUE(cache.loader_started());
    ASSERT_TRUE(wait_until([&] { return second->is_ready(); }));
    EXPECT_TRUE(cache.loader().running());
    EXPECT_TRUE(cache.stop());
}

TEST(AssetCache, LoadsRunInOrderAndStoppingKeepsWhatIsStillQueued) {
    Gate gate;
    gate.close();
    // The entries and the gate are declared outside the block of the cache, so they are still
    // there when the cache's destructor waits for the loader.
    std::vector<std::shared_ptr<CountingEntry>> entries;
    {
        AssetCache<CountingEntry> cache;
        cache.set_loader_delays(250, 1);  // a pause between loads must not stall the queue
        for (int i = 0; i < 4; ++i) {
            // Just the first entry is held at the gate, which leaves the other three in the queue
            // where they can be counted.
            entries.push_back(counting(u"e" + std::u16string(1, char16_t(u'0' + i)), i == 0 ? &gate : nullptr));
            cache.request_load(entries.back());
        }
        ASSERT_TRUE(wait_until([&] { return gate.someone_waiting(); }));
        EXPECT_EQ(cache.loader().queued(), 3u);
        gate.release();
        ASSERT_TRUE(wait_until([&] { return entries[3]->is_ready(); }));
        for (size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i]->loads, 1);
            // The sequence numbers have to rise strictly from entry to entry, which shows that the
            // queue is served first in, first out.
            if (i > 0) { EXPECT_GT(entries[i]->load_order, entries[i - 1]->load_order); }
        }

        // Stop while the loader is inside a load: stop waits for it; the rest stays queued and
        // loads after the next start.
        gate.close();
        auto slow = counting(u"slow", &gate);
        auto later = counting(u"later");
        cache.request_load(slow);
        cache.request_load(later);
        ASSERT_TRUE(wait_until([&] { return gate.someone_waiting(); }));
        // stop() blocks until the slow load ends, and that load waits at the gate, so another
        // thread has to open it. It does so once loader_started() turns false, which proves that
        // the stop was already under way.
        std::thread opener([&] {
            wait_until([&] { return !cache.loader_started(); });
            gate.release();
        });
        EXPECT_TRUE(cache.stop());
        opener.join();
        EXPECT_TRUE(slow->is_ready());
        // The stopped loader finished the load it was in but did not begin the next one.
        EXPECT_EQ(later->state(), AssetCacheBase::kStateQueued);
        // A request for some other entry starts the loader again, and the entry left over from
        // before the stop is loaded without being asked for anew.
        cache.request_load(counting(u"restart"));
        ASSERT_TRUE(wait_until([&] { return later->is_ready(); }));
        // Destroying the cache with its loader running ends the thread.
    }
}

// ---- Eviction ----

TEST(AssetCache, PurgeRemovesOnlyIdleEvictableEntriesOnceOldEnough) {
    constexpr int32_t kMaxAge = 250;
    AssetCache<Entry> cache;
    auto held = cache.create(u"held-by-user");
    // Holding a weak pointer leaves the cache as sole owner, so expiry later shows that the
    // eviction really freed the entry.
    std::weak_ptr<Entry> idle_dropped = cache.create(u"idle");
    cache.create(u"touched");
    cache.create(u"pinned")->set_evictable(false);

    // The purge right after a use only clears the count; kMaxAge more idle purges evict.
    for (int purge = 1; purge <= kMaxAge; ++purge) {
        // Each find counts as a use, so the next purge clears the count instead of letting the
        // entry age.
        ASSERT_NE(cache.find(u"touched"), nullptr);
        cache.purge(kMaxAge);
    }
    EXPECT_EQ(cache.size(), 4u);
    // The creation counted as a use, so the first of the 250 purges just cleared it and the other
    // 249 aged the entry. One more purge brings the age to 250 and evicts it.
    EXPECT_EQ(held->age(), kMaxAge - 1);
    cache.find(u"touched");
    cache.purge(kMaxAge);
    // What remains is the entry touched just before the purge and the pinned one. A reference held
    // by a user does not prevent eviction.
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.find(u"idle"), nullptr);
    EXPECT_EQ(cache.find(u"held-by-user"), nullptr);
    EXPECT_TRUE(idle_dropped.expired());
    EXPECT_EQ(held->name(), u"held-by-user");  // still alive for its user
    EXPECT_NE(cache.find(u"touched"), nullptr);
    EXPECT_NE(cache.find(u"pinned"), nullptr);

    // The find above is a last use, which the first of these 750 purges clears. The next 250 evict
    // the entry, while the pinned one outlasts them all.
    for (int purge = 0; purge < 3 * kMaxAge; ++purge) cache.purge(kMaxAge);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_NE(cache.find(u"pinned"), nullptr);
}

// ---- Case-insensitive paths and the file entry ----

namespace {

class FileCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        // Remains of an earlier run with the same id are removed first.
        root_ = std::filesystem::temp_directory_path() / ("asset_cache_test_" + std::to_string(getpid()));
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "Data" / "Sub");
        write("Data/Sub/File.TXT", "hello");
        write("Data/empty.bin", "");
        write("Data/\xC3\x9C" "ber.txt", "umlaut");  // Ü in UTF-8
        // Two names that differ only in case need a file system that tells them apart. They decide
        // which file wins when the exact name is missing.
        write("Data/Twin.txt", "upper");
        write("Data/twin.txt", "lower");
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    void write(const std::string& relative, const std::string& bytes) {
        std::ofstream(root_ / relative, std::ios::binary) << bytes;
    }
    std::u16string path(const std::u16string& relative) const {
        return utf8_string_to_wide(root_.string()) + u"/" + relative;
    }
    std::filesystem::path root_;
};

// Missing data and an empty file both give an empty string, so a test that must tell them apart
// has to look at the state.
std::string bytes_of(const FileCacheEntry& entry) {
    return entry.data() ? std::string(reinterpret_cast<const char*>(entry.data()), entry.size()) : std::string();
}

}  // namespace

TEST_F(FileCacheTest, FindsPathsWrittenInAnotherLetterCase) {
    struct Case {
        std::u16string asked, expected;  // expected "" for no match
    };
    // Every part of the path is matched on its own: backslashes count as separators, and "." and
    // ".." stay in the result as written. For TWIN.TXT the smallest match is Twin.txt, because a
    // capital T sorts before a small one. A path that goes on below a file has no match.
    const Case cases[] = {
        {u"Data/Sub/File.TXT", u"Data/Sub/File.TXT"},
        {u"data/sub/file.txt", u"Data/Sub/File.TXT"},
        {u"DATA\\SUB\\FILE.txt", u"Data/Sub/File.TXT"},
        {u"data/./SUB/../sub/file.txt", u"Data/./Sub/../Sub/File.TXT"},
        {u"data/\u00FCBER.TXT", u"Data/\u00DCber.txt"},
        {u"data/Twin.txt", u"Data/Twin.txt"},  // the exact name is preferred
        {u"data/TWIN.TXT", u"Data/Twin.txt"},  // otherwise the smallest match
        {u"data/sub/missing.txt", u""},
        {u"data/sub/file.txt/more", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(find_path_ignoring_case(path(c.asked)), c.expected.empty() ? u"" : path(c.expected))
            << wide_to_utf8_string(c.asked);
    EXPECT_EQ(find_path_ignoring_case(u""), u"");
}

TEST_F(FileCacheTest, LoadReadsTheWholeFileOrStoresWhyItCouldNot) {
    struct Case {
        std::u16string name;
        int32_t state;
        std::string bytes;
    };
    // An empty file is a successful load of zero bytes. A missing folder gives the same state as a
    // missing file, while an empty name and a folder in place of a file each have a state of their
    // own.
    const Case cases[] = {
        {path(u"Data/Sub/File.TXT"), AssetCacheBase::kStateLoaded, "hello"},
        {path(u"data/SUB/file.txt"), AssetCacheBase::kStateLoaded, "hello"},
        {path(u"Data\\\u00FCber.TXT"), AssetCacheBase::kStateLoaded, "umlaut"},
        {path(u"Data/empty.bin"), AssetCacheBase::kStateLoaded, ""},
        {path(u"Data/none.txt"), FileCacheEntry::kStateNotFound, ""},
        {path(u"Nowhere/none.txt"), FileCacheEntry::kStateNotFound, ""},
        {u"", FileCacheEntry::kStateEmptyName, ""},
        {path(u"Data/Sub"), FileCacheEntry::kStateReadFailed, ""},  // a folder is not a file
    };
    for (const Case& c : cases) {
        FileCacheEntry entry(c.name);
        // The constructor reads nothing, so no data exists until load() is called.
        EXPECT_EQ(entry.data(), nullptr);
        EXPECT_EQ(entry.load(), c.state == AssetCacheBase::kStateLoaded) << wide_to_utf8_string(c.name);
        EXPECT_EQ(entry.state(), c.state) << wide_to_utf8_string(c.name);
        EXPECT_EQ(bytes_of(entry), c.bytes);
        EXPECT_EQ(entry.size(), c.bytes.size());
    }

    // Loaded bytes never change under a user: loading again reads nothing.
    FileCacheEntry entry(path(u"Data/Sub/File.TXT"));
    ASSERT_TRUE(entry.load());
    const uint8_t* data = entry.data();
    // The new text is longer than the old one, so a second read would change the size as well as
    // the bytes.
    write("Data/Sub/File.TXT", "changed!");
    EXPECT_TRUE(entry.load());
    // The address must stay the same too, because a user may still hold the pointer from the first
    // load.
    EXPECT_EQ(entry.data(), data);
    EXPECT_EQ(bytes_of(entry), "hello");
}

TEST_F(FileCacheTest, AcquireSharesOneEntryPerCaselessPathAndTheLoaderFillsIt) {
    std::u16string name = path(u"Data/Sub/File.TXT");
    auto entry = file_cache_acquire(name);
    ASSERT_NE(entry, nullptr);
    // The second spelling leads to the same entry, which keeps the name from the first call.
    EXPECT_EQ(file_cache_acquire(path(u"DATA/sub/FILE.txt")), entry);
    EXPECT_EQ(entry->name(), name);

    // These caches belong to the shared context and outlive the test, so the test removes its
    // entry and stops the loader at the end.
    AssetCaches& caches = QuorelContext::instance()->asset_caches();
    EXPECT_EQ(caches.file_cache.find(path(u"data/sub/file.txt")), entry);
    EXPECT_FALSE(caches.file_cache.request_load(entry));
    ASSERT_TRUE(wait_until([&] { return entry->is_ready(); }));
    EXPECT_EQ(bytes_of(*entry), "hello");

    EXPECT_TRUE(caches.remove(path(u"data/sub/file.txt")));
    EXPECT_EQ(caches.file_cache.find(name), nullptr);
    // The old entry is still held here, so the new one cannot happen to get the same address, and
    // the difference proves that a new entry was made.
    EXPECT_NE(file_cache_acquire(name), entry);
    caches.remove(name);
    EXPECT_TRUE(caches.stop());
}

// ---- The five caches and the tuning settings ----

TEST(AssetCaches, TuningDelaysReachEveryLoader) {
    AssetCaches& caches = QuorelContext::instance()->asset_caches();
    TUNING tuning{};
    // Fills in the default settings, so the fields not set below hold proper values when the
    // handler reads the object.
    C1__v__PZ6TUNING(&tuning);
    tuning.async_delay_when_empty = 40;
    tuning.async_delay_between_requests = 7;
    // The handler for one setting passes on both delays, as the value 40 checked below was set
    // without calling its own handler.
    on_set_async_delay_between_requests__v__PZ6TUNING(&tuning);
    // The caches have different entry types, so the loop reaches them through their common base
    // class.
    for (AssetCacheBase* cache : std::initializer_list<AssetCacheBase*>{
             &caches.file_cache, &caches.motion_cache, &caches.model_cache, &caches.texture_cache, &caches.image_cache}) {
        EXPECT_EQ(cache->loader().delay_when_empty(), 40u);
        EXPECT_EQ(cache->loader().delay_between_requests(), 7u);
    }
    // Puts the defaults back, as the context's caches are shared with other tests, and sends them
    // through the other handler so that both are checked.
    C1__v__PZ6TUNING(&tuning);
    on_set_async_delay_when_empty__v__PZ6TUNING(&tuning);
    EXPECT_EQ(caches.image_cache.loader().delay_when_empty(), AssetCacheBase::AsyncLoadThread::kDefaultDelayWhenEmptyMs);
    EXPECT_EQ(caches.image_cache.loader().delay_between_requests(), 0u);
}

TEST(AssetCaches, RemoveAndPurgeActOnAllFive) {
    // A separate set of caches, so the sizes below do not depend on what other tests left in the
    // context.
    AssetCaches caches;
    caches.file_cache.create(u"Shared.png");
    caches.motion_cache.create(u"shared.PNG");
    caches.model_cache.create(u"SHARED.png");
    // The texture and image caches hold just a variant of the name, so the removal succeeds there
    // only if variants are matched as well.
    caches.texture_cache.create(u"shared.png\u0001M");
    caches.image_cache.create(u"shared.png\u0001" u"32x32");
    caches.image_cache.create(u"other.png");
    EXPECT_TRUE(caches.remove(u"shared.png"));
    for (AssetCacheBase* cache : std::initializer_list<AssetCacheBase*>{
             &caches.file_cache, &caches.motion_cache, &caches.model_cache, &caches.texture_cache})
        EXPECT_EQ(cache->size(), 0u);
    // The unrelated image stays, which gives the purge below something to evict.
    EXPECT_EQ(caches.image_cache.size(), 1u);
    EXPECT_FALSE(caches.remove(u"shared.png"));

    caches.purge(1);  // clears the use of the creation
    // The entry is now idle and reaches age 1, the limit given, so it is evicted.
    caches.purge(1);
    EXPECT_EQ(caches.image_cache.size(), 0u);
    // No load was requested in this test, and stopping loaders that were not started still counts
    // as success.
    EXPECT_TRUE(caches.stop());
}
