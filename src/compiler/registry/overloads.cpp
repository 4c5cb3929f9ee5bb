// Implicit conversions and overload resolution: conversion costs, match scores, the choice among
// overloads of one name, the common type of a binary operation and the signed promotion.
#include <algorithm>

#include "compiler/registry/codegen_state.h"
#include "compiler/registry/operator_names.h"
#include "compiler/registry/types.h"
#include "support/core/error_log.h"

int32_t Types::conversion_cost(int32_t from, int32_t to) const {
    if (from == to) return 0;
    if (to == TYPE_CSTR) return -1;
    if (from == TYPE_CSTR && to == TYPE_STRING) return 1;
    // The untyped map is what keys and values give: it passes where a string array is wanted, so
    // that keys(m) goes straight to a string-array parameter (convert_value retypes it).
    if (from == TYPE_MAP && to == untyped_map_as_typed()) return 1;
    // A reference to an object, array or map is no time: without this, the time_unix "to" natives
    // would tie with the variant's for every object converted to text or to a variant.
    if (to == TYPE_TIME_UNIX && is_pointer(from) && element_type(from, 0) != to) return -1;
    if (uses_native_operators(from) || uses_native_operators(to)) return 3;
    // A reference to a record (a variable, a member) passes as the record itself, as above.
    if (is_record_type(to) && is_pointer(from) && element_type(from, 0) == to) return 3;
    if (is_integer(to)) {
        if (is_integer(from)) return 1;
        if (is_real(from)) return 2;
    }
    if (is_real(to)) {
        if (is_integer(from)) return 2;
        if (is_real(from)) return 1;
    }
    if (!is_pointer(from) || !is_pointer(to)) return -1;
    int32_t f = element_type(from, 0);
    int32_t t = element_type(to, 0);
    if (f == TYPE_UNKNOWN || t == TYPE_UNKNOWN) return -1;
    if (!class_derives_from(f, t)) return -1;
    return type_record(from)->symbol == type_record(to)->symbol ? 1 : 2;
}

int32_t Types::match_score(const TypeRecord* f, bool varargs_allowed, int32_t wanted_return,
                           const std::vector<int32_t>& args) const {
    if (!f || f->kind != KIND_FUNCTION) return -1;
    if (f->varargs && !varargs_allowed) return -1;
    size_t n = f->args.size();
    size_t k = args.size();
    if (f->varargs ? k < n : k != n) return -1;
    int32_t score = f->varargs ? 1 : 0;
    if (wanted_return == TYPE_ANY_BUT_VOID) {
        if (f->return_type == TYPE_VOID) return -1;
    } else if (wanted_return != TYPE_ANY_RETURN && wanted_return != f->return_type) {
        int32_t cost = conversion_cost(wanted_return, f->return_type);
        if (cost < 0) return -1;
        score += cost;
    }
    for (size_t i = 0; i < k; ++i) {
        // Extra arguments of a variadic function are scored against its last fixed parameter.
        int32_t param = i < n ? f->args[i] : (n > 0 ? f->args[n - 1] : TYPE_UNKNOWN);
        if (args[i] == TYPE_NONE) return -1;
        int32_t cost = conversion_cost(args[i], param);
        if (cost < 0) return -1;
        score += cost;
    }
    return score;
}

int32_t Types::match_score_values(const TypeRecord* f, bool varargs_allowed, int32_t wanted_return,
                                  const std::vector<ValueRecord*>& args) const {
    std::vector<int32_t> types;
    for (ValueRecord* v : args) types.push_back(v ? v->type : TYPE_NONE);
    return match_score(f, varargs_allowed, wanted_return, types);
}

namespace {

struct Candidate {
    int32_t score;
    TypeRecord* record;
};

// Among the first count candidates, which tie, the index of the one whose result converts to
// target at the lowest cost when that one is alone in it; count when there is none.
size_t tied_toward_result(const Types& t, int32_t target, const Candidate* candidates, size_t count) {
    if (target == TYPE_NONE) return count;
    size_t chosen = count;
    int32_t lowest = -1;
    bool unique = false;
    for (size_t i = 0; i < count; ++i) {
        int32_t cost = t.conversion_cost(candidates[i].record->return_type, target);
        if (cost < 0) continue;
        if (lowest < 0 || cost < lowest) {
            lowest = cost;
            chosen = i;
            unique = true;
        } else if (cost == lowest) {
            unique = false;
        }
    }
    return unique ? chosen : count;
}

}  // namespace

