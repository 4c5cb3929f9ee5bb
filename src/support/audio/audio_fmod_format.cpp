// The FMOD back end's reading of what an open found: the format, a playlist's redirection, the open
// state, and the tags with their text encodings; and the kit's error texts in the log.
#include <algorithm>
#include <cstring>
#include <string>

#include "support/audio/audio_fmod.h"
#include "support/core/error_log.h"
#include "support/values/string_utils.h"
#include "support/core/text_codecs.h"

using namespace audiokit;

namespace {

// A tag's value as text, or false for the kinds that carry none (binary, float, CD contents).
bool tag_value(const Tag& tag, std::u16string* value) {
    const char* bytes = static_cast<const char*>(tag.data);
    switch (tag.datatype) {
        case TagDataType::Int: {
            int32_t number = 0;
            memcpy(&number, bytes, std::min<size_t>(tag.datalen, sizeof number));
            *value = utf8_string_to_wide(std::to_string(number));
            return true;
        }
        case TagDataType::String: *value = ansi_to_wide(bytes, tag.datalen); return true;
        case TagDataType::StringUtf16:
            *value = utf16_with_bom_to_wide(reinterpret_cast<const char16_t*>(bytes), tag.datalen / 2);
            return true;
        case TagDataType::StringUtf16Be:
            *value = utf16_swapped_to_wide(reinterpret_cast<const char16_t*>(bytes), tag.datalen / 2);
            return true;
        case TagDataType::StringUtf8: *value = utf8_to_wide(bytes, tag.datalen); return true;
        default: return false;  // binary, float, and the contents of audio CDs (not supported)
    }
}

}  // namespace

const char* fmod_error_text(int code) { return result_text(code); }

void audio_fmod_log_failure(int level, const char* call_name, int code) {
    log_printf(level, "%s failed.  %s (res=%d).", call_name, fmod_error_text(code), code);
}

bool AudioFmod::is_ready() {
    if (!sound) return false;
    OpenState state_now = OpenState::Loading;
    sound->get_open_state(&state_now, nullptr, nullptr);
    return state_now == OpenState::Ready;
}

bool AudioFmod::is_error() {
    if (!sound) return false;
    OpenState state_now = OpenState::Loading;
    sound->get_open_state(&state_now, nullptr, nullptr);
    return state_now == OpenState::Error;
}

int32_t AudioFmod::read_format() {
    if (!sound) return -1;
    SoundType type = SoundType::Unknown;
    int sound_channels = 0;
    Result result = sound->get_format(&type, nullptr, &sound_channels, nullptr);
    if (result != OK) {
        audio_fmod_log_failure(LOG_WARN, "FMOD_Sound_GetFormat", result);
        return -1;
    }
    if (type == SoundType::Playlist) {
        // The list itself is not played: the per-frame step opens its first entry instead.
        Tag tag;
        result = sound->get_tag("FILE", 0, &tag);
        if (result != OK) {
            audio_fmod_log_failure(LOG_WARN, "FMOD_Sound_GetTag", result);
            return -1;
        }
        redirect_name = utf8_to_wide(static_cast<const char*>(tag.data), tag.datalen);
        redirect = true;
        return -1;
    }
    if (!is_ready()) return -1;
    result = sound->set_mode(MODE_LOOP_NORMAL);
    if (result != OK) audio_fmod_log_failure(LOG_WARN, "FMOD_Sound_SetMode", result);
    result = sound->set_loop_count(looping ? -1 : 0);
    if (result != OK) {
        audio_fmod_log_failure(LOG_WARN, "FMOD_Sound_SetLoopCount", result);
        return -1;
    }
    result = sound->get_defaults(&frequency, nullptr, nullptr, nullptr);
    if (result != OK) {
        audio_fmod_log_failure(LOG_WARN, "FMOD_Sound_GetDefaults", result);
        return -1;
    }
    channels = sound_channels;
    int sub_sounds = 0;
    result = sound->get_num_sub_sounds(&sub_sounds);
    if (result != OK) {
        audio_fmod_log_failure(LOG_WARN, "FMOD_Sound_GetNumSubSounds", result);
        return -1;
    }
    track_count = sub_sounds;
    read_tags();
    return 0;
}

int32_t audio_read_kit_tags(Sound* sound, AudioCommon* backend) {
    if (!sound) return -1;
    Tag tag;
    while (sound->get_tag(nullptr, -1, &tag) == OK) {
        std::u16string value;
        if (tag.name && tag_value(tag, &value)) backend->set_tag(utf8_cstr_to_wide(tag.name), value);
    }
    return 0;
}

int32_t AudioFmod::read_tags() { return audio_read_kit_tags(sound, this); }
