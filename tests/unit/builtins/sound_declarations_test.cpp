// The declaration of audio: the record compiled code lays out matches the host's record member by
// member, and every native is bound under the export name compiled programs call.
#include <gtest/gtest.h>

#include <cstddef>
#include <set>

#include "builtins/builtin_library.h"
#include "compiler/registry/types.h"
#include "host/startup/startup_exports.h"
#include "objects/audio/audio_effect_object.h"
#include "objects/audio/audio_object.h"

namespace {

// Compares the record layouts computed for the two sound classes with the layouts the C++ compiler
// gives the host structs, and looks up the export names of their natives. The fixture registers
// the builtins and computes the layouts before each test body runs. The layout tests then walk a
// table of names and offsetof values, matching row i with member i and with record field i + 1, so
// the order of the rows is part of what is tested. Checks inside the loops use EXPECT and print
// the name, so one run reports each mismatch instead of stopping at the first.
class SoundDeclarations : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration has to come first, because the layout step works on the classes it puts
        // into the registry.
        types.register_builtins();
        // The tests ask for sizes and field offsets straight away, so the layouts are computed
        // here and not in each test.
        types.build_all_class_layouts(false);
    }
    // GoogleTest constructs a new fixture for each test, so each one works on its own Types
    // object.
    Types types;
};

// The size check and the offset checks cover different mistakes: the size shows a difference after
// the last listed member, while the offsets show a member that moved although the total stayed the
// same.
TEST_F(SoundDeclarations, AudioRecordMatchesTheHostRecord) {
    EXPECT_EQ(types.size_of(TYPE_AUDIO), int64_t(sizeof(audio)));
    // Rows must stay in declaration order, since the row number serves as the member index. The
    // declaration lists as direct members what the host struct nests in playback; offsetof(audio,
    // playback.X) still measures from the start of audio, so the two can be compared directly.
    struct Field {
        const char* name;
        size_t offset;
    } fields[] = {
        {"MEDIA", offsetof(audio, playback.MEDIA)},
        {"state", offsetof(audio, playback.state)},
        {"filename", offsetof(audio, playback.filename)},
        {"bpm", offsetof(audio, playback.bpm)},
        {"channels", offsetof(audio, playback.channels)},
        {"frequency", offsetof(audio, playback.frequency)},
        {"looping", offsetof(audio, playback.looping)},
        {"pan", offsetof(audio, playback.pan)},
        {"pitch", offsetof(audio, playback.pitch)},
        {"tempo", offsetof(audio, playback.tempo)},
        {"volume", offsetof(audio, playback.volume)},
        {"priority", offsetof(audio, playback.priority)},
        {"delay", offsetof(audio, playback.delay)},
        {"LAST_LOOPING", offsetof(audio, playback.LAST_LOOPING)},
        {"LAST_PAN", offsetof(audio, playback.LAST_PAN)},
        {"LAST_PITCH", offsetof(audio, playback.LAST_PITCH)},
        {"LAST_TEMPO", offsetof(audio, playback.LAST_TEMPO)},
        {"LAST_VOLUME", offsetof(audio, playback.LAST_VOLUME)},
        {"LAST_PRIORITY", offsetof(audio, playback.LAST_PRIORITY)},
        {"async", offsetof(audio, async)},
    };
    const TypeRecord* record = types.type_record(TYPE_AUDIO);
    // ASSERT leaves the test here on a null record; the loop below dereferences it.
    ASSERT_NE(record, nullptr);
    // Two examples of the shift by one: MEDIA is row 0 and is checked as field 1 and members[0];
    // async is row 19 and is checked as field 20 and members[19].
    for (size_t i = 0; i < std::size(fields); ++i) {
        // Field 0 of a class's record is its header; the members follow it.
        EXPECT_EQ(types.field_offset(TYPE_AUDIO, int32_t(i + 1)), int64_t(fields[i].offset)) << fields[i].name;
        // Swapping two neighbouring members of the same size would leave the offsets unchanged,
        // and only the name comparison would show it.
        EXPECT_EQ(record->members[i]->name, fields[i].name);
    }
}

