// The HTR writer: one frame table per bone, positions in millimetres, angles in degrees.
//
// Numbers are formatted like "%f" in the C locale (six decimals, "." whatever the process locale), so
// files written here read back the same everywhere.
#include <charconv>
#include <cstdio>
#include <string>

#include "support/core/error_log.h"
#include "support/core/text_codecs.h"
#include "support/geometry/quat.h"
#include "support/motions/motion_htr.h"
#include "support/text/version_text.h"

namespace {

constexpr double kDegreesPerRadian = 180 / 3.14159265358979323846;

// Appends the number with six decimals and the separator.
void put_number(std::string* out, double value, char separator) {
    char buffer[400];  // the longest "%f" of a double is 309 integer digits, the sign and 7 more
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    out->append(buffer, result.ptr);
    out->push_back(separator);
}

void put_line(std::string* out, const std::string& text) {
    out->append(text);
    out->push_back('\n');
}

// The message of the first reason the motion cannot be written as one frame table, or null; the
// common frame count (-1 without bones) in *frames.
const char* check_tracks(const Motion& motion, int32_t* frames) {
    *frames = motion.bones.empty() ? -1 : motion.bones.front()->position_track_count;
    for (const bone* b : motion.bones) {
        if (b->position_track_count != b->rotation_track_count)
            return "save failed, position_track_count must equal rotation_track_count";
        if (b->scale_track_count != 0) return "save failed, scale_track not supported";
        if (b->position_track_count != *frames) return "save failed, frame_count must equal position_track_count";
    }
    return nullptr;
}

void put_angles(std::string* out, const quat& rotation) {
    vec3 angles = quat_to_euler(&rotation);
    put_number(out, angles.x * kDegreesPerRadian, '\t');
    put_number(out, angles.y * kDegreesPerRadian, '\t');
    put_number(out, angles.z * kDegreesPerRadian, '\t');
}

void put_position(std::string* out, const vec3& position) {
    put_number(out, double(position.x) * 10, '\t');
    put_number(out, double(position.y) * 10, '\t');
    put_number(out, double(position.z) * 10, '\t');
}

std::string utf8_name(std::u16string_view name) { return wide_to_utf8_string(std::u16string(name)); }

std::string htr_text(const Motion& motion, int32_t frames) {
    std::string out;
    put_line(&out, "# Motion Analysis HTR (source:Quorel v" + wide_to_utf8_string(module_file_version()) + ")");
    for (const char* line : {"[Header]", "# KeyWord<space>Value<CR>", "FileType htr", "DataType HTRS", "FileVersion 1"})
        put_line(&out, line);
    put_line(&out, "NumSegments " + std::to_string(motion.bones.size()));
    put_line(&out, "NumFrames " + std::to_string(frames));
    for (const char* line : {"DataFrameRate 100", "EulerRotationOrder ZYX", "CalibrationUnits mm",
                             "RotationUnits Degrees", "GlobalAxisofGravity Y", "BoneLengthAxis Y", "ScaleFactor 1.0"})
        put_line(&out, line);

    put_line(&out, "[SegmentNames&Hierarchy]");
    put_line(&out, "# ObjectName<tab>ParentObjectName<CR>");
    for (const bone* b : motion.bones) {
        std::u16string_view parent = parent_name_of(b);
        put_line(&out, utf8_name(bone_name_of(b)) + "\t" + (parent.empty() ? std::string("GLOBAL") : utf8_name(parent)));
    }

    put_line(&out, "[BasePosition]");
    put_line(&out, "# ObjectName<tab>Tx<tab>Ty<tab>Tz<tab>Rx<tab>Ry<tab>Rz<tab>BoneLength<CR>");
    for (const bone* b : motion.bones) {
        out.append(utf8_name(bone_name_of(b)));
        out.push_back('\t');
        put_position(&out, b->position);
        put_angles(&out, b->rotation);
        put_number(&out, 0, '\n');
    }

    for (const bone* b : motion.bones) {
        put_line(&out, "[" + utf8_name(bone_name_of(b)) + "]");
        put_line(&out, "# Frame<tab>Tx<tab>Ty<tab>Tz<tab>Rx<tab>Ry<tab>Rz<tab>BoneScaleFactor<CR>");
        for (int32_t i = 0; i < b->position_track_count; ++i) {
            put_number(&out, double(b->position_track[i].frame) + 1, '\t');
            put_position(&out, b->position_track[i].value);
            put_angles(&out, b->rotation_track[i].value);
            put_number(&out, 1, '\n');
        }
    }
    put_line(&out, "[EndOfFile]");
    return out;
}

}  // namespace

int32_t htr_save(const std::u16string& path, const Motion& motion) {
    int32_t frames = 0;
    if (const char* problem = check_tracks(motion, &frames)) {
        log_printf(LOG_INFO, "%s", problem);
        return -1;
    }
    std::string file_name = wide_to_utf8_string(path);
    FILE* file = std::fopen(file_name.c_str(), "wb");
    if (!file) {
        log_printf(LOG_INFO, "%s", "save failed, unable to open file for writing");
        return -1;
    }
    std::string text = htr_text(motion, frames);
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (std::fclose(file) != 0) written = false;
    if (!written) {
        // A partial file would read back as a different motion.
        std::remove(file_name.c_str());
        log_printf(LOG_INFO, "%s", "save failed, unable to open file for writing");
        return -1;
    }
    return 0;
}
