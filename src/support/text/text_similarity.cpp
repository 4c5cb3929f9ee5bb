/*
 * Computes a weighted edit distance and a Soundex code for script strings. The distance keeps just
 * two rows of the cost table, and the unit-cost form calls the weighted one. Neither function
 * keeps state between calls.
 */
#include "support/text/text_similarity.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "support/values/unicode_case.h"

namespace {

constexpr int32_t kMaxEditLength = 255;

}  // namespace

extern "C" {

int32_t levenshtein__i__PZ6stringPZ6stringiii(const string* a, const string* b, int32_t insert_cost,
                                              int32_t replace_cost, int32_t delete_cost) {
    int32_t n = string_length(a), m = string_length(b);
    // Tested before the empty cases, so a 256-unit text gives -1 even against an empty one.
    if (n > kMaxEditLength || m > kMaxEditLength) return -1;
    if (n == 0) return insert_cost * m;
    if (m == 0) return delete_cost * n;
    std::vector<int32_t> previous(m + 1), current(m + 1);
    for (int32_t k = 0; k <= m; ++k) previous[k] = k * insert_cost;
    for (int32_t i = 0; i < n; ++i) {
        current[0] = previous[0] + delete_cost;
        for (int32_t k = 0; k < m; ++k) {
            int32_t replace = previous[k] + ((*a)[i] == (*b)[k] ? 0 : replace_cost);
            // previous[k + 1] is the cell above, current[k] the one to the left.
            int32_t remove = previous[k + 1] + delete_cost;
            int32_t insert = current[k] + insert_cost;
            current[k + 1] = std::min({replace, remove, insert});
        }
        std::swap(previous, current);
    }
    // The last swap left the finished row in previous.
    return previous[m];
}

int32_t levenshtein__i__PZ6stringPZ6string(const string* a, const string* b) {
    return levenshtein__i__PZ6stringPZ6stringiii(a, b, 1, 1, 1);
}

string* soundex__PZ6string__PZ6string(const string* text) {
    if (string_is_empty(text)) return nullptr;
    static const char kCodes[] = "01230120022455012623010202";  // A to Z
    std::string code;
    char remembered = 0;
    for (char16_t unit : *text) {
        char32_t upper = unicode_simple_upper(unit);
        if (upper < U'A' || upper > U'Z') continue;
        char letter = static_cast<char>(upper);
        char digit = kCodes[letter - 'A'];
        if (code.empty()) {
            code += letter;
        } else if (digit != remembered && digit != '0') {
            code += digit;
        }
        // Updated even for skipped digits and zeros, so a vowel separates equal codes: "Tymczak"
        // gives T522, with z merged into c but k counted again after a.
        remembered = digit;
        if (code.size() == 4) break;
    }
    code.resize(4, '0');
    return string_from_std_string(code);
}

}  // extern "C"
