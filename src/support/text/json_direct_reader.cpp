#include "support/text/json_direct_reader.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>
#include <type_traits>
#include <vector>

#include "support/core/text_codecs.h"
#include "support/core/type_queries.h"
#include "support/text/json_flat_map.h"

namespace {

// Well inside the full reader's limit of 1000, so that a document this path reads never fails there.
constexpr int kMaxDepth = 512;

// Of a unit's value: a UTF-16 unit is never narrowed to a byte it is not.
bool is_digit(uint32_t c) { return c >= '0' && c <= '9'; }

int hex_value(uint32_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Whether the names hold one twice.
template <class Text>
bool repeats(std::vector<Text>& names) {
    if (names.size() < 2) return false;
    if (names.size() <= 8) {
        for (size_t i = 0; i < names.size(); ++i)
            for (size_t j = i + 1; j < names.size(); ++j)
                if (names[i] == names[j]) return true;
        return false;
    }
    std::sort(names.begin(), names.end());
    return std::adjacent_find(names.begin(), names.end()) != names.end();
}

// A member name that could make a path another member's scalars also have.
template <class Text>
bool risky_name(const Text& name) {
    return name.empty() || std::any_of(name.begin(), name.end(), [](auto c) { return c == '.' || c == '['; });
}

bool is_surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// Reads UTF-8 bytes (Unit char) or UTF-16 units (Unit char16_t). UTF-16 text reads as its UTF-8 form
// would: a surrogate pair stands for its character and a lone surrogate for U+FFFD.
template <class Unit>
class DirectReader {
public:
    using Text = std::basic_string<Unit>;

    DirectReader(const Unit* begin, const Unit* end) : p_(begin), end_(end) {}

    bool read() {
        skip_space();
        if (!value()) return false;
        skip_space();
        return p_ == end_;
    }

    MAP* result() const { return map_.result(); }

private:
    void skip_space() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    bool literal(const char* word, size_t length) {
        if (static_cast<size_t>(end_ - p_) < length || !std::equal(word, word + length, p_)) return false;
        p_ += length;
        return true;
    }

    bool value() {
        if (p_ == end_) return false;
        switch (*p_) {
            case '{': return object();
            case '[': return array();
            case '"': return string_value();
            case 't':
                if (!literal("true", 4)) return false;
                map_.store(to__PZ3var__b(true));
                return true;
            case 'f':
                if (!literal("false", 5)) return false;
                map_.store(to__PZ3var__b(false));
                return true;
            case 'n':
                if (!literal("null", 4)) return false;
                map_.store(to__PZ3var__PZ6string(nullptr));
                return true;
            default: return number();
        }
    }

    // After an element or member: past the closing character (closed) or the comma and the space
    // after it; false at anything else.
    bool next_item(char close, bool* closed) {
        skip_space();
        if (p_ == end_) return false;
        Unit c = *p_++;
        *closed = c == close;
        if (!*closed && c != ',') return false;
        skip_space();
        return true;
    }

    // Into the container whose opening character is at p_: false when that is too deep; empty when
    // it closes at once (and is left again).
    bool open(char close, bool* empty) {
        if (++depth_ > kMaxDepth) return false;
        ++p_;
        skip_space();
        *empty = p_ < end_ && *p_ == close;
        if (*empty) {
            ++p_;
            --depth_;
        }
        return true;
    }

    bool array() {
        bool empty = false;
        if (!open(']', &empty)) return false;
        if (empty) return true;
        size_t length = map_.path_length();
        for (uint32_t i = 0;; ++i) {
            map_.append_index(i);
            if (!value()) return false;
            map_.cut_path(length);
            bool closed = false;
            if (!next_item(']', &closed)) return false;
            if (closed) break;
        }
        --depth_;
        return true;
    }

    bool object() {
        bool empty = false;
        if (!open('}', &empty)) return false;
        if (empty) return true;
        if (names_.size() <= static_cast<size_t>(depth_)) names_.resize(depth_ + 1);
        names_[depth_].clear();
        size_t length = map_.path_length();
        for (;;) {
            if (p_ == end_ || *p_ != '"' || !string_token()) return false;
            if (risky_name(text_)) return false;
            names_[depth_].push_back(text_);
            skip_space();
            if (p_ == end_ || *p_++ != ':') return false;
            skip_space();
            map_.append_member(text_.data(), text_.size());
            if (!value()) return false;
            map_.cut_path(length);
            bool closed = false;
            if (!next_item('}', &closed)) return false;
            if (closed) break;
        }
        if (repeats(names_[depth_])) return false;
        --depth_;
        return true;
    }

    // A string token at p_ (on its opening quote), its text in text_ and whether that is plain ASCII
    // in ascii_. False for a raw control character, an unknown escape or a surrogate's escape.
    bool string_token() {
        ++p_;
        text_.clear();
        ascii_ = true;
        for (;;) {
            const Unit* run = p_;
            while (p_ < end_ && *p_ != '"' && *p_ != '\\' && unit_value(*p_) >= 0x20) {
                if (unit_value(*p_) >= 0x80) {
                    ascii_ = false;
                    if constexpr (!std::is_same_v<Unit, char>) {
                        if (is_surrogate(*p_)) {
                            text_.append(run, p_);
                            surrogate();
                            run = p_;
                            continue;
                        }
                    }
                }
                ++p_;
            }
            text_.append(run, p_);
            if (p_ == end_) return false;
            Unit c = *p_++;
            if (c == '"') return true;
            if (c != '\\' || p_ == end_) return false;
            switch (Unit e = *p_++) {
                case '"': case '\\': case '/': text_ += e; break;
                case 'b': text_ += '\b'; break;
                case 'f': text_ += '\f'; break;
                case 'n': text_ += '\n'; break;
                case 'r': text_ += '\r'; break;
                case 't': text_ += '\t'; break;
                case 'u': {
                    if (end_ - p_ < 4) return false;
                    uint32_t cp = 0;
                    for (int k = 0; k < 4; ++k) {
                        int digit = hex_value(*p_++);
                        if (digit < 0) return false;
                        cp = cp << 4 | static_cast<uint32_t>(digit);
                    }
                    if (cp >= 0xD800 && cp <= 0xDFFF) return false;
                    if (cp < 0x80) {
                        text_ += static_cast<Unit>(cp);
                    } else {
                        ascii_ = false;
                        const char16_t unit = static_cast<char16_t>(cp);
                        if constexpr (std::is_same_v<Unit, char>)
                            text_ += wide_to_utf8(&unit, 1);
                        else
                            text_ += unit;
                    }
                    break;
                }
                default: return false;
            }
        }
    }

    bool string_value() {
        if (!string_token()) return false;
        string* s = nullptr;
        if (text_.empty()) {
            s = nullptr;
        } else if constexpr (std::is_same_v<Unit, char>) {
            if (ascii_) {
                s = string_alloc();
                s->assign(text_.begin(), text_.end());
            } else {
                s = string_from_std_string(text_);
            }
        } else {
            s = string_alloc();
            s->assign(text_.begin(), text_.end());
        }
        map_.store(var_holding__PZ3var__iPv(TYPE_STRING, s));
        return true;
    }

    // A number by JSON's grammar: -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?; an integer
    // when it has neither fraction nor exponent and fits 64 bits, otherwise a double.
    bool number() {
        const Unit* start = p_;
        bool negative = *p_ == '-';
        if (negative) ++p_;
        if (p_ == end_ || !is_digit(*p_)) return false;
        if (*p_++ == '0') {
            if (p_ < end_ && is_digit(*p_)) return false;
        } else {
            while (p_ < end_ && is_digit(*p_)) ++p_;
        }
        const Unit* digits_end = p_;
        bool real = false;
        if (p_ < end_ && *p_ == '.') {
            real = true;
            if (++p_ == end_ || !is_digit(*p_)) return false;
            while (p_ < end_ && is_digit(*p_)) ++p_;
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            real = true;
            if (++p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !is_digit(*p_)) return false;
            while (p_ < end_ && is_digit(*p_)) ++p_;
        }
        if (!real && integer(start + (negative ? 1 : 0), digits_end, negative)) return true;
        double d = 0;
        // The number's units are ASCII by now.
        digits_.assign(start, p_);
        auto [at, error] = std::from_chars(digits_.data(), digits_.data() + digits_.size(), d);
        // Out of range (either way) is the full reader's to judge.
        if (error != std::errc() || at != digits_.data() + digits_.size()) return false;
        map_.store(to__PZ3var__d(d));
        return true;
    }

    // The integer of the digits when it fits: int64 for a negative one, int64 or uint64 otherwise.
    bool integer(const Unit* digits, const Unit* end, bool negative) {
        const uint64_t limit = negative ? static_cast<uint64_t>(INT64_MAX) + 1 : UINT64_MAX;
        uint64_t value = 0;
        for (const Unit* d = digits; d < end; ++d) {
            uint64_t digit = static_cast<uint64_t>(*d - '0');
            if (value > (limit - digit) / 10) return false;
            value = value * 10 + digit;
        }
        if (negative)
            map_.store(json_integer_variant(value == static_cast<uint64_t>(INT64_MAX) + 1
                                                ? INT64_MIN
                                                : -static_cast<int64_t>(value)));
        else if (value <= static_cast<uint64_t>(INT64_MAX))
            map_.store(json_integer_variant(static_cast<int64_t>(value)));
        else
            map_.store(json_unsigned_variant(value));
        return true;
    }

    static uint32_t unit_value(Unit u) {
        if constexpr (std::is_same_v<Unit, char>)
            return static_cast<unsigned char>(u);
        else
            return u;
    }

    // The surrogate at p_ and, when it begins a pair, its second half; U+FFFD for a lone one.
    void surrogate() {
        char16_t first = static_cast<char16_t>(*p_++);
        if (first <= 0xDBFF && p_ < end_ && *p_ >= 0xDC00 && *p_ <= 0xDFFF) {
            text_ += static_cast<Unit>(first);
            text_ += *p_++;
        } else {
            text_ += static_cast<Unit>(0xFFFD);
        }
    }

    const Unit* p_;
    const Unit* end_;
    JsonFlatMap map_;
    Text text_;
    std::string digits_;
    bool ascii_ = true;
    int depth_ = 0;
    // The member names of the object open at each depth.
    std::vector<std::vector<Text>> names_;
};

template <class Unit>
bool read_direct(const Unit* begin, const Unit* end, MAP** result) {
    DirectReader<Unit> reader(begin, end);
    if (!reader.read()) return false;
    *result = reader.result();
    return true;
}

}  // namespace

bool json_read_direct(const std::string& utf8, MAP** result) {
    return read_direct(utf8.data(), utf8.data() + utf8.size(), result);
}

bool json_read_direct(const char16_t* units, size_t count, MAP** result) {
    return read_direct(units, units + count, result);
}
