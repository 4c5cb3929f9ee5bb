// The statement cache over sqlite3_reset and sqlite3_finalize.
#include "objects/data/sql_statement_cache.h"

#include <sqlite3.h>

// Lends compiled statements out by their text and takes them back, keeping a list in order of use
// and a hash index of iterators into it in step under one mutex. Taking a statement nulls the
// entry's pointer but leaves the entry in place, so a second take of the same text answers null
// until the first comes back. A statement taken out then goes to give_back, which refills its
// entry, or to forget, which removes it.
sqlite3_stmt* SqlStatementCache::take(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = by_text_.find(text);
    if (found == by_text_.end()) return nullptr;
    Entries::iterator entry = found->second;
    sqlite3_stmt* statement = entry->statement;
    entry->statement = nullptr;
    entries_.splice(entries_.begin(), entries_, entry);
    return statement;
}

void SqlStatementCache::give_back(const std::string& text, sqlite3_stmt* statement) {
    if (!statement) return;
    // Reset at once: a statement left on a row would hold the database's read lock between calls.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (text.size() > kLongestText || capacity_ == 0) {
        sqlite3_finalize(statement);
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = by_text_.find(text);
    if (found != by_text_.end()) {
        Entries::iterator entry = found->second;
        if (entry->statement) {
            sqlite3_finalize(statement);  // the text's statement came back first
        } else {
            entry->statement = statement;
        }
        entries_.splice(entries_.begin(), entries_, entry);
        return;
    }
    // A new text enters at the front, so with a capacity of 64 the 65th text pushes out the one at
    // the back, not itself.
    entries_.push_front({text, statement});
    by_text_.emplace(text, entries_.begin());
    evict_beyond_capacity();
}

void SqlStatementCache::forget(const std::string& text, sqlite3_stmt* statement) {
    sqlite3_finalize(statement);
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = by_text_.find(text);
    // An entry that holds a statement got it from another taker of the same text, so it stays.
    if (found == by_text_.end() || found->second->statement) return;
    entries_.erase(found->second);
    by_text_.erase(found);
}

void SqlStatementCache::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Entry& entry : entries_) sqlite3_finalize(entry.statement);
    entries_.clear();
    by_text_.clear();
}

size_t SqlStatementCache::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.size();
}

void SqlStatementCache::evict_beyond_capacity() {
    while (entries_.size() > capacity_) {
        Entry& oldest = entries_.back();
        sqlite3_finalize(oldest.statement);  // null (taken out) finalizes nothing; its taker's give_back keeps it anew
        // The index entry goes first, as its key is read from the list node that pop_back
        // destroys.
        by_text_.erase(oldest.text);
        entries_.pop_back();
    }
}
