/*
 * Maps key texts to shared entries and loads those entries on the calling thread or on one
 * background thread. Lookups and insertions go through the map lock and touch the entry they
 * answer; purge uses those counts to find what has gone unused. A load request bypasses the map:
 * it moves the entry's state atomically and hands a shared reference to the loader's queue, which
 * has its own lock. The loader runs each load with neither lock held by itself and sleeps on an
 * event descriptor when its queue is empty.
 */
#include "host/assets/asset_cache.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>

#include "support/core/error_log.h"
#include "support/values/unicode_case.h"

namespace {

// The part of a key before its first U+0001 (variant keys of one file share it).
std::u16string key_stem(const std::u16string& key) { return key.substr(0, key.find(u'\x01')); }

}  // namespace

std::u16string caseless_cache_key(const std::u16string& key) { return unicode_lower_text(key); }

// ---- Entry ----

AssetCacheBase::Entry::Entry(const std::u16string& name) : name_(name) {}

AssetCacheBase::Entry::~Entry() = default;

bool AssetCacheBase::Entry::load() { return false; }

void AssetCacheBase::Entry::touch() {
    use_count_.fetch_add(1);
    age_.store(0);
}

void AssetCacheBase::Entry::reset_use_count() { use_count_.store(0); }

bool AssetCacheBase::Entry::is_ready() const { return state() == kStateLoaded; }

// ---- Loader thread ----

AssetCacheBase::AsyncLoadThread::AsyncLoadThread() : AThread("AsyncLoadThread") {
    // A plain event counter read whole acts as a semaphore of maximum 1; it starts signalled.
    wake_ = eventfd(1, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_ < 0) log_last_error(LOG_ERROR, "eventfd");
}

AssetCacheBase::AsyncLoadThread::~AsyncLoadThread() {
    // The thread has to end while queue_ and wake_ still exist, since run() uses both; closing
    // wake_ first would leave it polling a closed descriptor.
    stop();
    if (wake_ >= 0) close(wake_);
}

void AssetCacheBase::AsyncLoadThread::push(EntryRef entry) {
    {
        // The inner scope frees queue_lock_ before the wake-up is written, and the entry is queued
        // before the signal, so a woken thread can find it.
        MutexGuard hold(queue_lock_);
        queue_.push_back(std::move(entry));
    }
    if (wake_ >= 0) {
        uint64_t one = 1;
        // The counter cannot overflow in practice; a failed write only delays the load to the next wait.
        [[maybe_unused]] ssize_t written = write(wake_, &one, sizeof one);
    }
}

size_t AssetCacheBase::AsyncLoadThread::queued() const {
    MutexGuard hold(queue_lock_);
    return queue_.size();
}

void AssetCacheBase::AsyncLoadThread::set_delays(uint32_t delay_when_empty_ms, uint32_t delay_between_requests_ms) {
    delay_when_empty_ms_.store(delay_when_empty_ms);
    delay_between_requests_ms_.store(delay_between_requests_ms);
}

AssetCacheBase::EntryRef AssetCacheBase::AsyncLoadThread::take_front() {
    MutexGuard hold(queue_lock_);
    if (queue_.empty()) return nullptr;
    EntryRef front = std::move(queue_.front());
    queue_.pop_front();
    return front;
}

void AssetCacheBase::AsyncLoadThread::wait_for_work(uint32_t ms) {
    // The stop event is watched too so that stop() never waits out the idle time. It is not
    // consumed here: the loop's should_stop(0) does that.
    pollfd watched[2] = {{wake_, POLLIN, 0}, {stop_event_fd(), POLLIN, 0}};
    int ready;
    do {
        ready = poll(watched, 2, static_cast<int>(ms));
    } while (ready < 0 && errno == EINTR);
    // One read takes the whole count: three pushes during a load leave 3, and a single read sets
    // it back to 0. No entry is lost by that, because run() waits only once queued() is 0.
    if (ready > 0 && (watched[0].revents & POLLIN)) {
        uint64_t count;
        [[maybe_unused]] ssize_t got = read(wake_, &count, sizeof count);
    }
}

int AssetCacheBase::AsyncLoadThread::run() {
    while (!should_stop(0)) {
        // The reference ends with this statement, so an idle loader does not keep a purged entry
        // alive.
        if (EntryRef entry = take_front()) entry->load();  // the entry stores its own state
        if (queued() > 0) {
            uint32_t delay = delay_between_requests_ms_.load();
            if (delay > 0 && should_stop(delay)) break;
        } else {
            wait_for_work(delay_when_empty_ms_.load());
        }
    }
    return 0;
}

// ---- Cache ----

AssetCacheBase::AssetCacheBase(uint32_t lock_timeout_ms, const char* name)
    : lock_(name), lock_timeout_ms_(lock_timeout_ms) {}

AssetCacheBase::~AssetCacheBase() { loader_.stop(); }

std::u16string AssetCacheBase::cache_key(const std::u16string& key) const { return key; }

AssetCacheBase::EntryRef AssetCacheBase::make_entry(const std::u16string& name) const {
    return std::make_shared<Entry>(name);
}

AssetCacheBase::EntryRef AssetCacheBase::insert_entry_as(const std::u16string& key, const EntryRef& entry) {
    if (!entry) return nullptr;
    std::u16string map_key = cache_key(key);
    WriteLockGuard hold(lock_, lock_timeout_ms_);
    if (!hold.held()) {
        // Never change the map unguarded: the caller gets a working entry that is not shared.
        entry->touch();
        return entry;
    }
    // try_emplace leaves an existing entry in place: for a duplicate key the given entry is not
    // stored, and the caller must go on with the answered one.
    EntryRef stored = entries_.try_emplace(map_key, entry).first->second;
    stored->touch();
    return stored;
}

