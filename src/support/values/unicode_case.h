// Unicode simple case mapping: upper- and lower-casing one code point to one code point, from
// tables generated out of the Unicode character data (tools/gen_unicode_case.py). Independent of
// the C locale and of the user's language: no Turkish dotless i, no final sigma, and characters
// whose full mapping has several code points (U+00DF sharp s, the ligatures) keep themselves.
//
// Invariant: a mapping never moves a code point in or out of the Basic Multilingual Plane, so
// mapping UTF-16 text keeps its length in units and every position in it. Use these functions
// wherever text is compared or keyed without regard to case (caseless search, caseless keys of
// file names and caches): lower-casing both sides with unicode_lower_text is the caseless form.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The simple upper-case / lower-case mapping of a code point; the code point itself when it has
// none (and for surrogates and values beyond U+10FFFF).
char32_t unicode_simple_upper(char32_t c);
char32_t unicode_simple_lower(char32_t c);

// Maps count UTF-16 units in place, a surrogate pair as its code point; a lone surrogate stays.
// Null units do nothing.
void unicode_upper_units(char16_t* units, size_t count);
void unicode_lower_units(char16_t* units, size_t count);

// A mapped copy of the text (same length in units).
std::u16string unicode_upper_text(std::u16string_view text);
std::u16string unicode_lower_text(std::u16string_view text);
