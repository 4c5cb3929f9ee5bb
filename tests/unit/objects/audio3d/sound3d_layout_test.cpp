// The 3D sound records agree with the layout the registry gives the declared members: compiled code
// and the host read the same bytes for every member.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "builtins/declaration_types.h"
#include "compiler/registry/types.h"
#include "objects/audio3d/audio_3d_object.h"
#include "objects/audio3d/audio_blocker_object.h"

namespace {

struct Member {
    const char* name;
    const char* type;  // notation
    int64_t offset;    // of the C++ struct
};

// Own members start at field 1 (field 0 is the base record); names and types as declared.
void expect_members(Types& types, int32_t class_id, const std::vector<Member>& members, size_t size) {
    const TypeRecord* record = types.type_record(class_id);
    ASSERT_GE(record->members.size(), members.size()) << class_id;
    for (size_t i = 0; i < members.size(); ++i) {
        EXPECT_EQ(types.field_offset(class_id, static_cast<int32_t>(i + 1)), members[i].offset) << members[i].name;
        EXPECT_EQ(record->members[i]->name, members[i].name);
        EXPECT_EQ(record->members[i]->type, resolve_type_notation(types, members[i].type)) << members[i].name;
    }
    EXPECT_EQ(types.size_of(class_id), static_cast<int64_t>(size)) << class_id;
}

#define AT(record, member) static_cast<int64_t>(offsetof(record, member))

TEST(Sound3dLayout, SoundAndBlockerMatchTheirRecords) {
    Types types;
    types.register_builtins();
    types.build_all_class_layouts(false);
    expect_members(types, TYPE_AUDIO_3D,
                   {
                       {"MEDIA", "void*", AT(audio_3d, playback.MEDIA)},
                       {"state", "int32", AT(audio_3d, playback.state)},
                       {"filename", "string", AT(audio_3d, playback.filename)},
                       {"bpm", "real32", AT(audio_3d, playback.bpm)},
                       {"channels", "uint32", AT(audio_3d, playback.channels)},
                       {"frequency", "real32", AT(audio_3d, playback.frequency)},
                       {"looping", "bool", AT(audio_3d, playback.looping)},
                       {"pan", "real32", AT(audio_3d, playback.pan)},
                       {"pitch", "real32", AT(audio_3d, playback.pitch)},
                       {"tempo", "real32", AT(audio_3d, playback.tempo)},
                       {"volume", "real32", AT(audio_3d, playback.volume)},
                       {"priority", "real32", AT(audio_3d, playback.priority)},
                       {"delay", "uint32", AT(audio_3d, playback.delay)},
                       {"LAST_LOOPING", "bool", AT(audio_3d, playback.LAST_LOOPING)},
                       {"LAST_PAN", "real32", AT(audio_3d, playback.LAST_PAN)},
                       {"LAST_PITCH", "real32", AT(audio_3d, playback.LAST_PITCH)},
                       {"LAST_TEMPO", "real32", AT(audio_3d, playback.LAST_TEMPO)},
                       {"LAST_VOLUME", "real32", AT(audio_3d, playback.LAST_VOLUME)},
                       {"LAST_PRIORITY", "real32", AT(audio_3d, playback.LAST_PRIORITY)},
                   },
                   sizeof(audio_3d));
    expect_members(types, TYPE_AUDIO_BLOCKER_3D,
                   {
                       {"direct_occlusion", "real32", AT(audio_blocker_3d, direct_occlusion)},
                       {"reverb_occlusion", "real32", AT(audio_blocker_3d, reverb_occlusion)},
                       {"GEOMETRY", "void*", AT(audio_blocker_3d, GEOMETRY)},
                       {"MODEL", "void*", AT(audio_blocker_3d, MODEL)},
                   },
                   sizeof(audio_blocker_3d));
}

}  // namespace
