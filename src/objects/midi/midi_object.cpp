// The MIDI reader object over libsmf.
#include "objects/midi/midi_object.h"

#include <smf.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "objects/core/object_exports.h"
#include "objects/midi/midi_file_check.h"
#include "support/core/error_log.h"
#include "support/core/type_queries.h"
#include "support/values/map_support.h"
#include "support/values/string_utils.h"

namespace {

// The file parsed by the library, or null when it cannot be read or is not well formed (the library
// would stop the process on such a file).
smf_t* load_checked(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    if (!in) return nullptr;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The size test comes first because the parser takes the length as an int, and a larger count
    // would not survive the cast below. An empty file fails the structural check, which needs at
    // least 14 bytes.
    if (bytes.size() > static_cast<size_t>(INT32_MAX) || !midi_file_well_formed(bytes.data(), bytes.size()))
        return nullptr;
    return smf_load_from_memory(bytes.data(), static_cast<int>(bytes.size()));
}

constexpr const char* kPitchClasses[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
constexpr unsigned char kNoteOff = 0x80;
constexpr unsigned char kNoteOn = 0x90;

// Milliseconds from seconds, truncated. The seconds are first taken to the nearest microsecond, so
// that a time libsmf computes as 0.99999999... s still reads as 1000 ms.
uint32_t milliseconds_of(double seconds) {
    // Written as a negated comparison so that NaN, like zero and negative times, gives 0 and never
    // reaches the cast to unsigned.
    if (!(seconds > 0)) return 0;
    // For example, 1.2345678 s rounds to 1234568 microseconds, which the division and cast cut to
    // 1234 ms.
    const double microseconds = std::round(seconds * 1e6);
    return static_cast<uint32_t>(microseconds / 1000.0);
}

// Writes one event under the same index in all three maps, which is what keeps them parallel.
void append_event(midi* self, int32_t index, const MidiNoteEvent& event) {
    *static_cast<uint32_t*>(i32_ix_create__Pv__PPZ3mapii(&self->times, TYPE_UINT32, index)) = event.ms;
    *static_cast<string**>(i32_ix_create__Pv__PPZ3mapii(&self->notes, TYPE_STRING, index)) =
        string_from_utf8(event.note.c_str());
    *static_cast<int32_t*>(i32_ix_create__Pv__PPZ3mapii(&self->velocities, TYPE_INT32, index)) = event.velocity;
}

}  // namespace

std::string midi_note_name(int number) {
    // The remainder of a negative number is negative in C++, so 128 is added before the second
    // remainder: -1 becomes 127, "G9", instead of indexing before the table.
    const int note = ((number % 128) + 128) % 128;
    // For 61, 61 % 12 = 1 picks "C#" and 61 / 12 - 1 = 4 gives "C#4".
    return std::string(kPitchClasses[note % 12]) + std::to_string(note / 12 - 1);
}

bool midi_note_event(const unsigned char* bytes, int length, double seconds, MidiNoteEvent* out) {
    if (!bytes || length < 3 || !out) return false;
    // The low four bits are the channel; masking them off makes 0x93 count as a note-on just like
    // 0x90.
    const unsigned char kind = bytes[0] & 0xF0;
    if (kind != kNoteOn && kind != kNoteOff) return false;
    out->ms = milliseconds_of(seconds);
    out->note = midi_note_name(bytes[1]) + (kind == kNoteOn ? "-on" : "-off");
    out->velocity = bytes[2];
    return true;
}

extern "C" {

void C1__v__PZ4midi(midi* self) {
    if (!self) return;
    object_construct(&self->base);
    self->filename = nullptr;
    self->SMF = nullptr;
    self->times = nullptr;
    self->notes = nullptr;
    self->velocities = nullptr;
}

void D1__v__PZ4midi(midi*) {}

void on_set_filename__v__PZ4midi(midi* self) {
    if (!self) return;
    if (self->SMF) smf_delete(static_cast<smf_t*>(self->SMF));
    self->SMF = nullptr;
    const std::string name = string_to_utf8(self->filename);
    smf_t* file = name.empty() ? nullptr : load_checked(name);
    // An empty name ends here too, warning included. Returning before the arrays are reset is what
    // preserves the previous contents.
    if (!file) {
        log_printf(LOG_WARN, "MIDI load failed");
        return;
    }
    self->SMF = file;
    // The maps start from null for each file, so a file without note events leaves them null.
    self->times = nullptr;
    self->notes = nullptr;
    self->velocities = nullptr;
    int32_t count = 0;
    for (smf_event_t* event = smf_get_next_event(file); event; event = smf_get_next_event(file)) {
        if (smf_event_is_metadata(event)) continue;
        MidiNoteEvent note;
        // The count advances only for kept events, so keys have no gaps: a note-on, a program
        // change and a note-off get keys 0 and 1 for the two notes.
        if (midi_note_event(event->midi_buffer, static_cast<int>(event->midi_buffer_length), event->time_seconds,
                            &note))
            append_event(self, count++, note);
    }
    smf_delete(file);
    self->SMF = nullptr;
}

bool save_as__b__PZ4midiPZ6stringf(midi*, string*, float) { return false; }

}  // extern "C"
