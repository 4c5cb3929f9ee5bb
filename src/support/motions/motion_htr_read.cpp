// The HTR reader: sections, hierarchy, base positions and key lines into a motion of kind 5.
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "support/core/error_log.h"
#include "support/core/text_codecs.h"
#include "support/geometry/quat.h"
#include "support/motions/motion_htr.h"

namespace {

constexpr size_t kMaxLineLength = 2048;
constexpr double kDegree = 3.14159265358979323846 / 180;

// Thrown (as the C text itself) to end the read with that message.
constexpr const char* kLineTooLong = "line too long";
constexpr const char* kInvalidFormat = "invalid file format";
// Thrown to end the read after logging "Corrupted htr".
struct Corrupted {};

enum class Section { kNone, kHeader, kHierarchy, kBasePosition, kSegment };

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ascii_lower(c);
    return out;
}

bool equals_caseless(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    return true;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads one number at the front of text: an optional "-", digits, optionally "." and digits, and only
// after such a fraction optionally "e", an optional "-" and digits. At least one digit is needed. The
// value is the exact decimal rounded once. Advances text past the number; false when there is none.
bool read_number(std::string_view* text, double* value) {
    const char* start = text->data();
    const char* end = start + text->size();
    const char* p = start;
    if (p < end && *p == '-') ++p;
    size_t digits = 0;
    for (; p < end && is_digit(*p); ++p) ++digits;
    if (p < end && *p == '.') {
        ++p;
        for (; p < end && is_digit(*p); ++p) ++digits;
        if (digits > 0 && p < end && *p == 'e') {
            const char* q = p + 1;
            if (q < end && *q == '-') ++q;
            if (q < end && is_digit(*q)) {
                while (q < end && is_digit(*q)) ++q;
                p = q;
            }
        }
    }
    if (digits == 0) return false;
    auto [stop, error] = std::from_chars(start, p, *value);
    if (error != std::errc() || stop != p || !std::isfinite(*value)) return false;
    text->remove_prefix(static_cast<size_t>(p - start));
    return true;
}

// Reads count numbers separated by single tabs that fill the rest of the line.
bool read_fields(std::string_view text, double* values, int count) {
    for (int i = 0; i < count; ++i) {
        if (!read_number(&text, &values[i])) return false;
        if (i + 1 < count) {
            if (text.empty() || text.front() != '\t') return false;
            text.remove_prefix(1);
        }
    }
    return text.empty();
}

class HtrReader {
public:
    HtrReader() : motion_(std::make_unique<Motion>()) { motion_->kind = Motion::kKindOffsets; }

    std::unique_ptr<Motion> read(const uint8_t* bytes, size_t length) {
        const char* at = reinterpret_cast<const char*>(bytes);
        const char* end = at + length;
        while (at < end) {
            const char* newline = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)));
            if (!newline) break;
            std::string_view line(at, static_cast<size_t>(newline - at));
            at = newline + 1;
            if (line.size() > kMaxLineLength) throw kLineTooLong;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            read_line(line);
        }
        attach_keys();
        return std::move(motion_);
    }

private:
    void read_line(std::string_view line) {
        if (!line.empty() && line.front() == '#') return;
        if (!line.empty() && line.front() == '[') {
            open_section(line);
            return;
        }
        switch (section_) {
        case Section::kHeader:
            if (equals_caseless(line, "CalibrationUnits mm")) unit_factor_ = 1;
            else if (equals_caseless(line, "CalibrationUnits cm")) unit_factor_ = 10;
            break;
        case Section::kHierarchy: read_hierarchy(line); break;
        case Section::kBasePosition: read_base_position(line); break;
        case Section::kSegment:
            if (segment_) read_key(line);
            break;
        case Section::kNone: break;
        }
    }

    void open_section(std::string_view line) {
        // The keys of a bone's section are complete once any other section begins.
        attach_keys();
        if (equals_caseless(line, "[Header]")) {
            section_ = Section::kHeader;
        } else if (equals_caseless(line, "[SegmentNames&Hierarchy]")) {
            section_ = Section::kHierarchy;
        } else if (equals_caseless(line, "[BasePosition]")) {
            section_ = Section::kBasePosition;
        } else {
            size_t close = line.find(']');
            if (close == std::string_view::npos) throw kInvalidFormat;
            section_ = Section::kSegment;
            segment_ = motion_->find_bone(wide_name(line.substr(1, close - 1)));
        }
    }

    void read_hierarchy(std::string_view line) {
        size_t tab = line.find('\t');
        if (tab == std::string_view::npos) throw kInvalidFormat;
        std::u16string parent = wide_name(line.substr(tab + 1));
        if (parent == u"global") parent.clear();
        if (!motion_->add_bone(wide_name(line.substr(0, tab)), parent)) throw "out of memory";
    }

    void read_base_position(std::string_view line) {
        size_t tab = line.find('\t');
        double v[7];
        if (tab == std::string_view::npos || !read_fields(line.substr(tab + 1), v, 7)) corrupted();
        bone* b = motion_->find_bone(wide_name(line.substr(0, tab)));
        if (!b) return;
        b->position = position_of(v);
        b->rotation = rotation_of(v + 3);
    }

    void read_key(std::string_view line) {
        double v[8];
        if (!read_fields(line, v, 8)) corrupted();
        // Frames outside int32 cannot be keys (and their conversion would be undefined).
        if (!(v[0] > INT32_MIN && v[0] < static_cast<double>(INT32_MAX) + 1)) corrupted();
        int32_t frame = static_cast<int32_t>(static_cast<int64_t>(std::trunc(v[0])) - 1);
        positions_.push_back(vec3_track{frame, position_of(v + 1)});
        rotations_.push_back(quat_track{frame, rotation_of(v + 4)});
        if (static_cast<float>(frame) > motion_->length) motion_->length = static_cast<float>(frame);
    }

    // Hands the keys collected for the current bone's section to it; the collections start again.
    void attach_keys() {
        if (segment_ && !motion_->set_tracks(segment_, positions_, rotations_, nullptr)) throw "out of memory";
        segment_ = nullptr;
        positions_.clear();
        rotations_.clear();
    }

    vec3 position_of(const double* t) const {
        double scale = 0.1 * unit_factor_;
        return vec3{static_cast<float>(t[0] * scale), static_cast<float>(t[1] * scale), static_cast<float>(t[2] * scale)};
    }

    static quat rotation_of(const double* degrees) {
        quat q;
        quat_from_euler(&q, static_cast<float>(degrees[0] * kDegree), static_cast<float>(degrees[1] * kDegree),
                        static_cast<float>(degrees[2] * kDegree));
        return q;
    }

    static std::u16string wide_name(std::string_view text) { return utf8_string_to_wide(lower(text)); }

    [[noreturn]] static void corrupted() {
        log_printf(LOG_WARN, "Corrupted htr");
        throw Corrupted{};
    }

    std::unique_ptr<Motion> motion_;
    Section section_ = Section::kNone;
    double unit_factor_ = 1;
    bone* segment_ = nullptr;  // the bone whose keys are being read; null: the lines are ignored
    std::vector<vec3_track> positions_;
    std::vector<quat_track> rotations_;
};

}  // namespace

MotionReadResult htr_load(const uint8_t* bytes, size_t length) {
    MotionReadResult result;
    if (!bytes) return result;
    try {
        result.motion = HtrReader().read(bytes, length);
    } catch (const char* message) {
        result.error = message;
    } catch (const Corrupted&) {
    }
    return result;
}