AssetCacheBase::EntryRef AssetCacheBase::insert_entry(const EntryRef& entry) {
    if (!entry) return nullptr;
    return insert_entry_as(entry->name(), entry);
}

AssetCacheBase::EntryRef AssetCacheBase::create_entry(const std::u16string& key) {
    std::u16string map_key = cache_key(key);
    WriteLockGuard hold(lock_, lock_timeout_ms_);
    if (!hold.held()) {
        EntryRef fresh = make_entry(key);
        fresh->touch();
        return fresh;
    }
    auto found = entries_.find(map_key);
    // Search and insertion share one write lock, so two threads asking for the same key get the
    // same entry. It is named by the key as given, not by map_key: in a caseless cache "A.png" and
    // later "a.PNG" both answer the entry named "A.png".
    if (found == entries_.end()) found = entries_.emplace(map_key, make_entry(key)).first;
    found->second->touch();
    return found->second;
}

bool AssetCacheBase::remove(const std::u16string& key) {
    std::u16string map_key = cache_key(key);
    WriteLockGuard hold(lock_, lock_timeout_ms_);
    if (!hold.held()) return false;
    if (entries_.erase(map_key) == 0) return false;
    removals_.fetch_add(1, std::memory_order_release);
    return true;
}

bool AssetCacheBase::remove_key_variants(const std::u16string& key) {
    std::u16string stem = cache_key(key);
    WriteLockGuard hold(lock_, lock_timeout_ms_);
    if (!hold.held()) return false;
    bool removed = false;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Only the stored key is cut: "a.png" matches "a.png" itself and "a.png" followed by
        // U+0001 and more, but not "a.png2". A wanted key that still contains U+0001 matches
        // nothing.
        if (key_stem(it->first) == stem) {
            it = entries_.erase(it);
            removed = true;
            removals_.fetch_add(1, std::memory_order_release);
        } else {
            ++it;
        }
    }
    return removed;
}

AssetCacheBase::EntryRef AssetCacheBase::find_entry(const std::u16string& key) {
    std::u16string map_key = cache_key(key);
    ReadLockGuard hold(lock_, lock_timeout_ms_);
    if (!hold.held()) return nullptr;
    auto found = entries_.find(map_key);
    if (found == entries_.end()) return nullptr;
    found->second->touch();
    return found->second;
}

bool AssetCacheBase::load_now(const EntryRef& entry) {
    if (!entry) return false;
    if (entry->is_ready()) return true;
    return entry->load();
}

bool AssetCacheBase::request_load(const EntryRef& entry) {
    if (!entry) return false;
    if (entry->is_ready()) return true;
    // Only the caller that moves the state from new to queued queues the entry.
    int32_t state = entry->state_.load();
    do {
        // A failed exchange reloads state, so this test runs again on the value another thread has
        // just stored.
        if (state > kStateNew) return false;  // queued, loaded meanwhile, or failed
    } while (!entry->state_.compare_exchange_weak(state, kStateQueued));
    // The exchange lets one caller start the thread. If the start fails, the flag is reset so that
    // a later request for a new entry tries again; this entry joins the queue either way and waits
    // there.
    if (!loader_started_.exchange(true) && !loader_.start()) loader_started_.store(false);
    loader_.push(entry);
    return false;
}

bool AssetCacheBase::stop() {
    loader_started_.store(false);
    return loader_.stop();
}

void AssetCacheBase::reset_use_counts() {
    // Use counts are atomic: the shared lock is enough to keep the map still while walking it.
    ReadLockGuard hold(lock_, lock_timeout_ms_);
    if (hold.held()) reset_stored_use_counts();
}

void AssetCacheBase::reset_stored_use_counts() {
    for (auto& [key, entry] : entries_) entry->reset_use_count();
}

void AssetCacheBase::purge(int32_t max_age) {
    WriteLockGuard hold(lock_, lock_timeout_ms_);
    if (!hold.held()) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry& entry = *it->second;
        // The tests run left to right, so a used or pinned entry does not age at all. With max_age
        // 3, an entry touched once survives the next purge, which only resets its count; the three
        // after that raise its age to 1, 2 and 3, and the last one removes it.
        if (entry.use_count() == 0 && entry.evictable() && entry.age_.fetch_add(1) + 1 >= max_age) {
            it = entries_.erase(it);  // users still holding the entry keep it alive
            removals_.fetch_add(1, std::memory_order_release);
        } else {
            ++it;
        }
    }
    // Runs after the walk, which still needs the counts, and takes no lock because the write lock
    // is already held here.
    reset_stored_use_counts();
}

void AssetCacheBase::clear() {
    WriteLockGuard hold(lock_, lock_timeout_ms_);
    if (!hold.held()) return;
    entries_.clear();
    // Raised once however many entries went: readers compare the count for change, not for amount.
    removals_.fetch_add(1, std::memory_order_release);
}

void AssetCacheBase::set_loader_delays(uint32_t delay_when_empty_ms, uint32_t delay_between_requests_ms) {
    loader_.set_delays(delay_when_empty_ms, delay_between_requests_ms);
}

size_t AssetCacheBase::size() {
    ReadLockGuard hold(lock_, lock_timeout_ms_);
    return hold.held() ? entries_.size() : 0;
}

