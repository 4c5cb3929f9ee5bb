// midi: reads a standard MIDI file into three parallel arrays a script can walk: the time of every
// note-on and note-off event in milliseconds, the note's name with "-on" or "-off", and its
// velocity. Nothing is played.
//
// Invariants: entry i of times, notes and velocities describes the same event, keyed 0, 1, 2 ... in
// the file's time order (all tracks merged); SMF holds the file only while it is being read and is
// null otherwise. A file that cannot be read leaves the arrays as they were. Every export accepts a
// null object and then does nothing. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "support/core/object.h"
#include "support/values/string_utils.h"

struct MAP;

struct midi {
    object base;
    string* filename;
    void* SMF;         // smf_t while reading
    MAP* times;        // uint32[]
    MAP* notes;        // string[]
    MAP* velocities;   // int32[]
};

static_assert(offsetof(midi, filename) == sizeof(object));

// One kept event of a file.
struct MidiNoteEvent {
    uint32_t ms = 0;       // from the start of the file, truncated
    std::string note;      // e.g. "C4-on"
    int32_t velocity = 0;  // the second data byte
};

// The name of a MIDI note number: pitch class ("C", "C#", ... "B") and octave number / 12 - 1, so
// 60 is "C4", 0 is "C-1" and 127 is "G9". Numbers outside 0..127 are taken modulo 128.
std::string midi_note_name(int number);

// Reads one channel message at seconds from the start: a note-on (status 0x9n) or note-off (0x8n)
// with both data bytes fills out and gives true; any other message, or one cut short, gives false. A
// note-on of velocity 0 stays a note-on.
bool midi_note_event(const unsigned char* bytes, int length, double seconds, MidiNoteEvent* out);

extern "C" {
// Object header; filename, SMF and the arrays null.
void C1__v__PZ4midi(midi* self);
// Nothing to release: the file is closed when its reading ends.
void D1__v__PZ4midi(midi* self);
// Loads the file named by filename (UTF-8; null reads as the empty name). On failure logs "MIDI load
// failed" at WARN and keeps the arrays; otherwise the arrays are replaced by the file's note events.
void on_set_filename__v__PZ4midi(midi* self);
// Writing files is not supported: always false, nothing is written.
bool save_as__b__PZ4midiPZ6stringf(midi* self, string* name, float tempo);
}
