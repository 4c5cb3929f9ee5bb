#include "support/values/string_arrays.h"

#include "support/core/type_queries.h"

MAP* string_array_from(const std::vector<std::u16string>& texts) {
    MAP* array = nullptr;
    for (size_t i = 0; i < texts.size(); ++i)
        *static_cast<string**>(i32_ix_create__Pv__PPZ3mapii(&array, TYPE_STRING, static_cast<int32_t>(i))) =
                string_from_wstring(texts[i]);
    return array;
}

std::vector<std::u16string> string_array_texts(const MAP* array) {
    std::vector<std::u16string> texts;
    if (!array || !array->int_map) return texts;
    for (const auto& [key, slot] : *array->int_map)
        texts.push_back(string_to_wstring(reinterpret_cast<const string*>(static_cast<uintptr_t>(slot))));
    return texts;
}
