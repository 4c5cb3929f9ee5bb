// The MPEG-4 audio back end over the audio kit: opening, the per-frame step and playback.
#include "support/audio/audio_quicktime.h"

#include <algorithm>
#include <vector>

#include "support/audio/audio_fmod.h"
#include "support/audio/audio_host_hooks.h"
#include "support/core/error_log.h"
#include "support/core/text_codecs.h"
#include "support/text/path_text.h"

using namespace audiokit;

namespace {

// Live back ends in creation order; main thread only.
std::vector<AudioQuicktime*> g_live;
bool g_init_exists = false;

// Logs a failed kit call under the name of the step; true when it failed.
bool failed(Result result, const char* step) {
    if (result == OK) return false;
    audio_fmod_log_failure(LOG_WARN, step, result);
    return true;
}

// The kit's end notification; runs inside the kit's update on the main thread.
Result channel_callback(Channel channel, ChannelCallbackType type, void*, void*) {
    void* data = nullptr;
    channel.get_user_data(&data);
    if (type == ChannelCallbackType::End && data) static_cast<AudioQuicktime*>(data)->ended = true;
    return OK;
}

bool is_protected_name(const std::u16string& name) {
    size_t dot = path_extension(name);
    return dot != std::u16string::npos && wstring_to_lower(name.substr(dot)) == u".m4p";
}

}  // namespace

// ---- AudioQuicktimeInit ----

AudioQuicktimeInit::AudioQuicktimeInit() {
    log_printf(LOG_DEBUG5, "AudioQuicktimeInit::AudioQuicktimeInit");
    g_init_exists = true;
    ready = true;
}

AudioQuicktimeInit::~AudioQuicktimeInit() {
    log_printf(LOG_DEBUG5, "AudioQuicktimeInit::~AudioQuicktimeInit");
    const AudioHostOps& host = audio_host_ops();
    while (!g_live.empty()) {
        AudioQuicktime* backend = g_live.front();
        // The owner outlives this step: it must not keep a back end that is gone.
        if (backend->owner && host.owner_media(backend->owner) == backend) host.set_owner_media(backend->owner, nullptr);
        delete backend;  // leaves the list
    }
    g_init_exists = false;
}

void audio_quicktime_shutdown() {
    if (g_init_exists) delete AudioQuicktimeInit::instance();
}

// ---- AudioQuicktime life cycle ----

AudioQuicktime::AudioQuicktime() {
    log_printf(LOG_DEBUG5, "AudioQuicktime::AudioQuicktime");
    g_live.push_back(this);
}

AudioQuicktime::~AudioQuicktime() {
    log_printf(LOG_DEBUG5, "AudioQuicktime::~AudioQuicktime");
    if (channel.valid()) {
        channel.stop();
        channel = Channel();
    }
    // A local file: the release has no network read to wait for, so it runs here.
    if (sound) {
        failed(sound->release(), "DisposeMovie");
        sound = nullptr;
    }
    g_live.erase(std::remove(g_live.begin(), g_live.end(), this), g_live.end());
}

int32_t AudioQuicktime::open_movie(const std::u16string& name) {
    System* system = audio_fmod_system();
    if (!system) return -1;
    std::string utf8 = wide_to_utf8_string(name);
    if (failed(system->create_sound(utf8.c_str(), MODE_CREATE_STREAM | MODE_SOFTWARE | MODE_2D, nullptr, &sound),
               "OpenMovieFile")) {
        sound = nullptr;
        return -1;
    }
    int sound_channels = 0;
    if (failed(sound->get_format(nullptr, nullptr, &sound_channels, nullptr), "GetMediaSampleDescription")) return -1;
    channels = sound_channels;
    if (failed(sound->get_defaults(&frequency, nullptr, nullptr, nullptr), "GetMediaSampleDescription")) return -1;
    if (failed(sound->set_mode(MODE_LOOP_NORMAL), "SoundConverterSetInfo")) return -1;
    if (failed(sound->set_loop_count(0), "SoundConverterSetInfo")) return -1;
    if (failed(system->play_sound(-1, sound, true, &channel), "SndNewChannel")) return -1;
    if (failed(channel.set_user_data(this), "SndNewChannel")) return -1;
    if (failed(channel.set_callback(channel_callback), "SndNewChannel")) return -1;
    return 0;
}

