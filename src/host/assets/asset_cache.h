// Asset caches: files, images, textures, models and motions loaded once and shared.
//
// A cache maps a key text (ordered by code unit) to a shared entry. Entries are loaded either on the
// calling thread (load_now) or by the cache's own loader thread (request_load), and an entry that no
// lookup or insertion touched for a number of purges leaves the map (users holding it keep it alive).
//
// Invariants:
// - The map is read only under the cache's read lock and changed only under its write lock; an
//   operation whose lock wait runs out leaves the map untouched (it reports the miss, see below).
// - An entry's state goes 0 (new) -> 1 (queued) -> 2 (loaded) or another value its loader stores
//   for a failure; only request_load moves it to 1, so an entry is queued at most once per request
//   cycle, and a failed entry is never queued again.
// - The loader thread is created through AThread (the collector's thread wrapper) and runs only
//   between the first request that queues something and stop(); the destructor stops it.
//
// The logic lives in the non-template AssetCacheBase on shared entry references; AssetCache<T> only
// types the results, CaselessAssetCache<T> keys by the Unicode lower-case form of the key.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "platform/system/athread.h"
#include "support/core/recursive_mutex.h"
#include "support/core/rw_lock.h"

class AssetCacheBase {
public:
    // Entry states the cache itself uses; loaders store other values (above 2) for failures.
    static constexpr int32_t kStateNew = 0;
    static constexpr int32_t kStateQueued = 1;
    static constexpr int32_t kStateLoaded = 2;

    // Base of every entry class. Counters and state are atomic because lookups under the shared
    // read lock touch entries concurrently and the loader thread publishes completion through the
    // state; the entry's own lock guards the data a subclass loads.
    class Entry {
    public:
        // Use count 0, age 0, state 0, evictable, with a lock of its own.
        explicit Entry(const std::u16string& name);
        virtual ~Entry();
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;

        // Loads the asset, stores the resulting state and answers true on success. The base has
        // nothing to load: false, state unchanged.
        virtual bool load();
        // One more use since the last purge; the age starts again from 0.
        virtual void touch();
        // Forgets the uses counted since the last purge.
        virtual void reset_use_count();
        // True when the state is 2 (loaded); pairs with the loader's store of that state.
        virtual bool is_ready() const;

        const std::u16string& name() const { return name_; }
        int32_t use_count() const { return use_count_.load(); }
        int32_t age() const { return age_.load(); }
        int32_t state() const { return state_.load(std::memory_order_acquire); }
        // Loaders publish their result here; a store of 2 makes the loaded data visible to readers
        // that saw is_ready().
        void set_state(int32_t state) { state_.store(state, std::memory_order_release); }
        bool evictable() const { return evictable_.load(); }
        // An entry that is not evictable is never removed by a purge.
        void set_evictable(bool evictable) { evictable_.store(evictable); }

        // The entry's own recursive lock: a loader holds it (through a MutexGuard) for the whole
        // load, so a nested load of another entry on the same thread does not deadlock.
        RecursiveMutex& lock() const { return lock_; }

    private:
        friend class AssetCacheBase;  // ages entries and moves the state to queued

        std::u16string name_;
        std::atomic<int32_t> use_count_{0};
        std::atomic<int32_t> age_{0};
        std::atomic<int32_t> state_{kStateNew};
        std::atomic<bool> evictable_{true};
        mutable RecursiveMutex lock_;  // held by readers of a const entry too
    };

    using EntryRef = std::shared_ptr<Entry>;

    // The cache's background loader: loads queued entries one at a time, first in first out.
    class AsyncLoadThread : public AThread {
    public:
        static constexpr uint32_t kDefaultDelayWhenEmptyMs = 250;
        static constexpr uint32_t kDefaultDelayBetweenRequestsMs = 0;

        // Empty queue, the wake semaphore at count 1 (maximum 1), default delays. Starts nothing.
        AsyncLoadThread();
        // Stops the thread (waiting for a load in progress) before the queue goes.
        ~AsyncLoadThread() override;

        // Appends the entry to the queue and wakes the thread.
        void push(EntryRef entry);
        // Number of entries waiting (not counting one being loaded).
        size_t queued() const;
        // Milliseconds to wait for work while the queue is empty (2^31 or more: without limit; a
        // push or a stop request ends the wait early), and to sleep between two loads while more
        // are queued (0: no sleep).
        void set_delays(uint32_t delay_when_empty_ms, uint32_t delay_between_requests_ms);
        uint32_t delay_when_empty() const { return delay_when_empty_ms_.load(); }
        uint32_t delay_between_requests() const { return delay_between_requests_ms_.load(); }

    protected:
        int run() override;

    private:
        EntryRef take_front();
        // Waits up to ms for a push or a stop request; consumes the push.
        void wait_for_work(uint32_t ms);

        std::deque<EntryRef> queue_;
        mutable RecursiveMutex queue_lock_;  // over queue_; queued() reads it from a const loader
        int wake_ = -1;                      // semaphore of maximum 1: an event counter read whole
        std::atomic<uint32_t> delay_when_empty_ms_{kDefaultDelayWhenEmptyMs};
        std::atomic<uint32_t> delay_between_requests_ms_{kDefaultDelayBetweenRequestsMs};
    };

