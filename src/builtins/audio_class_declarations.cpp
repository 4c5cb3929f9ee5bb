// Entry tables of the sound classes.
#include "builtins/audio_class_declarations.h"

#include "builtins/entry_builders.h"
#include "objects/audio/audio_effect_object.h"
#include "objects/audio/audio_object.h"

// Turns a native's name into the untyped address an entry stores. The native's signature is lost
// on the way, so the type strings beside it in an entry must be kept in step with the function by
// hand.
#define N(function) native_address(function)

namespace {

// The environmental reverb presets, numbered from 0 in this order.
const char* const kReverbPresets[] = {
    "preset_off",        "preset_user",       "preset_generic",          "preset_paddedcell",
    "preset_room",       "preset_bathroom",   "preset_livingroom",       "preset_stoneroom",
    "preset_auditorium", "preset_concerthall", "preset_cave",            "preset_arena",
    "preset_hangar",     "preset_carpettedhallway", "preset_hallway",    "preset_stonecorridor",
    "preset_alley",      "preset_forest",     "preset_city",             "preset_mountains",
    "preset_quarry",     "preset_plain",      "preset_parkinglot",       "preset_sewerpipe",
    "preset_underwater", "preset_drugged",    "preset_dizzy",            "preset_psychotic",
};

// Built once, on the first call, by a lambda, because the list is put together from two parts: the
// shared playback block and the members of this class. Later calls return the same object.
const std::vector<BuiltinEntry>& audio_entries() {
    static const std::vector<BuiltinEntry> entries = [] {
        // The order must be that of the PlaybackSetters fields: filename, looping, pan, pitch,
        // tempo, volume, priority. The compiler cannot tell one void* from another, so a wrong
        // order shows up only when a script sets the member.
        std::vector<BuiltinEntry> list = playback_member_entries({
            N(on_set_filename__v__PZ5audio), N(on_set_looping__v__PZ5audio), N(on_set_pan__v__PZ5audio),
            N(on_set_pitch__v__PZ5audio), N(on_set_tempo__v__PZ5audio), N(on_set_volume__v__PZ5audio),
            N(on_set_priority__v__PZ5audio)});
        // The playback block supplies 19 properties, 0 to 18, so async is number 19. A property
        // put ahead of it would move it in the record. The methods follow with their return type
        // first and their argument types second: seek returns void and takes one uint32.
        list.insert(list.end(), {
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
            entry_method("device_error", "string", "", N(device_error__PZ6string__PZ5audio)),
            entry_method("track_count", "int32", "", N(track_count__i__PZ5audio)),
            entry_method("current_track", "int32", "", N(current_track__i__PZ5audio)),
            entry_method("goto_track", "void", "int32", N(goto_track__v__PZ5audioi)),
            entry_method("spectrum", "real32[]", "int32 int32", N(spectrum__PA_f__PZ5audioii)),
            entry_int_constant("playing", kAudioPlaying),
            entry_int_constant("stopped", kAudioStopped),
            entry_constructor(N(C1__v__PZ5audio)),
            entry_destructor(N(D1__v__PZ5audio)),
        });
        return list;
    }();
    return entries;
}

// The effect parameters have no setters: they are stored only.
const std::vector<BuiltinEntry>& audio_effect_entries() {
    // The list is laid out in this order: the callback pointer, the effect parameters, the effect
    // handles, the constants, then the constructor and destructor. Properties added in the middle
    // move the ones behind them in the record.
    static const std::vector<BuiltinEntry> entries = [] {
        std::vector<BuiltinEntry> list = {entry_property("ORIG_UPDATE_CALLBACK", "void*")};
        const char* const reals = "real32";
        const char* const members[][2] = {
            {"chorus_enabled", "bool"},      {"chorus_drymix", reals},        {"chorus_wetmix1", reals},
            {"chorus_wetmix2", reals},       {"chorus_wetmix3", reals},       {"chorus_delay", reals},
            {"chorus_rate", reals},          {"chorus_depth", reals},         {"chorus_feedback", reals},
            {"distortion_enabled", "bool"},  {"distortion_level", reals},     {"echo_enabled", "bool"},
            {"echo_delay", reals},           {"echo_decayratio", reals},      {"echo_drymix", reals},
            {"echo_wetmix", reals},          {"flange_enabled", "bool"},      {"flange_drymix", reals},
            {"flange_wetmix", reals},        {"flange_depth", reals},         {"flange_rate", reals},
            {"highpass_enabled", "bool"},    {"highpass_cutoff", reals},      {"highpass_resonance", reals},
            {"lowpass_enabled", "bool"},     {"lowpass_cutoff", reals},       {"lowpass_resonance", reals},
            {"reverb_enabled", "bool"},      {"reverb_roomsize", reals},      {"reverb_damp", reals},
            {"reverb_wetmix", reals},        {"reverb_drymix", reals},        {"reverb_width", reals},
            {"sfxreverb_preset", "int32"},   {"sfxreverb_drylevel", reals},   {"sfxreverb_room", reals},
            {"sfxreverb_roomhf", reals},     {"sfxreverb_roomrollofffactor", reals},
            {"sfxreverb_decaytime", reals},  {"sfxreverb_decayhfratio", reals},
            {"sfxreverb_reflectionslevel", reals}, {"sfxreverb_reflectionsdelay", reals},
            {"sfxreverb_reverblevel", reals}, {"sfxreverb_reverbdelay", reals},
            {"sfxreverb_diffusion", reals},  {"sfxreverb_density", reals},    {"sfxreverb_hfreference", reals},
            {"sfxreverb_roomlf", reals},     {"sfxreverb_lfreference", reals},
        };
        // Entries are appended in reading order of the table, left to right and then down, so
        // rearranging its rows for looks would change the record layout. Each pair is a name and a
        // type, with no setter.
        for (const auto& member : members) list.push_back(entry_property(member[0], member[1]));
        // One pointer per effect, in the same order as the parameter groups above, from chorus to
        // sfxreverb. They stand behind all the parameters, so a new parameter shifts every handle.
        for (const char* handle : {"CHORUS_DSP", "DISTORTION_DSP", "ECHO_DSP", "FLANGE_DSP", "HIGHPASS_DSP",
                                   "LOWPASS_DSP", "REVERB_DSP", "SFXREVERB_DSP"})
            list.push_back(entry_property(handle, "void*"));
        // The same two values as in the audio table, so a state compares alike in both classes.
        list.push_back(entry_int_constant("playing", kAudioPlaying));
        list.push_back(entry_int_constant("stopped", kAudioStopped));
        // The position in kReverbPresets is the constant's value: preset_off is 0, preset_generic
        // 2, preset_cave 10 and preset_psychotic 27. A name inserted in the middle would renumber
        // those after it.
        for (size_t i = 0; i < std::size(kReverbPresets); ++i)
            list.push_back(entry_int_constant(kReverbPresets[i], static_cast<int64_t>(i)));
        list.push_back(entry_constructor(N(C1__v__PZ12audio_effect)));
        list.push_back(entry_destructor(N(D1__v__PZ12audio_effect)));
        return list;
    }();
    return entries;
}

}  // namespace