int32_t AudioQuicktime::read_user_data() { return audio_read_kit_tags(sound, this); }

AudioCommon* audio_quicktime_create(const std::u16string& name, object* owner) {
    if (!AudioQuicktimeInit::instance()->ready) return nullptr;
    if (is_protected_name(name)) {
        log_printf(LOG_WARN, "'%ls' is protected and cannot be played.", audio_name_for_log(name).c_str());
        return nullptr;
    }
    if (!AudioFmodInit::instance()->ensure_ready()) return nullptr;  // the kit system it plays on
    auto* backend = new AudioQuicktime();
    backend->owner = owner;
    if (backend->open_movie(name) != 0) {
        delete backend;
        return nullptr;
    }
    backend->read_user_data();
    backend->set_position(0);
    return backend;
}

// ---- Per-frame step ----

int32_t AudioQuicktime::update() {
    if (!owner) return 0;
    if (sync_hook) sync_hook(owner);
    if (ended) {
        audio_host_ops().post_complete(owner);
        ended = false;
        if (looping) {
            // Looping is the kit's, so this happens only when looping was turned on at the end.
            set_position(0);
            if (channel.valid()) channel.set_paused(false);
        } else {
            stop();
        }
    }
    return 0;
}

void audio_quicktime_update_all() {
    if (g_live.empty()) return;
    // The end notifications come from the kit's update, which the FMOD step runs only while FMOD
    // back ends live.
    if (System* system = audio_fmod_system()) system->update();
    std::vector<AudioQuicktime*> live = g_live;
    for (AudioQuicktime* backend : live)
        if (std::find(g_live.begin(), g_live.end(), backend) != g_live.end()) backend->update();
}

// ---- Playback ----

int32_t AudioQuicktime::play() {
    AudioCommon::play();
    if (!channel.valid()) return -1;
    // Played again after the end: start over rather than stay silent at the end.
    bool playing = true;
    if (channel.is_playing(&playing) == OK && !playing && failed(channel.set_position(0, TIMEUNIT_MS), "SndDoImmediate"))
        return -1;
    return failed(channel.set_paused(false), "SndDoImmediate") ? -1 : 0;
}

int32_t AudioQuicktime::stop() {
    AudioCommon::stop();
    if (!channel.valid()) return -1;
    return failed(channel.set_paused(true), "SndDoImmediate") ? -1 : 0;
}

int32_t AudioQuicktime::reset_position() { return 0; }

int32_t AudioQuicktime::set_position(uint32_t ms) {
    if (!channel.valid()) return -1;
    return failed(channel.set_position(ms, TIMEUNIT_MS), "SetMovieTimeValue") ? -1 : 0;
}

int32_t AudioQuicktime::get_position(uint32_t* ms) {
    if (!channel.valid()) return -1;
    unsigned value = 0;
    if (failed(channel.get_position(&value, TIMEUNIT_MS), "GetMovieTime")) return -1;
    *ms = value;
    return 0;
}

int32_t AudioQuicktime::get_length(uint32_t* ms) {
    if (!sound) return -1;
    unsigned value = 0;
    if (failed(sound->get_length(&value, TIMEUNIT_MS), "GetMediaDuration")) return -1;
    *ms = value;
    return 0;
}

int32_t AudioQuicktime::set_volume(float value) {
    AudioCommon::set_volume(value);
    if (!channel.valid()) return -1;
    return failed(channel.set_volume(volume), "SndDoImmediate") ? -1 : 0;
}

int32_t AudioQuicktime::set_tempo(float value) {
    AudioCommon::set_tempo(value);
    if (!channel.valid()) return -1;
    return failed(channel.set_frequency(frequency * tempo), "SndDoImmediate") ? -1 : 0;
}

int32_t AudioQuicktime::set_looping(bool value) {
    AudioCommon::set_looping(value);
    int count = looping ? -1 : 0;
    if (channel.valid() && failed(channel.set_loop_count(count), "SndDoImmediate")) return -1;
    return 0;
}

int32_t AudioQuicktime::goto_track(int32_t index) {
    return AudioCommon::goto_track(index >= track_count ? 0 : index);
}