void Types::report_ambiguous(const std::string& name, int32_t wanted_return, const std::vector<int32_t>& args) {
    // Operators and conversions are named as the script writes them, not by their natives.
    if (name == "to" && args.size() == 1) {
        // A text written in quotes is a string to the script, whatever form the compiler keeps it in.
        const TypeRecord* from = type_record(args[0] == TYPE_CSTR ? TYPE_STRING : args[0]);
        const TypeRecord* to = type_record(wanted_return);
        report_suspect("the conversion of %s to %s is ambiguous, using the first method.", from ? from->name.c_str() : "?",
                       to ? to->name.c_str() : "a value");
    } else if (const char* symbol = operator_symbol(name)) {
        report_suspect("operator '%s' is ambiguous, using the first method.", symbol);
    } else {
        report_suspect("method '%s' is ambiguous, using the first method.", name.c_str());
    }
}

ValueRecord* Types::resolve_function(const std::string& name, bool varargs_allowed, int32_t wanted_return,
                                     const std::vector<int32_t>& args, bool report_missing) {
    std::vector<Candidate> candidates;
    for (int32_t id : functions_named(name)) {
        TypeRecord* f = type_record(id);
        int32_t score = match_score(f, varargs_allowed, wanted_return, args);
        if (score >= 0) candidates.push_back({score, f});
    }
    if (candidates.empty()) {
        if (report_missing) report(LOG_ERROR, "method '%s' not found.", name.c_str());
        return nullptr;
    }
    // Equal scores keep registration order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
    size_t best = 1;
    while (best < candidates.size() && candidates[best].score == candidates[0].score) ++best;
    if (best > 1) {
        std::vector<int32_t> ids;
        for (size_t i = 0; i < best; ++i) ids.push_back(candidates[i].record->id);
        if (ValueRecord* visible = find_scope_value_of_types(ids)) return visible;
        int32_t target = codegen_ ? codegen_->resolving_result_target : TYPE_NONE;
        if (size_t one = tied_toward_result(*this, target, candidates.data(), best); one < best) {
            std::swap(candidates[0], candidates[one]);
        } else {
            report_ambiguous(name, wanted_return, args);
        }
    }
    TypeRecord* chosen = candidates[0].record;
    return make_value(chosen->id, reinterpret_cast<llvm::Value*>(chosen->function));
}

ValueRecord* Types::find_function(const std::string& name, bool varargs_allowed, int32_t wanted_return,
                                  const std::vector<ValueRecord*>& args, bool report_missing) {
    std::vector<int32_t> types;
    for (ValueRecord* v : args) types.push_back(v ? v->type : TYPE_NONE);
    return resolve_function(name, varargs_allowed, wanted_return, types, report_missing);
}

int32_t Types::common_type(int32_t a, int32_t b) const {
    if (a == b) return a;
    for (int32_t vec : {TYPE_VEC4, TYPE_VEC3, TYPE_VEC2}) {
        TypeRecord* r = type_record(vec);
        int32_t ref = r && r->pointer ? r->pointer->id : TYPE_UNKNOWN;
        if (ref != TYPE_UNKNOWN && (a == ref || b == ref)) return ref;
    }
    // Two object references: a reference to the nearest class both derive from (a named instance
    // is of a class of its own, derived from the class it was written as).
    const TypeRecord* ra = type_record(a);
    const TypeRecord* rb = type_record(b);
    if (ra && rb && ra->kind == KIND_POINTER && rb->kind == KIND_POINTER && !ra->elements.empty() &&
        !rb->elements.empty() && ra->elements[0]->kind == KIND_CLASS) {
        for (const TypeRecord* level = ra->elements[0]; level; level = level->base)
            if (class_derives_from(rb->elements[0]->id, level->id))
                return level == ra->elements[0] ? a : level->pointer ? level->pointer->id : TYPE_UNKNOWN;
    }
    if (a == TYPE_VAR || b == TYPE_VAR) return TYPE_VAR;
    if (a == TYPE_STRING || b == TYPE_STRING || a == TYPE_CSTR || b == TYPE_CSTR) return TYPE_STRING;
    for (int32_t t : {TYPE_COLOR, TYPE_DATETIME, TYPE_TIME_UNIX})
        if (a == t || b == t) return t;
    if (is_real(a) || is_real(b)) return TYPE_REAL64;
    if (!is_integer(a) || !is_integer(b)) return TYPE_UNKNOWN;
    if (a == TYPE_INT64 || b == TYPE_INT64) return TYPE_INT64;
    if (is_unsigned_int(a) && is_unsigned_int(b)) return TYPE_UINT32;
    return TYPE_INT32;
}

int32_t Types::promote_unsigned(int32_t id) const {
    switch (id) {
    case TYPE_UINT8: return TYPE_INT16;
    case TYPE_UINT16: return TYPE_INT32;
    case TYPE_UINT32:
    case TYPE_UINT64: return TYPE_INT64;
    default: return id;
    }
}