// Returns a fresh list on each call, which the caller then extends with its own entries. Both
// audio and audio_3d start with it, so a change here moves the members of both classes, and both
// host records have to follow. Seven members take a setter from the caller: filename, looping,
// pan, pitch, tempo, volume and priority. The others are declared without one. Counting from 0,
// pan is number 7 and LAST_PAN number 14 in either class.
std::vector<BuiltinEntry> playback_member_entries(const PlaybackSetters& setters) {
    return {
        entry_property("MEDIA", "void*"),
        entry_property("state", "int32"),
        entry_property("filename", "string", setters.filename),
        entry_property("bpm", "real32"),
        entry_property("channels", "uint32"),
        entry_property("frequency", "real32"),
        entry_property("looping", "bool", setters.looping),
        entry_property("pan", "real32", setters.pan),
        entry_property("pitch", "real32", setters.pitch),
        entry_property("tempo", "real32", setters.tempo),
        entry_property("volume", "real32", setters.volume),
        entry_property("priority", "real32", setters.priority),
        entry_property("delay", "uint32"),
        entry_property("LAST_LOOPING", "bool"),
        entry_property("LAST_PAN", "real32"),
        entry_property("LAST_PITCH", "real32"),
        entry_property("LAST_TEMPO", "real32"),
        entry_property("LAST_VOLUME", "real32"),
        entry_property("LAST_PRIORITY", "real32"),
    };
}

// Each row ties the script name to its type id and to the function that gives its table. The
// function is stored, not called, so building this vector builds no entry list.
std::vector<ClassDeclaration> audio_class_declarations() {
    return {
        {"audio", TYPE_AUDIO, audio_entries},
        {"audio_effect", TYPE_AUDIO_EFFECT, audio_effect_entries},
    };
}
