// The MIDI reader's record agrees with the layout the registry gives its declared members.
#include <gtest/gtest.h>

#include <cstddef>

#include "builtins/declaration_types.h"
#include "compiler/registry/types.h"
#include "objects/midi/midi_object.h"

namespace {

// Registers the built-in types, builds the class layouts and compares what the registry then knows
// about the midi record with the C++ struct. For each table row it checks offset, name and
// resolved type, and finally the total size.
TEST(MidiLayout, RecordMatchesTheDeclaredMembers) {
    Types types;
    types.register_builtins();
    types.build_all_class_layouts(false);
    const struct {
        const char* name;
        const char* type;
        size_t offset;
    } members[] = {
        {"filename", "string", offsetof(midi, filename)}, {"SMF", "void*", offsetof(midi, SMF)},
        {"times", "uint32[]", offsetof(midi, times)},     {"notes", "string[]", offsetof(midi, notes)},
        {"velocities", "int32[]", offsetof(midi, velocities)},
    };
    const TypeRecord* record = types.type_record(TYPE_MIDI);
    // The registry may hold more members than the table, but never fewer, or record->members[i]
    // below would run past the end.
    ASSERT_GE(record->members.size(), std::size(members));
    for (size_t i = 0; i < std::size(members); ++i) {
        // Field numbers start at 1 while the table starts at 0, so i = 0 asks for field 1,
        // filename.
        EXPECT_EQ(types.field_offset(TYPE_MIDI, static_cast<int32_t>(i + 1)), static_cast<int64_t>(members[i].offset))
            << members[i].name;
        EXPECT_EQ(record->members[i]->name, members[i].name);
        EXPECT_EQ(record->members[i]->type, resolve_type_notation(types, members[i].type)) << members[i].name;
    }
    EXPECT_EQ(types.size_of(TYPE_MIDI), static_cast<int64_t>(sizeof(midi)));
}

}  // namespace
