// The process-wide intern table through which names (of objects, handlers and members) are compared
// everywhere by 32-bit id.
//
// Invariant: the table only grows; an id, once given, names the same text until the process ends.
// Ids start at 1 and are given in order. The table has its own lock: names are interned on any
// thread (documents read into objects on worker threads name their nodes), and the text of an id
// stays at one address for the life of the process.
#pragma once

#include <cstdint>
#include <string>

// The interned id of a name (case matters; null counts as ""); a new name gets the next id.
int32_t symbol_id(const char* name);
// The text of an id; "" for 0, negative ids and ids beyond the last one given.
const std::string& symbol_name(int32_t id);
