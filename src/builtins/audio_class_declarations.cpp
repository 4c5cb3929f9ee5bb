// Entry tables of the sound classes.
#include "builtins/audio_class_declarations.h"

#include "builtins/entry_builders.h"
#include "objects/audio/audio_object.h"

#define N(function) native_address(function)

namespace {

// The hidden MEDIA is the back end; the LAST_ members are the values last passed to it.
const std::vector<BuiltinEntry>& audio_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("MEDIA", "void*"),
        entry_property("state", "int32"),
        entry_property("filename", "string", N(on_set_filename__v__PZ5audio)),
        entry_property("bpm", "real32"),
        entry_property("channels", "uint32"),
        entry_property("frequency", "real32"),
        entry_property("looping", "bool", N(on_set_looping__v__PZ5audio)),
        entry_property("pan", "real32", N(on_set_pan__v__PZ5audio)),
        entry_property("pitch", "real32", N(on_set_pitch__v__PZ5audio)),
        entry_property("tempo", "real32", N(on_set_tempo__v__PZ5audio)),
        entry_property("volume", "real32", N(on_set_volume__v__PZ5audio)),
        entry_property("priority", "real32", N(on_set_priority__v__PZ5audio)),
        entry_property("delay", "uint32"),
        entry_property("LAST_LOOPING", "bool"),
        entry_property("LAST_PAN", "real32"),
        entry_property("LAST_PITCH", "real32"),
        entry_property("LAST_TEMPO", "real32"),
        entry_property("LAST_VOLUME", "real32"),
        entry_property("LAST_PRIORITY", "real32"),
        entry_property("async", "bool"),
        entry_method("length", "uint32", "", N(length__j__PZ5audio)),
        entry_method("play", "void", "", N(play__v__PZ5audio)),
        entry_method("rewind", "void", "", N(rewind__v__PZ5audio)),
        entry_method("stop", "void", "", N(stop__v__PZ5audio)),
        entry_method("tell", "uint32", "", N(tell__j__PZ5audio)),
        entry_method("seek", "void", "uint32", N(seek__v__PZ5audioj)),
        entry_method("track_first", "void", "", N(track_first__v__PZ5audio)),
        entry_method("track_last", "void", "", N(track_last__v__PZ5audio)),
        entry_method("track_next", "void", "", N(track_next__v__PZ5audio)),
        entry_method("track_previous", "void", "", N(track_previous__v__PZ5audio)),
        entry_method("get_tag", "string", "string", N(get_tag__PZ6string__PZ5audioPZ6string)),
        entry_method("track_count", "int32", "", N(track_count__i__PZ5audio)),
        entry_method("current_track", "int32", "", N(current_track__i__PZ5audio)),
        entry_method("goto_track", "void", "int32", N(goto_track__v__PZ5audioi)),
        entry_method("spectrum", "real32[]", "int32 int32", N(spectrum__PA_f__PZ5audioii)),
        entry_int_constant("playing", kAudioPlaying),
        entry_int_constant("stopped", kAudioStopped),
        entry_constructor(N(C1__v__PZ5audio)),
        entry_destructor(N(D1__v__PZ5audio)),
    };
    return entries;
}

}  // namespace

std::vector<ClassDeclaration> audio_class_declarations() {
    return {
        {"audio", TYPE_AUDIO, audio_entries},
    };
}