    // lock_timeout_ms: the wait for the map lock (the runtime uses kLockTimeoutMs; tests pass less).
    // name: the cache as the map lock's time-out warnings call it (a text that outlives the cache).
    explicit AssetCacheBase(uint32_t lock_timeout_ms = kLockTimeoutMs, const char* name = "asset cache");
    // Stops the loader thread, then drops the map.
    virtual ~AssetCacheBase();
    AssetCacheBase(const AssetCacheBase&) = delete;
    AssetCacheBase& operator=(const AssetCacheBase&) = delete;

    // True when an entry was stored under the key and is now removed. Without the lock: false.
    virtual bool remove(const std::u16string& key);
    // True when the entry is ready; otherwise runs Entry::load on the calling thread and answers
    // its result. Takes no map lock. False for null.
    bool load_now(const EntryRef& entry);
    // True when the entry is ready. A new entry (state 0 or below) becomes queued (1), the loader
    // thread is started if it was not, and the entry joins the queue; a queued or failed entry is
    // left alone. False in every case but ready, and for null. Takes no map lock.
    bool request_load(const EntryRef& entry);
    // Asks the loader thread to stop and waits for it (a load in progress completes first); the
    // next request that queues something starts it again. Queued entries stay queued. False only
    // when the stop could not be signalled.
    bool stop();
    // Entry::reset_use_count on every stored entry (under the read lock: the counts are atomic).
    void reset_use_counts();
    // Ages every stored entry that is evictable and was not used since the last purge, removes
    // those whose age reached max_age, then resets every use count. Without the lock: nothing.
    void purge(int32_t max_age);
    // Drops every stored entry. Without the lock: nothing.
    void clear();
    // Applies the two loader delays (see AsyncLoadThread::set_delays).
    void set_loader_delays(uint32_t delay_when_empty_ms, uint32_t delay_between_requests_ms);

    // Number of stored entries (0 when the lock wait runs out).
    size_t size();
    // How many times entries have left the map (removed, purged or cleared). While it stays the
    // same, an entry a lookup answered from the map is still the one stored under its key.
    uint64_t removal_count() const { return removals_.load(std::memory_order_acquire); }
    // True while the loader thread has been started and not stopped.
    bool loader_started() const { return loader_started_.load(); }
    const AsyncLoadThread& loader() const { return loader_; }

protected:
    // The map key of a key text: the text itself; caseless caches lower it.
    virtual std::u16string cache_key(const std::u16string& key) const;
    // A new entry of the cache's entry class named by the key text.
    virtual EntryRef make_entry(const std::u16string& name) const;

    // The entry now stored under the key: an entry already stored wins; touched. Without the lock
    // the given entry is answered, touched but not stored. Null entry: null.
    EntryRef insert_entry_as(const std::u16string& key, const EntryRef& entry);
    // insert_entry_as under the entry's own name.
    EntryRef insert_entry(const EntryRef& entry);
    // The stored entry of the key, or a new one made by make_entry and stored; touched. Without
    // the lock the new entry is answered unstored.
    EntryRef create_entry(const std::u16string& key);
    // The stored entry, touched, or null (also when the lock wait runs out).
    EntryRef find_entry(const std::u16string& key);
    // Removes every entry whose key, cut before its first U+0001, equals the key (after
    // cache_key); true when one was removed. Without the lock: false.
    bool remove_key_variants(const std::u16string& key);

private:
    // reset_use_counts for a caller that already holds the map lock.
    void reset_stored_use_counts();

    std::map<std::u16string, EntryRef> entries_;
    std::atomic<uint64_t> removals_{0};  // see removal_count; raised under the write lock
    AsyncLoadThread loader_;
    std::atomic<bool> loader_started_{false};
    ReaderWriterLock lock_;
    uint32_t lock_timeout_ms_;
};

// A cache whose entries are of class T (derived from AssetCacheBase::Entry, constructible from a
// name). Only entries of class T ever enter its map, so the typed results below are exact.
template <class T>
class AssetCache : public AssetCacheBase {
public:
    using AssetCacheBase::AssetCacheBase;

    // The entry now stored under the key (an entry already stored wins); touched.
    std::shared_ptr<T> insert_as(const std::u16string& key, const std::shared_ptr<T>& entry) {
        return std::static_pointer_cast<T>(insert_entry_as(key, entry));
    }
    // insert_as under the entry's own name.
    std::shared_ptr<T> insert(const std::shared_ptr<T>& entry) {
        return std::static_pointer_cast<T>(insert_entry(entry));
    }
    // The stored entry of the key, or a new T named by the key, stored; touched.
    std::shared_ptr<T> create(const std::u16string& key) { return std::static_pointer_cast<T>(create_entry(key)); }
    // The stored entry, touched, or null.
    std::shared_ptr<T> find(const std::u16string& key) { return std::static_pointer_cast<T>(find_entry(key)); }

protected:
    EntryRef make_entry(const std::u16string& name) const override { return std::make_shared<T>(name); }
};

// The Unicode lower-case form of a key: every key of a caseless cache passes through it.
std::u16string caseless_cache_key(const std::u16string& key);

// A cache whose keys ignore letter case. Entries keep their own names as given.
template <class T>
class CaselessAssetCache : public AssetCache<T> {
public:
    using AssetCache<T>::AssetCache;

protected:
    std::u16string cache_key(const std::u16string& key) const override { return caseless_cache_key(key); }
};
