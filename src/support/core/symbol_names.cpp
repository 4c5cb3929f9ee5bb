#include "support/core/symbol_names.h"

#include <deque>
#include <functional>
#include <mutex>
#include <string_view>
#include <unordered_map>

namespace {

// Looks names up by view, so that finding a known name copies nothing.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

// The built-in library alone interns some three thousand names at every start: room for them is
// made at once rather than by rehashing the table a dozen times on the way.
constexpr size_t kNamesAtStart = 4096;

struct SymbolTable {
    std::mutex lock;
    std::unordered_map<std::string, int32_t, NameHash, std::equal_to<>> ids;
    std::deque<std::string> names;  // entry i is the name of id i + 1; entries never move

    SymbolTable() { ids.reserve(kNamesAtStart); }
};

// Made on first use and never destroyed: finalisers and other threads may still name objects while
// the process exits.
SymbolTable& table() {
    static SymbolTable* instance = new SymbolTable();
    return *instance;
}

}  // namespace

int32_t symbol_id(const char* name) {
    SymbolTable& t = table();
    const std::string_view key = name ? name : "";
    std::lock_guard<std::mutex> hold(t.lock);
    auto it = t.ids.find(key);
    if (it != t.ids.end()) return it->second;
    t.names.emplace_back(key);
    auto id = static_cast<int32_t>(t.names.size());
    t.ids.emplace(t.names.back(), id);
    return id;
}

const std::string& symbol_name(int32_t id) {
    static const std::string empty;
    SymbolTable& t = table();
    std::lock_guard<std::mutex> hold(t.lock);
    if (id <= 0 || static_cast<size_t>(id) > t.names.size()) return empty;
    return t.names[static_cast<size_t>(id) - 1];
}
