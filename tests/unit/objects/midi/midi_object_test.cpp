// The MIDI reader object: files written with libsmf itself come back as times in milliseconds, note
// names with "-on"/"-off" and velocities, in time order across tracks, without meta or other channel
// events; a reload replaces the arrays and a failed load keeps them.
#include <gtest/gtest.h>
#include <smf.h>

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "helpers/log_capture.h"
#include "helpers/temp_folder.h"
#include "objects/midi/midi_object.h"
#include "support/core/gc.h"
#include "support/core/type_queries.h"
#include "support/values/map_support.h"
#include "support/values/string_utils.h"

namespace {

// Writes small MIDI files with libsmf, loads them through the midi record and compares the arrays
// that come back. In the file tests, write_midi makes the file, load sets the name and runs its
// handler, rows_of joins the three parallel arrays into rows, and expect_rows compares these. The
// two note-name tests need no file and call the conversion helpers directly. Within a fixture test
// the record is shared, so a later load starts from the arrays the earlier one left.
struct Timed {
    double seconds;
    std::vector<unsigned char> bytes;
};

// Writes a file with one track per list (format 1 when there are several); true when libsmf saved it.
bool write_midi(const std::string& path, const std::vector<std::vector<Timed>>& tracks) {
    smf_t* smf = smf_new();
    if (!smf) return false;
    for (const auto& events : tracks) {
        smf_track_t* track = smf_track_new();
        // The track must belong to the song before events are added: libsmf turns seconds into
        // ticks with the song's tempo and resolution. From here on smf_delete frees the track and
        // its events too.
        smf_add_track(smf, track);
        for (const Timed& e : events) {
            smf_event_t* event =
                smf_event_new_from_pointer(const_cast<unsigned char*>(e.bytes.data()), static_cast<int>(e.bytes.size()));
            // The failed event was never attached, so deleting the song is all the cleanup this
            // exit needs.
            if (!event) {
                smf_delete(smf);
                return false;
            }
            smf_track_add_event_seconds(track, event, e.seconds);
        }
    }
    const bool saved = smf_save(smf, path.c_str()) == 0;
    smf_delete(smf);
    return saved;
}

struct Row {
    uint32_t ms;
    std::string note;
    int32_t velocity;
};

// Takes the row count from times and expects the other two arrays to match it. The accessor
// returns an untyped pointer to the element, so the type constant and the cast have to name the
// same element type for each array.
std::vector<Row> rows_of(midi& m) {
    std::vector<Row> rows;
    const int32_t count = length__i__PZ3map(m.times);
    EXPECT_EQ(length__i__PZ3map(m.notes), count);
    EXPECT_EQ(length__i__PZ3map(m.velocities), count);
    for (int32_t i = 0; i < count; ++i) {
        Row row;
        row.ms = *static_cast<uint32_t*>(i32_ix__Pv__PPZ3mapii(&m.times, TYPE_UINT32, i));
        row.note = string_to_utf8(*static_cast<string**>(i32_ix__Pv__PPZ3mapii(&m.notes, TYPE_STRING, i)));
        row.velocity = *static_cast<int32_t*>(i32_ix__Pv__PPZ3mapii(&m.velocities, TYPE_INT32, i));
        rows.push_back(row);
    }
    return rows;
}

void expect_rows(const std::vector<Row>& got, const std::vector<Row>& want) {
    // A fatal assertion leaves only this helper, which is enough to keep the loop from indexing
    // got past its end when rows are missing.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].ms, want[i].ms) << i;
        EXPECT_EQ(got[i].note, want[i].note) << i;
        EXPECT_EQ(got[i].velocity, want[i].velocity) << i;
    }
}

// Assigning the field is a plain store that reads nothing; the file is loaded by the handler
// called after it.
void load(midi& m, const std::string& path) {
    m.filename = string_from_utf8(path.c_str());
    on_set_filename__v__PZ4midi(&m);
}

class MidiObject : public ::testing::Test {
protected:
    void SetUp() override { C1__v__PZ4midi(&m); }
    void TearDown() override { gc_release(&m, __FILE__, __LINE__); }
    ScratchFolder folder;
    // The record lives where the collector looks (gtest's fixture object is not scanned), so the
    // arrays it holds survive a collection during the test.
    midi& m = *new (gc_alloc_uncollectable(sizeof(midi), __FILE__, __LINE__)) midi{};
};

// The expected names follow number / 12 - 1 for the octave and number % 12 for the pitch class: 70
// gives 5 - 1 = 4 and 10, so A#4, while 11 gives 0 - 1 = -1 and 11, so B-1.
TEST(MidiNoteName, NumbersGivePitchClassAndOctave) {
    const struct {
        int number;
        const char* name;
    } cases[] = {{60, "C4"}, {0, "C-1"}, {127, "G9"}, {61, "C#4"}, {69, "A4"}, {11, "B-1"}, {12, "C0"}, {70, "A#4"}};
    for (const auto& c : cases) EXPECT_EQ(midi_note_name(c.number), c.name) << c.number;
}

