#include "support/core/symbol_names.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace {

struct SymbolTable {
    std::mutex lock;
    std::unordered_map<std::string, int32_t> ids;
    std::deque<std::string> names;  // entry i is the name of id i + 1; entries never move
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
    std::string key = name ? name : "";
    std::lock_guard<std::mutex> hold(t.lock);
    auto it = t.ids.find(key);
    if (it != t.ids.end()) return it->second;
    t.names.push_back(key);
    auto id = static_cast<int32_t>(t.names.size());
    t.ids.emplace(std::move(key), id);
    return id;
}

const std::string& symbol_name(int32_t id) {
    static const std::string empty;
    SymbolTable& t = table();
    std::lock_guard<std::mutex> hold(t.lock);
    if (id <= 0 || static_cast<size_t>(id) > t.names.size()) return empty;
    return t.names[static_cast<size_t>(id) - 1];
}
