// Entry table of the MIDI reader class.
#include "builtins/midi_class_declarations.h"

#include "builtins/entry_builders.h"
#include "objects/midi/midi_object.h"

#define N(function) native_address(function)

namespace {

const std::vector<BuiltinEntry>& midi_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("filename", "string", N(on_set_filename__v__PZ4midi)),
        entry_property("SMF", "void*"),
        entry_property("times", "uint32[]"),
        entry_property("notes", "string[]"),
        entry_property("velocities", "int32[]"),
        entry_method("save_as", "bool", "string real32", N(save_as__b__PZ4midiPZ6stringf)),
        entry_constructor(N(C1__v__PZ4midi)),
        entry_destructor(N(D1__v__PZ4midi)),
    };
    return entries;
}

}  // namespace

std::vector<ClassDeclaration> midi_class_declarations() {
    return {
        {"midi", TYPE_MIDI, midi_entries},
    };
}
