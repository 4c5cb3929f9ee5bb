// The named constants of the `color` type: the CSS colour keywords with an underscore between words,
// then `transparent`. One table serves the colour text parser and the type's declarations.
//
// Invariant: 148 entries in declaration order, every name once; every keyword has alpha 0xFF and
// `transparent` (the last entry) is 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

struct ColorKeyword {
    const char* name;  // "alice_blue"
    uint32_t value;    // 0xRRGGBBAA
};

constexpr size_t kColorKeywordCount = 148;

// The entries in declaration order.
const ColorKeyword* color_keywords();

// The value of the constant with exactly this name (case-sensitive); false when there is none.
bool color_keyword_value(std::string_view name, uint32_t* value);
