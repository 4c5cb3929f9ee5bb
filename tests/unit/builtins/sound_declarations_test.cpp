// The declaration of audio: the record compiled code lays out matches the host's record member by
// member, and every native is bound under the export name compiled programs call.
#include <gtest/gtest.h>

#include <cstddef>
#include <set>

#include "builtins/builtin_library.h"
#include "compiler/registry/types.h"
#include "host/startup/startup_exports.h"
#include "objects/audio/audio_object.h"

namespace {

class SoundDeclarations : public ::testing::Test {
protected:
    void SetUp() override {
        types.register_builtins();
        types.build_all_class_layouts(false);
    }
    Types types;
};

TEST_F(SoundDeclarations, AudioRecordMatchesTheHostRecord) {
    EXPECT_EQ(types.size_of(TYPE_AUDIO), int64_t(sizeof(audio)));
    struct Field {
        const char* name;
        size_t offset;
    } fields[] = {
        {"MEDIA", offsetof(audio, MEDIA)},
        {"state", offsetof(audio, state)},
        {"filename", offsetof(audio, filename)},
        {"bpm", offsetof(audio, bpm)},
        {"channels", offsetof(audio, channels)},
        {"frequency", offsetof(audio, frequency)},
        {"looping", offsetof(audio, looping)},
        {"pan", offsetof(audio, pan)},
        {"pitch", offsetof(audio, pitch)},
        {"tempo", offsetof(audio, tempo)},
        {"volume", offsetof(audio, volume)},
        {"priority", offsetof(audio, priority)},
        {"delay", offsetof(audio, delay)},
        {"LAST_LOOPING", offsetof(audio, LAST_LOOPING)},
        {"LAST_PAN", offsetof(audio, LAST_PAN)},
        {"LAST_PITCH", offsetof(audio, LAST_PITCH)},
        {"LAST_TEMPO", offsetof(audio, LAST_TEMPO)},
        {"LAST_VOLUME", offsetof(audio, LAST_VOLUME)},
        {"LAST_PRIORITY", offsetof(audio, LAST_PRIORITY)},
        {"async", offsetof(audio, async)},
    };
    const TypeRecord* record = types.type_record(TYPE_AUDIO);
    ASSERT_NE(record, nullptr);
    for (size_t i = 0; i < std::size(fields); ++i) {
        // Field 0 of a class's record is its header; the members follow it.
        EXPECT_EQ(types.field_offset(TYPE_AUDIO, int32_t(i + 1)), int64_t(fields[i].offset)) << fields[i].name;
        EXPECT_EQ(record->members[i]->name, fields[i].name);
    }
}

TEST_F(SoundDeclarations, EveryAudioNativeIsBound) {
    std::set<std::string> bound;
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

}  // namespace
