// The map record, element access, length, clear, keys and values.
#include "support/values/map_support.h"

#include <iterator>
#include <new>
#include <type_traits>

#include "support/core/error_log.h"
#include "support/core/gc.h"
#include "support/core/type_queries.h"
#include "support/values/var_scalar.h"

namespace {

// The answer to a plain read of a missing key. In static data, so the collector sees a pointer that
// compiled code stores through it.
int64_t g_scratch_slot = 0;

int64_t* zeroed_scratch_slot() {
    g_scratch_slot = 0;
    return &g_scratch_slot;
}

void* collected_block(size_t size, const char* what) {
    void* block = gc_alloc(size, __FILE__, __LINE__);
    if (!block) log_printf(LOG_FATAL, "Out of memory allocating %s.", what);
    return block;
}

// An empty tree in a collected block. It has no finaliser and is never destroyed: its nodes, keys and
// value blocks are collected blocks that only the tree reaches, so the collection that finds the tree
// unreachable reclaims them with it, wherever the program is. (A finaliser that destroyed the tree
// would keep all of that alive, queued, until the finalisers run at the next frame: a long handler
// that drops maps would grow without bound.)
template <class Tree>
Tree* new_tree() {
    static_assert(std::is_same_v<typename Tree::allocator_type,
                                 gc_allocator<std::pair<const typename Tree::key_type, typename Tree::mapped_type>>>,
                  "a tree left to the collector must take its nodes from the collector");
    return new (collected_block(sizeof(Tree), "a map")) Tree();
}

IntSlotMap& tree_for(MAP* m, int32_t) { return *m->int_map; }
StrSlotMap& tree_for(MAP* m, string*) { return *m->str_map; }

// The key a new entry stores: string keys are copied, so the caller keeps its own string.
int32_t owned_key(int32_t key) { return key; }
string* owned_key(string* key) { return string_copy(key); }

// The integer entry of key, or where it would go, starting from the entry last reached and from
// the last entry before a search from the root: the loops of scripts read an index, its neighbours
// and one past the end.
IntSlotMap::iterator lower_bound_of(MAP* m, IntSlotMap& tree, int32_t key) {
    IntSlotMap::iterator finger = m->int_finger;
    if (finger != IntSlotMap::iterator()) {
        if (finger->first == key) return finger;
        if (finger->first < key) {
            IntSlotMap::iterator next = std::next(finger);
            if (next == tree.end() || next->first >= key) return next;
        } else if (finger == tree.begin() || std::prev(finger)->first < key) {
            return finger;
        }
    }
    if (tree.empty() || std::prev(tree.end())->first < key) return tree.end();
    return tree.lower_bound(key);
}

StrSlotMap::iterator lower_bound_of(MAP*, StrSlotMap& tree, string* key) { return tree.lower_bound(key); }

void remember(MAP* m, IntSlotMap::iterator entry) { m->int_finger = entry; }
void remember(MAP*, StrSlotMap::iterator) {}

// The slot of key in tree. A missing key is added when creating or when the map has value elements;
// otherwise the answer is the zeroed scratch slot. A value-element entry without a block gets one.
template <class Tree>
int64_t* find_slot(MAP* m, Tree& tree, typename Tree::key_type key, bool create) {
    auto it = lower_bound_of(m, tree, key);
    if (it == tree.end() || tree.key_comp()(key, it->first)) {
        if (!create && !m->value_elements) return zeroed_scratch_slot();
        it = tree.emplace_hint(it, owned_key(key), 0);
    }
    remember(m, it);
    if (m->value_elements && it->second == 0)
        it->second = reinterpret_cast<intptr_t>(collected_block(static_cast<size_t>(m->element_size), "a map element"));
    return &it->second;
}

template <class Key>
void* access(MAP** variable, int32_t element_type, Key key, bool create) {
    if (!variable) return zeroed_scratch_slot();
    if (!*variable) {
        int32_t size = 0;
        // Reading a null map creates nothing, unless its elements are values that must exist.
        if (!create && !type_query_value_element_size(element_type, &size)) return zeroed_scratch_slot();
        map_ensure(variable, element_type);
    }
    MAP* m = *variable;
    return find_slot(m, tree_for(m, key), key, create);
}

// Stores s (owned by the array) at index of the string array *array, creating it when null.
void store_string(MAP** array, int32_t index, string* s) {
    auto* slot = static_cast<int64_t*>(i32_ix_create__Pv__PPZ3mapii(array, TYPE_STRING, index));
    *slot = reinterpret_cast<intptr_t>(s);
}

// Whether values() has a text for elements of this type.
bool has_value_text(int32_t type) {
    if (type == TYPE_COLOR || type == TYPE_TIME_UNIX) return false;
    return var_scalar_kind(type, nullptr) != ScalarKind::Other;
}

// The text of one element (null for an empty string element).
string* element_text(int32_t type, int64_t slot) {
    VAR value{};
    value.type = type;
    value.payload.i64 = slot;
    if (type == TYPE_REAL64) {
        float rounded = static_cast<float>(value.payload.f64);
        value.type = TYPE_REAL32;
        value.payload.u64 = 0;
        value.payload.f32 = rounded;
    }
    return var_scalar_to_string(value);
}

}  // namespace

