// The keep-alive list's operations.
#include "support/core/keep_alive_list.h"

#include <algorithm>

void KeepAliveList::add(object* obj) {
    std::lock_guard<std::mutex> hold(lock_);
    // Duplicates are kept: an object added twice has two entries and stays listed until remove has
    // run twice for it.
    items().push_back(obj);
}

void KeepAliveList::remove(object* obj) {
    std::lock_guard<std::mutex> hold(lock_);
    auto& all = items();
    auto it = std::find(all.begin(), all.end(), obj);
    // find gives end() for an object that is not listed, and erase must not be called with that.
    if (it != all.end()) all.erase(it);
}

bool KeepAliveList::contains(const object* obj) const {
    std::lock_guard<std::mutex> hold(lock_);
    const auto& all = items();
    return std::find(all.begin(), all.end(), obj) != all.end();
}

size_t KeepAliveList::size() const {
    std::lock_guard<std::mutex> hold(lock_);
    return items().size();
}
