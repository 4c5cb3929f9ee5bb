// Entry tables of the 3D sound classes.
#include "builtins/audio3d_class_declarations.h"

#include "builtins/audio_class_declarations.h"
#include "builtins/entry_builders.h"
#include "objects/audio3d/audio_3d_object.h"
#include "objects/audio3d/audio_blocker_object.h"

#define N(function) native_address(function)

namespace {

// The list is built on the first call and the same object is returned afterwards, so the reference
// stays valid for the life of the program.
const std::vector<BuiltinEntry>& audio_3d_entries() {
    static const std::vector<BuiltinEntry> entries = [] {
        // The setters are matched by position: filename, looping, pan, pitch, tempo, volume,
        // priority. All are plain void*, so two swapped names would still compile and bind the
        // wrong setter.
        std::vector<BuiltinEntry> list = playback_member_entries({
            N(on_set_filename__v__PZ8audio_3d), N(on_set_looping__v__PZ8audio_3d), N(on_set_pan__v__PZ8audio_3d),
            N(on_set_pitch__v__PZ8audio_3d), N(on_set_tempo__v__PZ8audio_3d), N(on_set_volume__v__PZ8audio_3d),
            N(on_set_priority__v__PZ8audio_3d)});
        // Appended behind the shared playback block, so the block's members keep the positions
        // they have in the audio class.
        list.insert(list.end(), {
            entry_method("length", "uint32", "", N(length__j__PZ8audio_3d)),
            entry_method("play", "void", "", N(play__v__PZ8audio_3d)),
            entry_method("rewind", "void", "", N(rewind__v__PZ8audio_3d)),
            entry_method("stop", "void", "", N(stop__v__PZ8audio_3d)),
            entry_method("tell", "uint32", "", N(tell__j__PZ8audio_3d)),
            entry_method("seek", "void", "uint32", N(seek__v__PZ8audio_3dj)),
            entry_method("spectrum", "real32[]", "int32 int32", N(spectrum__PA_f__PZ8audio_3dii)),
            entry_int_constant("playing", kAudioPlaying),
            entry_int_constant("stopped", kAudioStopped),
            entry_constructor(N(C1__v__PZ8audio_3d)),
            entry_destructor(N(D1__v__PZ8audio_3d)),
        });
        return list;
    }();
    return entries;
}

// None of these properties names a setter, so the table binds no native to a change of the
// occlusion values.
const std::vector<BuiltinEntry>& audio_blocker_3d_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("direct_occlusion", "real32"),
        entry_property("reverb_occlusion", "real32"),
        entry_property("GEOMETRY", "void*"),
        entry_property("MODEL", "void*"),
        entry_constructor(N(C1__v__PZ16audio_blocker_3d)),
        entry_destructor(N(D1__v__PZ16audio_blocker_3d)),
    };
    return entries;
}

}  // namespace

// The table functions are passed as pointers and not called here; a list is built only when its
// function is first called.
std::vector<ClassDeclaration> audio3d_class_declarations() {
    return {
        {"audio_3d", TYPE_AUDIO_3D, audio_3d_entries},
        {"audio_blocker_3d", TYPE_AUDIO_BLOCKER_3D, audio_blocker_3d_entries},
    };
}