bool KSTR_LT::operator()(const string* a, const string* b) const {
    bool a_empty = !a || a->empty();
    bool b_empty = !b || b->empty();
    if (a_empty || b_empty) return a_empty && !b_empty;
    return a->compare(*b) < 0;  // char16_t units compare as unsigned 16-bit values
}

MAP* map_ensure(MAP** variable, int32_t element_type) {
    if (!variable) return nullptr;
    if (*variable) return *variable;
    auto* m = static_cast<MAP*>(collected_block(sizeof(MAP), "a map"));
    m->element_type = element_type;
    int32_t size = 0;
    if (type_query_value_element_size(element_type, &size)) {
        m->value_elements = 1;
        m->element_size = size;
    }
    m->int_map = new_tree<IntSlotMap>();
    m->str_map = new_tree<StrSlotMap>();
    m->int_finger = IntSlotMap::iterator();
    *variable = m;
    return m;
}

int64_t* map_scratch_slot() { return &g_scratch_slot; }

extern "C" {

void* i32_ix_create__Pv__PPZ3mapii(MAP** variable, int32_t element_type, int32_t key) {
    return access(variable, element_type, key, true);
}

void* str_ix_create__Pv__PPZ3mapiPZ6string(MAP** variable, int32_t element_type, const string* key) {
    return access(variable, element_type, const_cast<string*>(key), true);
}

void* i32_ix__Pv__PPZ3mapii(MAP** variable, int32_t element_type, int32_t key) {
    return access(variable, element_type, key, false);
}

void* str_ix__Pv__PPZ3mapiPZ6string(MAP** variable, int32_t element_type, const string* key) {
    return access(variable, element_type, const_cast<string*>(key), false);
}

int32_t length__i__PZ3map(const MAP* m) {
    if (!m) return 0;
    return static_cast<int32_t>(m->int_map->size() + m->str_map->size());
}

void clear__v__PZ3map(MAP* m) {
    if (!m) return;
    // Nodes go back to the collector at once; key strings and value blocks are left to it.
    m->int_map->clear();
    m->int_finger = IntSlotMap::iterator();
    m->str_map->clear();
}

MAP* keys__PZ3map__PZ3map(const MAP* m) {
    if (!m) return nullptr;
    MAP* keys = nullptr;
    int32_t index = 0;
    for (auto& entry : *m->int_map) store_string(&keys, index++, string_from_int(entry.first));
    for (auto& entry : *m->str_map) store_string(&keys, index++, string_copy(entry.first));
    return keys;
}

MAP* values__PZ3map__PZ3map(const MAP* m) {
    if (!m || !has_value_text(m->element_type)) return nullptr;
    MAP* values = nullptr;
    int32_t index = 0;
    for (auto& entry : *m->int_map) store_string(&values, index++, element_text(m->element_type, entry.second));
    for (auto& entry : *m->str_map) store_string(&values, index++, element_text(m->element_type, entry.second));
    return values;
}

}  // extern "C"
