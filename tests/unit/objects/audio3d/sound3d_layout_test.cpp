// The 3D sound records agree with the layout the registry gives the declared members: compiled code
// and the host read the same bytes for every member.
#include <gtest/gtest.h>

#include "compiler/registry/types.h"
#include "helpers/record_layout_checks.h"
#include "objects/audio3d/audio_3d_object.h"
#include "objects/audio3d/audio_blocker_object.h"

namespace {

// Each row pairs a declared member's name and type text with its offset in the host record, and
// the last argument gives the size of the whole record. Both records are checked against one
// registry, so they are held to the same set of built-in declarations.
TEST(Sound3dLayout, SoundAndBlockerMatchTheirRecords) {
    Types types;
    types.register_builtins();
    // The layouts can be built only once the built-in classes are registered, and the offsets and
    // sizes compared below come from them.
    types.build_all_class_layouts(false);
    // The rows reach their members through the nested playback record, so an offset includes where
    // playback itself starts inside audio_3d. Swapping two members of one type, such as pan and
    // pitch, would leave the total size unchanged; the offsets are what reveal it.
    expect_declared_members(types, TYPE_AUDIO_3D,
                   {
                       {"MEDIA", "void*", RECORD_OFFSET(audio_3d, playback.MEDIA)},
                       {"state", "int32", RECORD_OFFSET(audio_3d, playback.state)},
                       {"filename", "string", RECORD_OFFSET(audio_3d, playback.filename)},
                       {"bpm", "real32", RECORD_OFFSET(audio_3d, playback.bpm)},
                       {"channels", "uint32", RECORD_OFFSET(audio_3d, playback.channels)},
                       {"frequency", "real32", RECORD_OFFSET(audio_3d, playback.frequency)},
                       {"looping", "bool", RECORD_OFFSET(audio_3d, playback.looping)},
                       {"pan", "real32", RECORD_OFFSET(audio_3d, playback.pan)},
                       {"pitch", "real32", RECORD_OFFSET(audio_3d, playback.pitch)},
                       {"tempo", "real32", RECORD_OFFSET(audio_3d, playback.tempo)},
                       {"volume", "real32", RECORD_OFFSET(audio_3d, playback.volume)},
                       {"priority", "real32", RECORD_OFFSET(audio_3d, playback.priority)},
                       {"delay", "uint32", RECORD_OFFSET(audio_3d, playback.delay)},
                       {"LAST_LOOPING", "bool", RECORD_OFFSET(audio_3d, playback.LAST_LOOPING)},
                       {"LAST_PAN", "real32", RECORD_OFFSET(audio_3d, playback.LAST_PAN)},
                       {"LAST_PITCH", "real32", RECORD_OFFSET(audio_3d, playback.LAST_PITCH)},
                       {"LAST_TEMPO", "real32", RECORD_OFFSET(audio_3d, playback.LAST_TEMPO)},
                       {"LAST_VOLUME", "real32", RECORD_OFFSET(audio_3d, playback.LAST_VOLUME)},
                       {"LAST_PRIORITY", "real32", RECORD_OFFSET(audio_3d, playback.LAST_PRIORITY)},
                   },
                   sizeof(audio_3d));
    // These members lie directly in the record. The size is compared as well, because a member
    // added at the end of one side would leave the listed offsets as they are.
    expect_declared_members(types, TYPE_AUDIO_BLOCKER_3D,
                   {
                       {"direct_occlusion", "real32", RECORD_OFFSET(audio_blocker_3d, direct_occlusion)},
                       {"reverb_occlusion", "real32", RECORD_OFFSET(audio_blocker_3d, reverb_occlusion)},
                       {"GEOMETRY", "void*", RECORD_OFFSET(audio_blocker_3d, GEOMETRY)},
                       {"MODEL", "void*", RECORD_OFFSET(audio_blocker_3d, MODEL)},
                   },
                   sizeof(audio_blocker_3d));
}

}  // namespace
