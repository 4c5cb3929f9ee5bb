// Building strings: concatenation, append, the variadic concat, repeat, chr and join.
#include <cstdarg>
#include <limits>
#include <string_view>

#include "support/core/error_log.h"
#include "support/values/string_natives.h"
#include "support/core/type_queries.h"

string* string_from_units(const char16_t* units, size_t count) {
    if (count == 0) return nullptr;
    string* s = string_alloc();
    s->assign(units, count);
    return s;
}

extern "C" {

string* pl__PZ6string__PZ6stringPZ6string(const string* a, const string* b) {
    if (string_is_empty(a)) return string_is_empty(b) ? nullptr : string_copy(b);
    if (string_is_empty(b)) return string_copy(a);
    string* sum = string_alloc();
    sum->reserve(a->size() + b->size());
    sum->assign(*a);
    sum->append(*b);
    return sum;
}

void pL__v__PPZ6stringPZ6string(string** target, const string* source) {
    if (!target || string_is_empty(source)) return;
    if (!*target) {
        *target = string_copy(source);
    } else if (*target == source) {
        std::u16string copy(string_units(source));  // appending a string to itself
        (*target)->append(copy.data(), copy.size());
    } else {
        (*target)->append(*source);  // an object of length 0 simply receives the text
    }
}

string* concat__PZ6string__PZ6stringz(int32_t count, const string* first, ...) {
    if (count < 1) return nullptr;
    string* result = string_alloc();
    result->clear();
    va_list rest;
    va_start(rest, first);
    const string* next = first;
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0) next = va_arg(rest, const string*);
        if (next)
            result->append(*next);
        else
            result->append(u"(null)");
    }
    va_end(rest);
    return result;
}

string* repeat__PZ6string__PZ6stringi(const string* s, int32_t n) {
    if (string_is_empty(s) || n <= 0) return nullptr;
    std::u16string_view unit_run = string_units(s);
    unit_run = unit_run.substr(0, unit_run.find(u'\0'));  // up to the first 0 unit
    if (unit_run.empty()) return nullptr;
    // Lengths and positions are int32 everywhere: a longer text could not be used.
    if (unit_run.size() * static_cast<uint64_t>(n) > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
        log_printf(LOG_WARN, "repeat: a result of %d times %d units is too long.", n, static_cast<int>(unit_run.size()));
        return nullptr;
    }
    string* result = string_alloc();
    result->clear();
    result->reserve(unit_run.size() * static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) result->append(unit_run.data(), unit_run.size());
    return result;
}

string* chr__PZ6string__i(int32_t code) {
    char16_t unit = static_cast<char16_t>(code & 0xFFFF);
    return string_from_units(&unit, 1);
}

string* join__PZ6string__PA_PZ6stringPZ6string(const MAP* array, const string* separator) {
    if (!array || array->element_type != TYPE_STRING || !array->int_map || array->int_map->empty())
        return nullptr;
    // Reading accesses: an index without an entry reads as empty and the caller's array stays as it is.
    MAP* reader = const_cast<MAP*>(array);
    int32_t count = static_cast<int32_t>(array->int_map->size());
    string* result = string_alloc();
    result->clear();
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0) result->append(string_units(separator));
        auto* element = *static_cast<string**>(i32_ix__Pv__PPZ3mapii(&reader, TYPE_STRING, i));
        result->append(string_units(element));
    }
    if (result->empty()) {
        string_release(result);
        return nullptr;
    }
    return result;
}

}  // extern "C"
