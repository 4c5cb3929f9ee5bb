// HTR motion files: the line forms, units and number syntax of the reader, the writer's checks, a
// round trip through a file, and damaged texts.
#include "support/motions/motion_htr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "helpers/log_capture.h"
#include "helpers/motion_checks.h"
#include "helpers/temp_folder.h"
#include "support/core/text_codecs.h"
#include "support/geometry/quat.h"
#include "support/values/string_utils.h"

namespace {

// Turns degrees into radians for quat_from_euler; the test file and the expectations state angles
// in degrees.
constexpr float kPi = 3.14159265358979f;

// The length is passed separately, so the reader has to stop by count and not by a terminator.
MotionReadResult read_text(const std::string& text) {
    return htr_load(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// A small file: a hierarchy of two bones, their rest poses and two keys of the leg.
std::string small_file(const std::string& units = "mm") {
    // The first line ends in CR LF and the others in LF, so both line ends are read. Bone and key
    // lines have eight tab-separated fields: a name or a frame number, three positions, three
    // angles in degrees and one last number. Frames count from 1. The hips have a rest pose but no
    // key section, which gives the tests a bone without tracks.
    return "# a comment\r\n"
           "[Header]\n"
           "FileType htr\n"
           "NumFrames 2\n"
           "CalibrationUnits " + units + "\n"
           "[SegmentNames&Hierarchy]\n"
           "Hips\tGLOBAL\n"
           "LeftLeg\tHips\n"
           "[BasePosition]\n"
           "Hips\t0.0\t100.0\t0.0\t0.0\t0.0\t0.0\t10.0\n"
           "LeftLeg\t-10.0\t0.0\t0.0\t0.0\t0.0\t90.0\t45.0\n"
           "[LeftLeg]\n"
           "1\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t1.0\n"
           "12\t10.0\t20.0\t30.0\t0\t90\t0\t1.0\n"
           "[EndOfFile]\n";
}

// Compares rotations, not raw components. When the dot product is negative the second quaternion
// is negated first: (0, h, 0, h) against (0, -h, 0, -h) has the dot product -1 for h = 0.7071, and
// the two then match.
void expect_quat_near(const quat& a, const quat& b, double tolerance, const std::string& what) {
    // q and -q are one rotation.
    float sign = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(a.x, sign * b.x, tolerance) << what;
    EXPECT_NEAR(a.y, sign * b.y, tolerance) << what;
    EXPECT_NEAR(a.z, sign * b.z, tolerance) << what;
    EXPECT_NEAR(a.w, sign * b.w, tolerance) << what;
}

// Builds expected rotations from angles in degrees, in the x, y, z order of the file's fields.
quat euler_degrees(float x, float y, float z) {
    quat q;
    quat_from_euler(&q, x * kPi / 180, y * kPi / 180, z * kPi / 180);
    return q;
}

// Binary mode keeps line ends as they were written, so the tests can compare exact bytes. A file
// that cannot be opened gives an empty string.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(HtrRead, HierarchyRestPosesAndKeys) {
    MotionReadResult read = read_text(small_file());
    auto [hips, leg] = expect_hips_and_left_leg(read);
    // Stops the test before the pointers below are used if the shared check did not deliver the
    // bones.
    ASSERT_TRUE(hips);
    Motion& m = *read.motion;

    EXPECT_FLOAT_EQ(hips->position.y, 10);  // 100 mm
    EXPECT_FLOAT_EQ(leg->position.x, -1);
    expect_quat_near(leg->rotation, euler_degrees(0, 0, 90), 1e-6, "rest rotation");

    // Frame 12 of the file is frame 11; millimetres become centimetres.
    ASSERT_EQ(leg->position_track_count, 2);
    ASSERT_EQ(leg->rotation_track_count, 2);
    EXPECT_EQ(leg->position_track[0].frame, 0);
    EXPECT_EQ(leg->position_track[1].frame, 11);
    EXPECT_FLOAT_EQ(leg->position_track[1].value.x, 1);
    EXPECT_FLOAT_EQ(leg->position_track[1].value.y, 2);
    EXPECT_FLOAT_EQ(leg->position_track[1].value.z, 3);
    EXPECT_EQ(leg->rotation_track[1].frame, 11);
    // A literal quaternion, independent of the Euler conversion: 90 degrees about y is sin 45 in y
    // and cos 45 in w, both the square root of 0.5.
    float h = std::sqrt(0.5f);
    expect_quat_near(leg->rotation_track[1].value, quat{0, h, 0, h}, 1e-6, "90 degrees about y");
    // The length is the last key's frame counted from zero, so the file's frame 12 gives 11, not
    // 12.
    EXPECT_EQ(m.length, 11);
    // A base position sets the rest pose alone; without a section of its own the bone gets no
    // keys.
    EXPECT_EQ(hips->position_track_count, 0);
}

TEST(HtrRead, CentimetreFilesKeepTheirNumbers) {
    // The unit is recognised in either case, and centimetres need no scaling: 10 stays 10, where
    // the millimetre file gives 1.
    for (const char* units : {"cm", "CM"}) {
        MotionReadResult read = read_text(small_file(units));
        ASSERT_TRUE(read.motion);
        // Bones keep the order of the hierarchy lines, so index 1 is the leg; its second key is
        // the one with a non-zero position.
        const vec3& p = read.motion->bones[1]->position_track[1].value;
        EXPECT_FLOAT_EQ(p.x, 10) << units;
        EXPECT_FLOAT_EQ(p.y, 20);
        EXPECT_FLOAT_EQ(p.z, 30);
    }
}

TEST(HtrRead, NumberSyntax) {
    // Each text is placed in the x position of a single key. Fields are split at tabs, so the
    // trailing blank in "1.0 " is part of the number and spoils it. The long number, 12345678901.5
    // mm, must come out as 1234567890.15 cm and not wrap at 32 bits.
    struct Case {
        const char* tx;
        bool reads;
        float cm;  // the position read, in centimetres
    } cases[] = {
        {"1.5e2", true, 15},    // 150 mm
        {"1.5e-1", true, 0.015f},
        {"-.5", true, -0.05f},
        {"12345678901.5", true, 1234567890.15f},  // more digits than 32 bits hold
        {"1e2", false, 0},      // an exponent only after a fraction: the line stops at "e"
        {"+1.0", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"1.0 ", false, 0},
        {"0x10", false, 0},
    };
    for (const Case& c : cases) {
        // There is no CalibrationUnits line, yet 1.5e2 is expected as 15 cm: a file that names no
        // unit is read as millimetres.
        std::string text = "[SegmentNames&Hierarchy]\nb\tGLOBAL\n[b]\n1\t" + std::string(c.tx) +
                           "\t0\t0\t0\t0\t0\t1\n[EndOfFile]\n";
        LogCapture log;
        MotionReadResult read = read_text(text);
        EXPECT_EQ(bool(read.motion), c.reads) << c.tx;
        // A bad number leaves the error message null as well as the motion and is reported through
        // the log. Callers therefore have to test the motion itself; a null error does not mean
        // success.
        EXPECT_EQ(read.error, nullptr) << c.tx;
        if (!c.reads) {
            EXPECT_TRUE(log.contains("Corrupted htr")) << c.tx;
            continue;
        }
        EXPECT_FLOAT_EQ(read.motion->bones[0]->position_track[0].value.x, c.cm) << c.tx;
    }
}

TEST(HtrRead, FailuresAndIgnoredLines) {
    // A read ends in one of three ways: a motion, a null motion with a message, or a null motion
    // without one when a data line is malformed. The rows mark the borders: 2048 characters in a
    // line pass and 2049 fail, a tab after the last number is refused, and so is frame 3000000000,
    // which does not fit 32 signed bits. An empty text is a valid motion without bones.
    struct Case {
        std::string text;
        const char* error;   // the read's message; null: a motion, or "Corrupted htr"
        bool motion;
        size_t bones;
    } cases[] = {
        {"[Header]\n" + std::string(2049, 'x') + "\n", "line too long", false, 0},
        {"[Header]\n" + std::string(2048, 'x') + "\n", nullptr, true, 0},
        {"[Header]\n" + std::string(3000, 'x'), nullptr, true, 0},  // text after the last line end is not read
        {"[SegmentNames&Hierarchy]\nHips\n", "invalid file format", false, 0},
        {"[SegmentNames&Hierarchy]\nHips\tGLOBAL\n[Hips\n", "invalid file format", false, 0},
        // A base position or a section of a bone that is not in the hierarchy is ignored.
        {"[SegmentNames&Hierarchy]\nA\tGLOBAL\n[BasePosition]\nZ\t1\t2\t3\t4\t5\t6\t7\n[Z]\nnot a key\n", nullptr, true, 1},
        // But a malformed base position line fails whoever it names.
        {"[SegmentNames&Hierarchy]\nA\tGLOBAL\n[BasePosition]\nZ\t1\t2\t3\n", nullptr, false, 0},
        {"[SegmentNames&Hierarchy]\nA\tglobal\n[A]\n1\t0\t0\t0\t0\t0\t0\t1\t\n", nullptr, false, 0},
        {"[SegmentNames&Hierarchy]\nA\tGlobal\n[A]\n3000000000.0\t0\t0\t0\t0\t0\t0\t1\n", nullptr, false, 0},
        {"", nullptr, true, 0},
    };
    for (const Case& c : cases) {
        MotionReadResult read = read_text(c.text);
        std::string label = c.text.substr(0, 60);
        EXPECT_EQ(bool(read.motion), c.motion) << label;
        if (c.error) {
            ASSERT_NE(read.error, nullptr) << label;
            EXPECT_STREQ(read.error, c.error) << label;
        } else {
            EXPECT_EQ(read.error, nullptr) << label;
        }
        if (read.motion) {
            EXPECT_EQ(read.motion->bones.size(), c.bones) << label;
            // Bones in the rows that read are declared under GLOBAL, which becomes an empty parent
            // name, not a bone of that name.
            for (bone* b : read.motion->bones) EXPECT_TRUE(string_is_empty(b->parent_name)) << label;
        }
    }
}

TEST(HtrRead, LastSectionKeysAreKeptWithoutEndOfFile) {
    std::string text = small_file();
    // Cuts just before the end marker, leaving the last key line complete with its line end. Keys
    // collected for a section must therefore be stored when the text runs out, not just when
    // another section header arrives.
    text.erase(text.find("[EndOfFile]"));
    MotionReadResult read = read_text(text);
    ASSERT_TRUE(read.motion);
    EXPECT_EQ(read.motion->bones[1]->position_track_count, 2);
}

TEST(HtrRead, EveryPrefixReadsOrFailsCleanly) {
    std::string text = small_file();
    // Runs from the empty text up to the whole file, so cuts fall inside numbers, names, section
    // headers and the CR LF pair.
    for (size_t n = 0; n <= text.size(); ++n) {
        // Each prefix in a buffer of its own size, so a read past its end shows under the sanitizers.
        std::unique_ptr<uint8_t[]> bytes(new uint8_t[n + 1]);
        std::memcpy(bytes.get(), text.data(), n);
        // The extra zero byte lies beyond the length handed to the reader and also keeps the
        // allocation from being empty when n is 0.
        bytes[n] = 0;
        MotionReadResult read = htr_load(bytes.get(), n);
        // A message without a motion would mean that a cut produced a format error. That is not
        // expected, because the text after the last line end is not read, so a half line is
        // dropped.
        ASSERT_TRUE(read.motion || !read.error) << n;
        if (read.motion) {
            EXPECT_LE(read.motion->bones.size(), 2u) << n;
        }
    }
}

TEST(HtrSave, RoundTripKeepsSixDecimals) {
    MotionReadResult read = read_text(small_file());
    ASSERT_TRUE(read.motion);
    Motion& original = *read.motion;
    // Every bone needs as many keys as the others: give the hips the leg's frames.
    bone* hips = original.bones[0];
    // The keys use frames 0 and 11 like the leg's, since the writer refuses bones with differing
    // key counts. The values probe the last decimal: 0.1234567 cm is 1.234567 mm, and -0.0000004
    // cm is -0.000004 mm.
    ASSERT_TRUE(original.set_tracks(hips, {{0, {0.1234567f, -2.5f, 3}}, {11, {0, 0, -0.0000004f}}},
                                    {{0, euler_degrees(10, 20, 30)}, {11, euler_degrees(-45.5f, 80, 179)}}, nullptr));
    hips->rotation = euler_degrees(1, 2, 3);

    ScratchFolder folder;
    std::string path = folder.file("Walk.HTR");
    ASSERT_EQ(htr_save(utf8_string_to_wide(path), original), 0);
    std::string written = read_file(path);
    // Finding the text at position 0 tests that the file starts with it; whatever follows the "v"
    // is left open.
    EXPECT_EQ(written.rfind("# Motion Analysis HTR (source:Quorel v", 0), 0u);
    EXPECT_NE(written.find("\nCalibrationUnits mm\n"), std::string::npos);
    // The frame count written is the number of keys in a track, 2, not the motion's length of 11.
    EXPECT_NE(written.find("\nNumSegments 2\nNumFrames 2\n"), std::string::npos);
    // Names come out in lower case because the motion holds them so. The root's empty parent name
    // is written back as GLOBAL.
    EXPECT_NE(written.find("\nleftleg\thips\n"), std::string::npos);
    EXPECT_NE(written.find("\nhips\tGLOBAL\n"), std::string::npos);
    // Frame 11 goes out as 12 to count from 1 again, and x = 1 cm as 10 mm. The frame number has
    // decimals too, so the reader must accept a fraction in that field.
    EXPECT_NE(written.find("\n12.000000\t10.000000\t20.000000\t30.000000\t"), std::string::npos);
    // The marker's 11 characters and one LF make 12, so nothing may follow the marker and no CR
    // may precede the line end.
    EXPECT_EQ(written.substr(written.size() - 12), "[EndOfFile]\n");

    MotionReadResult again = read_text(written);
    ASSERT_TRUE(again.motion);
    ASSERT_EQ(again.motion->bones.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const bone* a = original.bones[i];
        const bone* b = again.motion->bones[i];
        std::string name = string_to_utf8(a->name);
        EXPECT_EQ(string_to_utf8(b->name), name);
        EXPECT_EQ(string_to_utf8(b->parent_name), string_to_utf8(a->parent_name));
        // Positions are written in millimetres with six decimals: 1e-7 cm, within real32 rounding.
        EXPECT_NEAR(b->position.x, a->position.x, 1e-6) << name;
        EXPECT_NEAR(b->position.y, a->position.y, 1e-6) << name;
        expect_quat_near(b->rotation, a->rotation, 1e-6, name);
        // Equal counts have to be certain before the loop below indexes both tracks.
        ASSERT_EQ(b->position_track_count, a->position_track_count) << name;
        for (int32_t k = 0; k < a->position_track_count; ++k) {
            EXPECT_EQ(b->position_track[k].frame, a->position_track[k].frame) << name;
            // Rotation frames are held against the position frames because a key line has a single
            // frame number for both.
            EXPECT_EQ(b->rotation_track[k].frame, a->position_track[k].frame) << name;
            EXPECT_NEAR(b->position_track[k].value.x, a->position_track[k].value.x, 1e-6) << name;
            EXPECT_NEAR(b->position_track[k].value.z, a->position_track[k].value.z, 1e-6) << name;
            // Rotations pass through Euler angles in the file, so a quaternion may return with its
            // sign flipped; the helper accepts that.
            expect_quat_near(b->rotation_track[k].value, a->rotation_track[k].value, 1e-6, name);
        }
    }
}

TEST(HtrSave, TracksThatAreNoFrameTableWriteNothing) {
    // The counts given to the first bone, then the one count used for both tracks of the second.
    // As the second bone's own tracks agree, the last row can fail only on 3 keys against the
    // first bone's 2.
    struct Case {
        int32_t positions, rotations, scales, other_positions;
        const char* message;
    } cases[] = {
        {2, 1, 0, 2, "save failed, position_track_count must equal rotation_track_count"},
        {2, 2, 1, 2, "save failed, scale_track not supported"},
        {2, 2, 0, 3, "save failed, frame_count must equal position_track_count"},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        Motion motion;
        bone* first = motion.add_bone(u"a", u"");
        bone* second = motion.add_bone(u"b", u"a");
        std::vector<vec3_track> keys(4);
        std::vector<quat_track> turns(4);
        // Frames 0 to 3 are more than the largest count in the rows, 3, so every range taken from
        // these vectors is valid.
        for (int i = 0; i < 4; ++i) keys[i].frame = turns[i].frame = i;
        std::vector<vec3_track> scales(keys.begin(), keys.begin() + c.scales);
        ASSERT_TRUE(motion.set_tracks(first, {keys.begin(), keys.begin() + c.positions},
                                      {turns.begin(), turns.begin() + c.rotations}, &scales));
        ASSERT_TRUE(motion.set_tracks(second, {keys.begin(), keys.begin() + c.other_positions},
                                      {turns.begin(), turns.begin() + c.other_positions}, nullptr));
        std::string path = folder.file("out.htr");
        // A new capture for each row, so a message logged by an earlier row cannot satisfy this
        // one.
        LogCapture log;
        EXPECT_EQ(htr_save(utf8_string_to_wide(path), motion), -1) << c.message;
        EXPECT_TRUE(log.contains(c.message)) << c.message;
        // The tracks are checked before the file is opened: a refused save leaves not even an
        // empty file. The rows share one path, so a file left by one would also show in the next.
        EXPECT_FALSE(std::ifstream(path).good()) << c.message;
    }
    LogCapture log;
    Motion empty;
    // The folder "missing" was not created, so opening fails. The motion has no bones and passes
    // the track checks, which lets the save reach that point.
    EXPECT_EQ(htr_save(utf8_string_to_wide(folder.file("missing/out.htr")), empty), -1);
    EXPECT_TRUE(log.contains("save failed, unable to open file for writing"));
    ASSERT_EQ(htr_save(utf8_string_to_wide(folder.file("empty.htr")), empty), 0);
    // A motion without bones is saved successfully. With no track to take a count from, the header
    // says -1 frames, not 0.
    EXPECT_NE(read_file(folder.file("empty.htr")).find("\nNumSegments 0\nNumFrames -1\n"), std::string::npos);
}
