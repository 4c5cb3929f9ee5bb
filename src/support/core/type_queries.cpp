#include "support/core/type_queries.h"

#include <atomic>

#include "support/core/library_globals.h"

namespace {

// The hooks are installed at start-up and read by any thread: each pointer is atomic so a reader
// sees either the old or the new function, never a torn value.
std::atomic<decltype(TypeQueries::type_name)> g_type_name{nullptr};
std::atomic<decltype(TypeQueries::value_element_size)> g_value_element_size{nullptr};
std::atomic<decltype(TypeQueries::pointer_type)> g_pointer_type{nullptr};

}  // namespace

void set_type_queries(const TypeQueries& queries) {
    g_type_name.store(queries.type_name);
    g_value_element_size.store(queries.value_element_size);
    g_pointer_type.store(queries.pointer_type);
}

bool type_query_name(int32_t type_id, std::string* out) {
    auto hook = g_type_name.load();
    return hook && out && hook(current_layer(), type_id, out);
}

bool type_query_value_element_size(int32_t type_id, int32_t* size) {
    *size = 0;
    auto hook = g_value_element_size.load();
    if (hook && hook(current_layer(), type_id, size)) return true;
    *size = 0;
    return false;
}

int32_t type_query_pointer_type(int32_t type_id) {
    auto hook = g_pointer_type.load();
    Layer* layer = current_layer();
    return hook && layer ? hook(layer, type_id) : type_id;
}
