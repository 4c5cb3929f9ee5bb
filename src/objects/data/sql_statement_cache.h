// The compiled statements a database connection keeps between calls, so that a text run again (the
// same query with other bound values, say) is stepped at once rather than compiled again.
//
// Invariant: every statement held here is reset, its bindings cleared, and belongs to the one
// connection the cache was made for; a statement taken out is held by its taker alone until given
// back. The cache finalizes what it holds when cleared or destroyed, which must happen before the
// connection closes. At most `capacity` texts are kept; the one used longest ago goes first.
#pragma once

#include <cstddef>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>

struct sqlite3_stmt;

class SqlStatementCache {
public:
    // Texts longer than this are not kept: such a text is usually built with its values inside and
    // is not run again.
    static constexpr size_t kLongestText = 4096;

    explicit SqlStatementCache(size_t capacity = 64) : capacity_(capacity) {}
    ~SqlStatementCache() { clear(); }
    SqlStatementCache(const SqlStatementCache&) = delete;
    SqlStatementCache& operator=(const SqlStatementCache&) = delete;

    // The statement compiled from the whole text, taken out for the caller; null when none is kept
    // or its statement is taken already.
    sqlite3_stmt* take(const std::string& text);
    // Gives a statement compiled from the whole text (taken or new) to the cache: it is reset, its
    // bindings cleared, and kept; finalized instead when the text is too long or another statement
    // of it is kept already.
    void give_back(const std::string& text, sqlite3_stmt* statement);
    // Finalizes the statement instead of keeping it (one taken that failed, say): the next take of its
    // text answers null.
    void forget(const std::string& text, sqlite3_stmt* statement);
    // Finalizes every statement kept; one taken out stays its taker's.
    void clear();
    size_t size() const;

private:
    struct Entry {
        std::string text;
        sqlite3_stmt* statement;  // null while taken out
    };
    using Entries = std::list<Entry>;  // the latest used first

    void evict_beyond_capacity();

    size_t capacity_;
    mutable std::mutex mutex_;
    Entries entries_;
    std::unordered_map<std::string, Entries::iterator> by_text_;
};