// An export name carries the codes of the result and the parameters, with a class name preceded by
// its length, as in PZ5audio. Changing a native's signature therefore changes its name, and the
// old spelling listed here is no longer found.
TEST_F(SoundDeclarations, EveryAudioNativeIsBound) {
    std::set<std::string> bound;
    // The names are collected into a set once, so each expected name below is a single lookup.
    // Only presence is tested: further bound names do not fail the test.
    for (const std::string& name : builtin_export_names(types)) bound.insert(name);
    for (const char* name : {"C1__v__PZ5audio", "D1__v__PZ5audio", "on_set_filename__v__PZ5audio",
                             "on_set_looping__v__PZ5audio", "on_set_pan__v__PZ5audio", "on_set_pitch__v__PZ5audio",
                             "on_set_tempo__v__PZ5audio", "on_set_volume__v__PZ5audio", "on_set_priority__v__PZ5audio",
                             "length__j__PZ5audio", "play__v__PZ5audio", "rewind__v__PZ5audio", "stop__v__PZ5audio",
                             "tell__j__PZ5audio", "seek__v__PZ5audioj", "track_first__v__PZ5audio",
                             "track_last__v__PZ5audio", "track_next__v__PZ5audio", "track_previous__v__PZ5audio",
                             "get_tag__PZ6string__PZ5audioPZ6string", "track_count__i__PZ5audio",
                             "current_track__i__PZ5audio", "goto_track__v__PZ5audioi", "spectrum__PA_f__PZ5audioii"})
        EXPECT_TRUE(bound.count(name)) << name;
}

