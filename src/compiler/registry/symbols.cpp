// The name tables: defined symbols (#DEFINE), predefined symbols (host objects and constants) and
// the scope stack. Names are compared by interned id; the last definition of a name wins.
#include <cassert>

#include "compiler/registry/types.h"
#include "support/core/error_log.h"
#include "support/core/symbol_names.h"

namespace {

// Names and values grow together, so one index addresses both. A repeated name is not rejected; it
// gets a second entry that hides the first.
void append(SymbolTable& table, int32_t name, ValueRecord* value) {
    table.names.push_back(name);
    table.values.push_back(value);
}

// The index of the last entry of the name, or -1.
long find_last(const SymbolTable& table, int32_t name) {
    // The test runs before the decrement, so the unsigned index cannot wrap: size 3 visits 2, 1,
    // 0, and an empty table skips the loop.
    for (size_t i = table.names.size(); i-- > 0;)
        if (table.names[i] == name) return static_cast<long>(i);
    return -1;
}

// Null means either no entry or a last entry holding null; an earlier entry of the same name is
// not tried in its place.
ValueRecord* find_value(const SymbolTable& table, int32_t name) {
    long i = find_last(table, name);
    return i < 0 ? nullptr : table.values[static_cast<size_t>(i)];
}

}  // namespace

void Types::define_symbol(const std::string& name, ValueRecord* value) { append(defined_symbols_, intern_name(name), value); }

ValueRecord* Types::find_defined_symbol(const std::string& name) const { return find_value(defined_symbols_, intern_name(name)); }

void Types::undefine_symbol(const std::string& name) {
    long i = find_last(defined_symbols_, intern_name(name));
    // Only the latest entry is blanked, so after two definitions of a name the first is found
    // again.
    if (i >= 0) defined_symbols_.names[static_cast<size_t>(i)] = -1;  // never matches again
}

void Types::define_predefined_symbol(const std::string& name, ValueRecord* value) {
    append(predefined_symbols_, intern_name(name), value);
}

ValueRecord* Types::find_outer_symbol(const std::string& name) const {
    // A predefined symbol hides a #DEFINE of the same name, unless its value is null.
    if (ValueRecord* v = find_value(predefined_symbols_, intern_name(name))) return v;
    return find_defined_symbol(name);
}

void Types::push_scope() { scopes_.emplace_back(); }

void Types::define_in_scope(const std::string& name, ValueRecord* value) {
    assert(!scopes_.empty() && "a scope is open");
    append(scopes_.back(), intern_name(name), value);
}

int Types::pop_scope() {
    assert(!scopes_.empty() && "every pop matches an earlier push");
    SymbolTable& scope = scopes_.back();
    for (size_t i = 0; i < scope.names.size(); ++i) {
        // The type is read now, not at definition, so a record whose type was settled in the
        // meantime is not reported.
        if (scope.values[i] && scope.values[i]->type == TYPE_UNKNOWN)
            report(LOG_ERROR, "'%s' not defined.", symbol_name(scope.names[i]).c_str());
    }
    // Must follow the loop, because `scope` refers to the element destroyed here.
    scopes_.pop_back();
    return 0;
}

ValueRecord* Types::lookup_name(const std::string& name) const {
    int32_t id = intern_name(name);
    // Innermost scope first; a null value there lets the search continue outwards.
    for (size_t s = scopes_.size(); s-- > 0;)
        if (ValueRecord* v = find_value(scopes_[s], id)) return v;
    return find_outer_symbol(name);
}

ValueRecord* Types::find_in_scope(const std::string& name) const {
    return scopes_.empty() ? nullptr : find_value(scopes_.back(), intern_name(name));
}

ValueRecord* Types::find_scope_value_of_types(const std::vector<int32_t>& types) const {
    for (size_t s = scopes_.size(); s-- > 0;) {
        const SymbolTable& scope = scopes_[s];
        // Recency decides, not the order of `types`: the newest value matching any listed type
        // wins, even if its name is hidden by a later definition.
        for (size_t i = scope.values.size(); i-- > 0;) {
            ValueRecord* v = scope.values[i];
            if (!v) continue;
            for (int32_t t : types)
                if (v->type == t) return v;
        }
    }
    return nullptr;
}

// The tables are copied but the value records are shared, so changes made to a record survive a
// restore. Predefined symbols are not captured.
Types::NameSnapshot Types::snapshot_names() const {
    return {scopes_, defined_symbols_, class_names_, function_names_};
}

void Types::restore_names(const NameSnapshot& snapshot) {
    // Replaces the whole stack, so scopes pushed since the snapshot vanish without pop_scope's
    // check for undefined names.
    scopes_ = snapshot.scopes;
    defined_symbols_ = snapshot.defined_symbols;
    class_names_ = snapshot.class_names;
    function_names_ = snapshot.function_names;
}
