/*
 * Keeps the lock's state in a few counters and flags under one briefly held mutex, with a single
 * condition variable for all waiters. Both lock calls fix a deadline on entry, then sleep until
 * the state they need appears or the deadline passes. A writer passes two stages: it first owns
 * the writer mutex, then takes the writer token once no reader is inside. The unlock calls change
 * the state and wake the waiters, and each failed wait ends in give_up.
 */
#include "support/core/rw_lock.h"

#include <chrono>

#include "support/core/error_log.h"
#include "support/core/stat_counters.h"

namespace {
using Clock = std::chrono::steady_clock;
}

StatCounter* lock_timeout_counter() {
    static StatCounter* counter = stat_counter_lookup(u"NumLockTimeouts", u"Number of lock waits that timed out");
    return counter;
}

bool ReaderWriterLock::give_up(const char* wanted, uint32_t timeout_ms, const char* message) const {
    lock_timeout_counter()->increment();
    log_printf(LOG_WARN, "Lock time-out: %s, %s not had within %u ms.", name_, wanted, timeout_ms);
    log_printf(LOG_WARN, "%s", message);
    return false;
}

bool ReaderWriterLock::read_lock(uint32_t timeout_ms) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    std::unique_lock<std::mutex> hold(state_lock_);
    if (readers_inside_ > 0) {
        ++readers_inside_;
        return true;
    }
    // The first reader to arrive waits for the writer token; the ones behind it wait for the readers'
    // gate, which opens when that token is taken.
    bool first = readers_arriving_ == 0;
    ++readers_arriving_;
    while (writer_inside_) {
        // The flag is tested again after a time-out, so a reader still gets in when the writer
        // left at the last moment.
        if (changed_.wait_until(hold, deadline) == std::cv_status::timeout && writer_inside_) {
            --readers_arriving_;
            // Released before give_up, so that counting and logging the time-out hold up no other
            // user of the lock.
            hold.unlock();
            return give_up("read lock", timeout_ms,
                           first ? "Timeout waiting for mutex." : "Timeout waiting for reader mutex.");
        }
    }
    --readers_arriving_;
    ++readers_inside_;
    return true;
}

void ReaderWriterLock::read_unlock() {
    std::lock_guard<std::mutex> hold(state_lock_);
    // The test for a positive count keeps a surplus unlock from driving it below zero. With two
    // readers inside, the first to leave wakes nobody and the second wakes the waiters.
    if (readers_inside_ > 0 && --readers_inside_ == 0) changed_.notify_all();
}

bool ReaderWriterLock::write_lock(uint32_t timeout_ms) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    auto me = std::this_thread::get_id();
    std::unique_lock<std::mutex> hold(state_lock_);
    while (writer_depth_ > 0 && writer_owner_ != me) {
        if (changed_.wait_until(hold, deadline) == std::cv_status::timeout && writer_depth_ > 0 && writer_owner_ != me) {
            hold.unlock();
            return give_up("write lock", timeout_ms, "Timeout waiting for writer mutex.");
        }
    }
    writer_owner_ = me;
    ++writer_depth_;
    // Owning the writer mutex holds other writers in the loop above, but readers may still enter
    // while this one waits here.
    while (writer_inside_ || readers_inside_ > 0) {
        if (changed_.wait_until(hold, deadline) == std::cv_status::timeout && (writer_inside_ || readers_inside_ > 0)) {
            // Give back the writer mutex taken above, so that a writer that gave up blocks nobody.
            if (--writer_depth_ == 0) {
                writer_owner_ = std::thread::id();
                changed_.notify_all();
            }
            hold.unlock();
            return give_up("write lock", timeout_ms, "Timeout waiting for mutex.");
        }
    }
    writer_inside_ = true;
    return true;
}

void ReaderWriterLock::write_unlock() {
    std::lock_guard<std::mutex> hold(state_lock_);
    if (!writer_inside_) return;
    writer_inside_ = false;
    if (writer_depth_ > 0 && --writer_depth_ == 0) writer_owner_ = std::thread::id();
    changed_.notify_all();
}