// audio_effect follows audio's record with its own members; its effect parameters have no setters
// and its constants run from preset_off (0) to preset_psychotic (27).
TEST_F(SoundDeclarations, AudioEffectRecordFollowsTheAudioRecord) {
    // The host struct contains the audio part as well, so this size covers both that part and the
    // effect's own members.
    EXPECT_EQ(types.size_of(TYPE_AUDIO_EFFECT), int64_t(sizeof(audio_effect)));
    // These offsets count from the start of audio_effect, so they already include the audio part
    // that lies in front of the effect's own members.
    struct Field {
        const char* name;
        size_t offset;
    } fields[] = {
        {"ORIG_UPDATE_CALLBACK", offsetof(audio_effect, ORIG_UPDATE_CALLBACK)},
        {"chorus_enabled", offsetof(audio_effect, chorus_enabled)},
        {"chorus_drymix", offsetof(audio_effect, chorus_drymix)},
        {"chorus_wetmix1", offsetof(audio_effect, chorus_wetmix1)},
        {"chorus_wetmix2", offsetof(audio_effect, chorus_wetmix2)},
        {"chorus_wetmix3", offsetof(audio_effect, chorus_wetmix3)},
        {"chorus_delay", offsetof(audio_effect, chorus_delay)},
        {"chorus_rate", offsetof(audio_effect, chorus_rate)},
        {"chorus_depth", offsetof(audio_effect, chorus_depth)},
        {"chorus_feedback", offsetof(audio_effect, chorus_feedback)},
        {"distortion_enabled", offsetof(audio_effect, distortion_enabled)},
        {"distortion_level", offsetof(audio_effect, distortion_level)},
        {"echo_enabled", offsetof(audio_effect, echo_enabled)},
        {"echo_delay", offsetof(audio_effect, echo_delay)},
        {"echo_decayratio", offsetof(audio_effect, echo_decayratio)},
        {"echo_drymix", offsetof(audio_effect, echo_drymix)},
        {"echo_wetmix", offsetof(audio_effect, echo_wetmix)},
        {"flange_enabled", offsetof(audio_effect, flange_enabled)},
        {"flange_drymix", offsetof(audio_effect, flange_drymix)},
        {"flange_wetmix", offsetof(audio_effect, flange_wetmix)},
        {"flange_depth", offsetof(audio_effect, flange_depth)},
        {"flange_rate", offsetof(audio_effect, flange_rate)},
        {"highpass_enabled", offsetof(audio_effect, highpass_enabled)},
        {"highpass_cutoff", offsetof(audio_effect, highpass_cutoff)},
        {"highpass_resonance", offsetof(audio_effect, highpass_resonance)},
        {"lowpass_enabled", offsetof(audio_effect, lowpass_enabled)},
        {"lowpass_cutoff", offsetof(audio_effect, lowpass_cutoff)},
        {"lowpass_resonance", offsetof(audio_effect, lowpass_resonance)},
        {"reverb_enabled", offsetof(audio_effect, reverb_enabled)},
        {"reverb_roomsize", offsetof(audio_effect, reverb_roomsize)},
        {"reverb_damp", offsetof(audio_effect, reverb_damp)},
        {"reverb_wetmix", offsetof(audio_effect, reverb_wetmix)},
        {"reverb_drymix", offsetof(audio_effect, reverb_drymix)},
        {"reverb_width", offsetof(audio_effect, reverb_width)},
        {"sfxreverb_preset", offsetof(audio_effect, sfxreverb_preset)},
        {"sfxreverb_drylevel", offsetof(audio_effect, sfxreverb_drylevel)},
        {"sfxreverb_room", offsetof(audio_effect, sfxreverb_room)},
        {"sfxreverb_roomhf", offsetof(audio_effect, sfxreverb_roomhf)},
        {"sfxreverb_roomrollofffactor", offsetof(audio_effect, sfxreverb_roomrollofffactor)},
        {"sfxreverb_decaytime", offsetof(audio_effect, sfxreverb_decaytime)},
        {"sfxreverb_decayhfratio", offsetof(audio_effect, sfxreverb_decayhfratio)},
        {"sfxreverb_reflectionslevel", offsetof(audio_effect, sfxreverb_reflectionslevel)},
        {"sfxreverb_reflectionsdelay", offsetof(audio_effect, sfxreverb_reflectionsdelay)},
        {"sfxreverb_reverblevel", offsetof(audio_effect, sfxreverb_reverblevel)},
        {"sfxreverb_reverbdelay", offsetof(audio_effect, sfxreverb_reverbdelay)},
        {"sfxreverb_diffusion", offsetof(audio_effect, sfxreverb_diffusion)},
        {"sfxreverb_density", offsetof(audio_effect, sfxreverb_density)},
        {"sfxreverb_hfreference", offsetof(audio_effect, sfxreverb_hfreference)},
        {"sfxreverb_roomlf", offsetof(audio_effect, sfxreverb_roomlf)},
        {"sfxreverb_lfreference", offsetof(audio_effect, sfxreverb_lfreference)},
        {"CHORUS_DSP", offsetof(audio_effect, CHORUS_DSP)},
        {"DISTORTION_DSP", offsetof(audio_effect, DISTORTION_DSP)},
        {"ECHO_DSP", offsetof(audio_effect, ECHO_DSP)},
        {"FLANGE_DSP", offsetof(audio_effect, FLANGE_DSP)},
        {"HIGHPASS_DSP", offsetof(audio_effect, HIGHPASS_DSP)},
        {"LOWPASS_DSP", offsetof(audio_effect, LOWPASS_DSP)},
        {"REVERB_DSP", offsetof(audio_effect, REVERB_DSP)},
        {"SFXREVERB_DSP", offsetof(audio_effect, SFXREVERB_DSP)},
    };
    const TypeRecord* record = types.type_record(TYPE_AUDIO_EFFECT);
    ASSERT_NE(record, nullptr);
    // This proves the table complete and also guards members[i] in the loop. A member added to the
    // declaration without a row here stops the test at this line, before shifted rows could
    // produce a long list of misleading mismatches.
    ASSERT_EQ(record->members.size(), std::size(fields));
    // The inherited audio part takes up field 0, so ORIG_UPDATE_CALLBACK, row 0, is field 1. The
    // members list holds just the class's own members and starts at index 0.
    for (size_t i = 0; i < std::size(fields); ++i) {
        EXPECT_EQ(types.field_offset(TYPE_AUDIO_EFFECT, int32_t(i + 1)), int64_t(fields[i].offset)) << fields[i].name;
        EXPECT_EQ(record->members[i]->name, fields[i].name);
    }
    std::set<std::string> bound;
    for (const std::string& name : builtin_export_names(types)) bound.insert(name);
    EXPECT_TRUE(bound.count("C1__v__PZ12audio_effect"));
    EXPECT_TRUE(bound.count("D1__v__PZ12audio_effect"));
    // An absent setter is part of the contract: assigning an effect parameter has no native of
    // this name to call.
    EXPECT_FALSE(bound.count("on_set_chorus_enabled__v__PZ12audio_effect"));
}

}  // namespace
