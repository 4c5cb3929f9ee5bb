/*
 * Keeps the state that back ends share and picks a back end for a source name. The base operations
 * only record requests in fields and tags; they produce no sound, so a derived back end has to
 * pass the values on to its kit. Operations that need an open source return -1 here. The name's
 * extension alone decides between QuickTime and FMOD, and log lines about the source use a
 * shortened name.
 */
#include "support/audio/audio_backend.h"

#include <algorithm>

#include "support/text/path_text.h"
#include "support/audio/audio_fmod.h"
#include "support/audio/audio_host_hooks.h"
#include "support/core/error_log.h"

AudioCommon::~AudioCommon() = default;

int32_t AudioCommon::rewind() {
    stop();
    reset_position();
    // Set again because an override of reset_position may leave state alone, as AudioFmod's does.
    state = 3;
    return 0;
}

int32_t AudioCommon::update() { return -1; }

int32_t AudioCommon::play() {
    // State 4 has to survive this call: AudioFmod::update polls the open only in that state, then
    // sets state 2 and calls play itself if the flag is set.
    if (state == 4)
        play_when_ready = true;
    else
        state = 1;
    return 0;
}

int32_t AudioCommon::stop() {
    play_when_ready = false;
    if (state != 4) state = 2;
    return 0;
}

int32_t AudioCommon::reset_position() {
    state = 3;
    return 0;
}

int32_t AudioCommon::set_position(uint32_t) { return -1; }
int32_t AudioCommon::get_position(uint32_t*) { return -1; }
int32_t AudioCommon::get_length(uint32_t*) { return -1; }

int32_t AudioCommon::set_volume(float value) {
    // A request of 1.5 is stored as 1.0, and -0.2 as 0.
    volume = std::clamp(value, 0.0f, 1.0f);
    return 0;
}

int32_t AudioCommon::set_pan(float value) {
    pan = value;
    return 0;
}

int32_t AudioCommon::set_pitch(float value) {
    pitch = std::clamp(value, 0.5f, 2.0f);
    return 0;
}

int32_t AudioCommon::set_tempo(float value) {
    tempo = value;
    return 0;
}

int32_t AudioCommon::set_priority(float value) {
    priority = value;
    return 0;
}

int32_t AudioCommon::set_option(int32_t value) {
    option = value;
    return 0;
}

int32_t AudioCommon::set_delay(uint32_t ms) {
    delay = ms;
    return 0;
}

int32_t AudioCommon::set_looping(bool value) {
    looping = value;
    return 0;
}

// The pointer is written unchecked, so it must not be null. A result of 0 with the value 0 can
// simply mean that no back end has filled the field.
int32_t AudioCommon::get_bpm(float* value) {
    *value = bpm;
    return 0;
}

int32_t AudioCommon::get_frequency(float* value) {
    *value = frequency;
    return 0;
}

int32_t AudioCommon::get_channels(int32_t* value) {
    *value = channels;
    return 0;
}

int32_t AudioCommon::get_track_count(int32_t* value) {
    *value = track_count;
    return 0;
}

int32_t AudioCommon::get_current_track(int32_t* value) {
    *value = current_track;
    return 0;
}

int32_t AudioCommon::goto_track(int32_t index) {
    // AudioFmod::update overwrites this with the subsound its channel reports.
    current_track = index;
    return 0;
}

int32_t AudioCommon::clear_tags() {
    tags.clear();
    return 0;
}

int32_t AudioCommon::remove_tag(const std::u16string& key) {
    tags.erase(key);
    return 0;
}

std::u16string AudioCommon::get_tag(const std::u16string& key) {
    // find, unlike operator[], adds no empty entry for a missing key.
    auto it = tags.find(key);
    return it == tags.end() ? std::u16string() : it->second;
}

int32_t AudioCommon::set_tag(const std::u16string& key, const std::u16string& value) {
    auto it = tags.find(key);
    if (it == tags.end()) {
        tags.emplace(key, value);
        log_printf(LOG_DEBUG3, "Setting tag '%ls' to '%ls'.", key.c_str(), value.c_str());
    } else {
        // "Rock" followed by "Pop" leaves "RockPop"; call remove_tag first to replace a value.
        it->second += value;
        log_printf(LOG_DEBUG3, "Updating tag '%ls' to '%ls'.", key.c_str(), it->second.c_str());
    }
    return 0;
}

int32_t AudioCommon::get_spectrum(float*, int32_t, int32_t) { return -1; }

// Playlist entries that are not 3D also come through here, so an entry may change the kind of back
// end.
AudioCommon* create_audio_backend(const std::u16string& name, object* owner, bool is_3d, bool async) {
    size_t dot = path_extension(name);
    // The dot stays in the extension and case is folded: "Song.M4A" gives ".m4a".
    std::u16string extension = dot == std::u16string::npos ? std::u16string() : wstring_to_lower(name.substr(dot));
    if (extension == u".m4a" || extension == u".m4b" || extension == u".m4p") {
        log_printf(LOG_INFO, "Assuming '%ls' is Quicktime.", audio_name_for_log(name).c_str());
        return audio_host_ops().create_quicktime(name, owner);
    }
    log_printf(LOG_INFO, "Attempting '%ls' with FMOD.", audio_name_for_log(name).c_str());
    return audio_fmod_create(name, owner, is_3d, async);
}

std::u16string audio_device_error() { return audio_fmod_device_error(); }

std::u16string audio_name_for_log(const std::u16string& name) {
    // Only addresses carry queries; a '?' in a local file name is part of the name.
    if (name.find(u"://") == std::u16string::npos) return name;
    // Cuts at whichever mark comes first: "a.mp3?k=1#x" becomes "a.mp3".
    size_t query = name.find_first_of(u"?#");
    return query == std::u16string::npos ? name : name.substr(0, query);
}
