// The reader of motions in package form.
#include "support/motions/motion_qrl.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/core/text_codecs.h"
#include "support/packages/ebml_stream.h"
#include "support/packages/qrl.h"

namespace {

constexpr uint32_t kIdResource = 0x612D;
constexpr uint32_t kIdMotion = 0x349984;
constexpr uint32_t kIdMotionUnused = 0x3D9C99;
constexpr uint32_t kIdBone = 0x64EC;
constexpr uint32_t kIdName = 0xD0, kIdParentName = 0xD1;
constexpr uint32_t kIdRestPosition = 0xD3, kIdRestRotation = 0xD6, kIdRestScale = 0xDA;
constexpr uint32_t kIdPosition = 0xC6, kIdRotation = 0xC7, kIdScale = 0xC8;
constexpr uint32_t kIdPositionKey = 0xC3, kIdRotationKey = 0xC4, kIdScaleKey = 0xC5, kIdPositionRotationKey = 0xC9;

// Failures are thrown as C strings, which qrl_motion_read catches by that type. It keeps only the
// pointer, so a thrown message must be a literal or otherwise outlive the read.
constexpr const char* kFileCorrupted = "File corrupted";
constexpr const char* kNotAPackage = "First resource is not a package\n";
constexpr const char* kReadPastEof = "Read past EOF";

constexpr uint64_t kCurveHeaderSize = 16;  // minimum and maximum of x and y
constexpr uint64_t kSegmentSize = 12;      // six uint16
constexpr uint64_t kEndPointSize = 4;      // two uint16

// The bone's curve of an element id: its segment count and its points.
struct CurveMember {
    // Pointers to members let the one read_curve fill whichever curve of the bone the element id
    // selects.
    uint32_t id;
    int32_t bone::*count;
    vec2* bone::*points;
};
constexpr CurveMember kCurves[] = {
    {0x6226, &bone::position_bezier_x_count, &bone::position_bezier_x},
    {0x7DBF, &bone::position_bezier_y_count, &bone::position_bezier_y},
    {0x5D8A, &bone::position_bezier_z_count, &bone::position_bezier_z},
    {0x7A3F, &bone::rotation_bezier_x_count, &bone::rotation_bezier_x},
    {0x63E4, &bone::rotation_bezier_y_count, &bone::rotation_bezier_y},
    {0x4792, &bone::rotation_bezier_z_count, &bone::rotation_bezier_z},
    {0x7ADA, &bone::rotation_bezier_w_count, &bone::rotation_bezier_w},
    {0x76DC, &bone::scale_bezier_x_count, &bone::scale_bezier_x},
    {0x6079, &bone::scale_bezier_y_count, &bone::scale_bezier_y},
    {0x4DC2, &bone::scale_bezier_z_count, &bone::scale_bezier_z},
};

const CurveMember* curve_of(uint32_t id) {
    for (const CurveMember& curve : kCurves)
        if (curve.id == id) return &curve;
    return nullptr;
}

// Assembles a big-endian 32-bit float whatever the host's byte order: 3F 80 00 00 becomes
// 0x3F800000, which is 1.0. The memcpy reinterprets the bits without breaking the aliasing rules.
float float_at(const uint8_t* p) {
    uint32_t bits = (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Big-endian as well: bytes 01 02 give 258.
uint16_t uint16_at(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }

// Lowers ASCII letters only. The bytes of multi-byte UTF-8 characters lie outside A to Z and pass
// unchanged, so the text stays valid for the conversion. Names and parent names both go through
// here, so they match each other whatever their case in the file.
std::u16string lower_name(const std::string& utf8) {
    std::string text = utf8;
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return utf8_string_to_wide(text);
}

// Gives the package back however the read ends.
struct PackageHold {
    std::shared_ptr<Qrl> package;
    ~PackageHold() {
        if (package) package->close();
    }
};

// Walks the nested elements with one stream cursor: read enters the resource, read_motion a motion
// in it, read_bone a bone in that. Each method consumes its element's payload in full, by reading
// or skipping, because the next header is expected right behind it. An object serves one read,
// since read moves the motion out.
class QrlMotionReader {
public:
    QrlMotionReader(const uint8_t* bytes, size_t length) : motion_(std::make_unique<Motion>()) {
        motion_->kind = Motion::kKindOffsets;
        reader_.set_input(bytes, length);
    }

    // Reads the document from the base; throws the message that ends a failed read.
    std::unique_ptr<Motion> read(int64_t base) {
        reader_.reset();
        reader_.seek(base);
        uint32_t id;
        uint64_t size;
        // An unreadable first header counts as corruption, while a readable header with another id
        // means the data is no package.
        if (ebml_read_element(reader_, &id, &size) != 0) throw kFileCorrupted;
        if (id != kIdResource) throw kNotAPackage;
        reader_.enter_master(id, size);
        while (!reader_.master_ended()) {
            next_header(&id, &size);
            // Should the resource hold several motion elements, their bones all go into the same
            // motion.
            if (id == kIdMotion) {
                reader_.enter_master(id, size);
                read_motion();
            } else {
                reader_.skip(size);
            }
        }
        // A payload cut by the end, or a number too long to read, in the very last element leaves no
        // header behind it to fail on.
        if (reader_.status() != EbmlStream::kStatusGood) throw kFileCorrupted;
        return std::move(motion_);
    }

private:
    void next_header(uint32_t* id, uint64_t* size) {
        if (ebml_read_element(reader_, id, size) != 0) throw kFileCorrupted;
    }

    void read_motion() {
        uint32_t id;
        uint64_t size;
        while (!reader_.master_ended()) {
            next_header(&id, &size);
            if (id == kIdBone) {
                reader_.enter_master(id, size);
                read_bone();
            } else if (id == kIdMotionUnused) {
                // The value is dropped, but it is still read as a number, so one too long to read
                // fails the document where skip would pass over it.
                reader_.read_uint(size);
            } else {
                reader_.skip(size);
            }
        }
    }

    void read_bone() {
        // Added before its names are known, because they arrive as child elements in whatever
        // order the file has them.
        bone* b = motion_->add_bone(u"", u"");
        if (!b) throw "out of memory";
        uint32_t id;
        uint64_t size;
        while (!reader_.master_ended()) {
            next_header(&id, &size);
            switch (id) {
            case kIdName: b->name = string_from_wstring(lower_name(reader_.read_string(size))); break;
            case kIdParentName: b->parent_name = string_from_wstring(lower_name(reader_.read_string(size))); break;
            case kIdRestPosition: b->position = read_vec3(size); break;
            case kIdRestRotation: b->rotation = read_quat(size); break;
            case kIdRestScale: b->scale = read_vec3(size); break;
            // Value elements only set the current value; a key element then records it at its
            // frame. A position followed by keys 5 and 9 gives two keys with that same position.
            case kIdPosition: position_ = read_vec3(size); break;
            case kIdRotation: rotation_ = read_quat(size); break;
            case kIdScale: scale_ = read_vec3(size); break;
            case kIdPositionKey: add_position_key(read_frame(size)); break;
            case kIdRotationKey: add_rotation_key(read_frame(size)); break;
            case kIdScaleKey: {
                int32_t frame = read_frame(size);
                scales_.push_back(vec3_track{frame, scale_});
                break;
            }
            case kIdPositionRotationKey: {
                // The frame is read once and shared, since the payload can be consumed only once.
                int32_t frame = read_frame(size);
                add_position_key(frame);
                add_rotation_key(frame);
                break;
            }
            default:
                if (const CurveMember* curve = curve_of(id)) read_curve(b, *curve, size);
                else reader_.skip(size);
            }
        }
        // Runs after the last child, when the bone's keys are complete. The key lists are then
        // emptied for the next bone, but the current position, rotation and scale are kept and
        // carry over to it.
        if (!motion_->set_tracks(b, positions_, rotations_, &scales_)) throw "out of memory";
        positions_.clear();
        rotations_.clear();
        scales_.clear();
    }

    // A vec3 payload is exactly 12 bytes; another size is a damaged document.
    vec3 read_vec3(uint64_t size) {
        // Checked before reading, because the three reads below take 12 bytes whatever the size
        // says, and a mismatch would put the next header at the wrong place.
        if (size != 12) throw kFileCorrupted;
        float x = static_cast<float>(reader_.read_float(4));
        float y = static_cast<float>(reader_.read_float(4));
        float z = static_cast<float>(reader_.read_float(4));
        return vec3{x, y, z};
    }

    // A quat payload is exactly 16 bytes (x, y, z, w); another size is a damaged document.
    quat read_quat(uint64_t size) {
        if (size != 16) throw kFileCorrupted;
        float x = static_cast<float>(reader_.read_float(4));
        float y = static_cast<float>(reader_.read_float(4));
        float z = static_cast<float>(reader_.read_float(4));
        float w = static_cast<float>(reader_.read_float(4));
        return quat{x, y, z, w};
    }

    // A key's frame (an unsigned number kept to its low 32 bits); raises the motion's length.
    int32_t read_frame(uint64_t size) {
        // 4294967301 is kept as 5, and 4294967295 becomes -1. Unlike in the HTR reader, the frame
        // is not shifted by one.
        auto frame = static_cast<int32_t>(static_cast<uint32_t>(reader_.read_uint(size)));
        if (static_cast<float>(frame) > motion_->length) motion_->length = static_cast<float>(frame);
        return frame;
    }

    void add_position_key(int32_t frame) { positions_.push_back(vec3_track{frame, position_}); }
    void add_rotation_key(int32_t frame) { rotations_.push_back(quat_track{frame, rotation_}); }

    void read_curve(bone* b, const CurveMember& curve, uint64_t size) {
        // The size comes from the file, so it is held to the bytes that remain before a buffer of
        // that size is allocated.
        if (size < kCurveHeaderSize || size > reader_.remaining()) throw kReadPastEof;
        std::vector<uint8_t> payload(static_cast<size_t>(size));
        reader_.read_bytes(payload.data(), payload.size());
        // Each segment stores three points, and one end point closes the curve. A size of 44 gives
        // (44 - 16 - 4) / 12 = 2 segments; bytes beyond a whole segment are ignored. Sizes from 16
        // to 31 give no segments.
        uint64_t segments = size >= kCurveHeaderSize + kEndPointSize ? (size - kCurveHeaderSize - kEndPointSize) / kSegmentSize : 0;

        const uint8_t* p = payload.data();
        float min_x = float_at(p), max_x = float_at(p + 4), min_y = float_at(p + 8), max_y = float_at(p + 12);
        // Coordinates are stored as 16-bit fractions of the range: with minimum 10 and maximum 20,
        // 0 maps to 10 and 65535 to 20. When the maximum is not above the minimum the step is 1,
        // so a stored 0 still yields the minimum.
        double step_x = max_x > min_x ? (double(max_x) - min_x) / 65535 : 1;
        double step_y = max_y > min_y ? (double(max_y) - min_y) / 65535 : 1;
        // The offset counts from the end of the curve header.
        auto point_at = [&](uint64_t offset) {
            const uint8_t* q = p + kCurveHeaderSize + offset;
            return vec2{static_cast<float>(min_x + uint16_at(q) * step_x), static_cast<float>(min_y + uint16_at(q + 2) * step_y)};
        };

        vec2* points = nullptr;
        if (segments > 0) {
            points = motion_->make_curve_points(static_cast<size_t>(segments));
            if (!points) throw "out of memory";
            for (uint64_t s = 0; s < segments; ++s) {
                uint64_t at = s * kSegmentSize;
                // In memory a segment has four points, so neighbours repeat the shared one: with
                // two segments, points[3] equals points[4]. The last segment's fourth point comes
                // from the closing end point, which the segment count has left room for.
                vec2* segment = points + 4 * s;
                segment[0] = point_at(at);
                segment[1] = point_at(at + 4);
                segment[2] = point_at(at + 8);
                segment[3] = point_at(at + kSegmentSize);  // the next segment's start, or the last end point
            }
            // The x axis is time, so a curve can lengthen the motion just as keys do; only its
            // final point is looked at.
            float end_x = points[4 * segments - 1].x;
            if (end_x > motion_->length) motion_->length = end_x;
        }
        // Count and pointer are set together, also for an empty curve, which stores 0 and null. If
        // a curve element is repeated, the later one replaces the earlier.
        b->*curve.count = static_cast<int32_t>(segments);
        b->*curve.points = points;
    }

    std::unique_ptr<Motion> motion_;
    EbmlStream reader_;
    // The current values that key elements copy. Until the first value element is read, keys get a
    // zero position, the identity rotation and a zero scale.
    vec3 position_{0, 0, 0};
    quat rotation_{0, 0, 0, 1};
    vec3 scale_{0, 0, 0};
    std::vector<vec3_track> positions_;
    std::vector<quat_track> rotations_;
    std::vector<vec3_track> scales_;
};

}  // namespace

MotionReadResult qrl_motion_read(const uint8_t* bytes, size_t length) {
    MotionReadResult result;
    // The package is opened to find the base offset, and the reader then parses the same bytes
    // itself. The hold closes the package on every way out, a thrown message included.
    PackageHold hold{qrl_open_memory(u"", bytes, length, true)};
    // Data that cannot be opened as a package gives neither a motion nor a message.
    if (!hold.package) return result;
    try {
        result.motion = QrlMotionReader(bytes, length).read(hold.package->base());
    } catch (const char* message) {
        // The throw comes before the assignment above, so a failed read leaves no half-filled
        // motion in the result.
        result.error = message;
    }
    return result;
}