TEST(MidiNoteName, OnlyNoteOnAndOffOfFullLengthAreKept) {
    const struct {
        std::vector<unsigned char> bytes;
        bool kept;
        const char* note;
    } cases[] = {
        {{0x90, 60, 100}, true, "C4-on"},
        {{0x9F, 60, 0}, true, "C4-on"},   // velocity 0 stays a note-on, any channel
        {{0x83, 61, 64}, true, "C#4-off"},
        {{0xB0, 7, 100}, false, ""},      // control change
        {{0xC0, 5}, false, ""},           // program change
        {{0x90, 60}, false, ""},          // cut short
    };
    for (const auto& c : cases) {
        // The event has meaningful fields only when the call returns true, so they are compared
        // only for kept cases. The time passed in is 0.25 seconds, hence 250 ms.
        MidiNoteEvent event;
        EXPECT_EQ(midi_note_event(c.bytes.data(), static_cast<int>(c.bytes.size()), 0.25, &event), c.kept)
            << int(c.bytes[0]);
        if (c.kept) {
            EXPECT_EQ(event.note, c.note);
            EXPECT_EQ(event.ms, 250u);
            EXPECT_EQ(event.velocity, c.bytes[2]);
        }
    }
}

TEST_F(MidiObject, ConstructorLeavesEverythingEmpty) {
    EXPECT_EQ(m.filename, nullptr);
    EXPECT_EQ(m.SMF, nullptr);
    EXPECT_EQ(m.times, nullptr);
    EXPECT_EQ(m.notes, nullptr);
    EXPECT_EQ(m.velocities, nullptr);
    EXPECT_FALSE(save_as__b__PZ4midiPZ6stringf(&m, string_from_utf8("x.mid"), 120));
    EXPECT_FALSE(save_as__b__PZ4midiPZ6stringf(&m, nullptr, 0));
}

TEST_F(MidiObject, OneNotePressedAndReleased) {
    const std::string path = folder.file("one.mid");
    ASSERT_TRUE(write_midi(path, {{{0.5, {0x90, 60, 100}}, {1.0, {0x80, 60, 64}}}}));
    load(m, path);
    expect_rows(rows_of(m), {{500, "C4-on", 100}, {1000, "C4-off", 64}});
    EXPECT_EQ(m.SMF, nullptr) << "the file is closed once read";
}

TEST_F(MidiObject, TracksMergeInTimeOrderWithoutMetaOrOtherEvents) {
    const std::string path = folder.file("two.mid");
    const std::vector<unsigned char> tempo{0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20};  // 500000 µs a beat
    const std::vector<unsigned char> name{0xFF, 0x03, 0x03, 'a', 'b', 'c'};
    ASSERT_TRUE(write_midi(path, {
                                     {{0.0, tempo}, {0.0, name}, {0.25, {0xB0, 7, 90}}, {0.5, {0x90, 60, 100}},
                                      {1.5, {0x80, 60, 64}}},
                                     {{0.125, {0x91, 0, 0}}, {1.0, {0x81, 127, 30}}, {1.25, {0xC1, 3}}},
                                 }));
    load(m, path);
    // Eight events go in and four come out: tempo, track name, control change and program change
    // are dropped. The rows alternate between the tracks, 125 and 1000 ms coming from the second
    // and 500 and 1500 ms from the first.
    expect_rows(rows_of(m), {{125, "C-1-on", 0}, {500, "C4-on", 100}, {1000, "G9-off", 30}, {1500, "C4-off", 64}});
}

TEST_F(MidiObject, LoadingAgainReplacesAndAFailedLoadKeepsTheArrays) {
    const std::string path = folder.file("song.mid");
    ASSERT_TRUE(write_midi(path, {{{0.5, {0x90, 60, 100}}, {1.0, {0x80, 60, 64}}}}));
    load(m, path);
    load(m, path);
    // Two loads of the same file must still give two rows; four would mean that the second load
    // appended to the first.
    expect_rows(rows_of(m), {{500, "C4-on", 100}, {1000, "C4-off", 64}});

    // The same path now holds other content, so this load has to read the file again and leave one
    // row in place of two.
    ASSERT_TRUE(write_midi(path, {{{2.0, {0x90, 72, 1}}}}));
    load(m, path);
    expect_rows(rows_of(m), {{2000, "C5-on", 1}});

    const char* unreadable[] = {"missing.mid", "", "garbage.mid"};
    {
        FILE* f = fopen(folder.file("garbage.mid").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fputs("not a MIDI file at all", f);
        fclose(f);
    }
    for (const char* file : unreadable) {
        // A fresh capture for each file keeps the message of an earlier failure from satisfying
        // this one's check.
        LogCapture log;
        load(m, *file ? folder.file(file) : std::string());
        EXPECT_TRUE(log.contains("MIDI load failed")) << file;
        expect_rows(rows_of(m), {{2000, "C5-on", 1}});
    }
    LogCapture log;
    // load cannot pass a null name because it makes a string from the path, so the handler is
    // called directly. The single row from the last good load must remain.
    m.filename = nullptr;
    on_set_filename__v__PZ4midi(&m);
    EXPECT_TRUE(log.contains("MIDI load failed"));
    EXPECT_EQ(length__i__PZ3map(m.times), 1);
}

}  // namespace
