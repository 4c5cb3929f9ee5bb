// The FMOD back end's life cycle: the kit system, opening, the per-frame steps, destruction.
#include "support/audio/audio_fmod.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "support/core/clock.h"
#include "support/audio/audio_host_hooks.h"
#include "support/core/error_log.h"
#include "support/core/gc_containers.h"
#include "support/core/text_codecs.h"

using namespace audiokit;

namespace {

// Process-wide, main thread only (no lock).
System* g_system = nullptr;
uint32_t g_last_update = 0;
std::vector<AudioFmod*> g_live;
bool g_init_exists = false;

// Sound releases running on their own threads; shutdown waits for them.
std::mutex g_release_lock;
std::condition_variable g_releases_done;
int g_releases_running = 0;

constexpr uint32_t kSystemUpdateIntervalMs = 20;
constexpr const char16_t* kOpenErrorMessage = u"Error opening stream.";

Result system_callback(System* system, SystemCallbackType type, void*, void*) {
    // The list of output devices changed: go back to the default device.
    if (type == SystemCallbackType::DeviceListChanged) system->set_driver(0);
    return OK;
}

std::atomic<void (*)()> g_release_hook{nullptr};

// Runs on a short-lived thread: the release may wait for a network read to be interrupted.
void release_sound_thread(Sound* sound) {
    if (void (*hook)() = g_release_hook.load()) hook();
    sound->release();
    std::lock_guard<std::mutex> hold(g_release_lock);
    --g_releases_running;
    g_releases_done.notify_all();
}

void release_sound_elsewhere(Sound* sound) {
    {
        std::lock_guard<std::mutex> hold(g_release_lock);
        ++g_releases_running;
    }
    // A thread of its own that the collector does not know: the release touches no collected memory,
    // so there is nothing on it for the collector to scan or stop.
    try {
        std::thread(release_sound_thread, sound).detach();
    } catch (const std::system_error&) {
        release_sound_thread(sound);  // no thread could be made: release here
    }
}

void wait_for_releases() {
    std::unique_lock<std::mutex> hold(g_release_lock);
    g_releases_done.wait(hold, [] { return g_releases_running == 0; });
}

bool is_cd_drive_name(const std::u16string& name) {
    return name.size() == 2 && name[1] == u':' &&
           ((name[0] >= u'a' && name[0] <= u'z') || (name[0] >= u'A' && name[0] <= u'Z'));
}

// The sound for a name: a CD drive, a package resource from memory, the UTF-8 name, and once more
// by its UTF-16 form when the UTF-8 one was not found. Null (after logging) when all failed.
Sound* open_sound(const std::u16string& name, Mode mode) {
    Sound* sound = nullptr;
    Result result = OK;
    if (is_cd_drive_name(name)) {
        char drive[3] = {static_cast<char>(name[0] & ~0x20), ':', '\0'};
        result = g_system->create_sound(drive, mode, nullptr, &sound);
    }
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    if (!sound && audio_host_ops().find_resource(name, &bytes, &length)) {
        CreateSoundInfo info;
        info.cbsize = sizeof info;
        info.length = static_cast<unsigned>(length);
        result = g_system->create_sound(bytes, mode | MODE_OPEN_MEMORY, &info, &sound);
    }
    if (!sound) {
        std::string utf8 = wide_to_utf8_string(name);
        result = g_system->create_sound(utf8.c_str(), mode, nullptr, &sound);
        if (result == ERR_FILE_NOTFOUND) result = g_system->create_sound(name.c_str(), mode | MODE_UNICODE, nullptr, &sound);
    }
    if (result == OK && sound) return sound;
    audio_fmod_log_failure(LOG_WARN, "FMOD_System_CreateSound", result);
    return nullptr;
}

// Applies the owner's playback members through the setters, in their fixed order.
void apply_owner_properties(AudioCommon* backend, object* owner) {
    AudioOwnerProperties p;
    if (!audio_host_ops().owner_properties(owner, &p)) return;
    backend->set_looping(p.looping);
    backend->set_pan(p.pan);
    backend->set_pitch(p.pitch);
    backend->set_tempo(p.tempo);
    backend->set_volume(p.volume);
    backend->set_priority(p.priority);
}

// Replaces an owner's playlist back end by one for the list's first entry.
void follow_redirect(object* owner, AudioCommon* old) {
    const AudioHostOps& host = audio_host_ops();
    auto* old_fmod = dynamic_cast<AudioFmod*>(old);
    int followed = old_fmod ? old_fmod->playlists_followed + 1 : 1;
    if (followed > kMaxPlaylistChain) {
        log_printf(LOG_WARN, "Not following playlist '%ls': %d playlists in a row.",
                   audio_name_for_log(old->redirect_name).c_str(), followed);
        old->redirect = false;
        old->state = 5;  // a failed open, reported once
        host.post_error(owner, kOpenErrorMessage);
        return;
    }
    std::u16string target = old->redirect_name;
    // A sound placed in 3D stays with the kit, which alone places sound, whatever the entry's kind.
    AudioCommon* replacement = old->is_3d ? audio_fmod_create(target, owner, true, old->async)
                                          : create_audio_backend(target, owner, false, old->async);
    host.set_owner_filename(owner, target);
    if (!replacement) host.post_error(owner, kOpenErrorMessage);  // the entry cannot be opened
    if (auto* fmod = dynamic_cast<AudioFmod*>(replacement)) fmod->playlists_followed = followed;
    if (replacement) {
        // The replacement keeps the owner's properties flowing like the back end it replaces; a
        // synchronous one gets them now, an asynchronous one when its open completes.
        replacement->sync_hook = old->sync_hook;
        if (replacement->state != 4) apply_owner_properties(replacement, owner);
        if (host.owner_state(owner) == 1) replacement->play();
    }
    delete old;
    host.set_owner_media(owner, replacement);
}

}  // namespace

// ---- AudioFmodInit ----

namespace {

constexpr const char16_t* kStartErrorMessage = u"The sound output could not be started.";

// Why the start failed, for the script: the output library's words when it gave some.
std::u16string start_error_text() {
    const std::string& words = System::output_error();
    return words.empty() ? std::u16string(kStartErrorMessage) : utf8_to_wide(words.data(), words.size());
}

// The start-up sequence; the ready system, or null after logging the step that failed and putting
// why into device_error.
System* start_system(std::u16string* device_error) {
    System* system = nullptr;
    Result result = System::create(&system);
    if (result != OK) {
        audio_fmod_log_failure(LOG_WARN, "FMOD_System_Create", result);
        *device_error = start_error_text();
        return nullptr;
    }
    auto fail = [&](const char* call, Result code) -> System* {
        audio_fmod_log_failure(LOG_WARN, call, code);
        *device_error = start_error_text();
        system->release();
        return nullptr;
    };
    unsigned caps = 0;
    SpeakerMode speaker_mode = SpeakerMode::Stereo;
    if ((result = system->get_driver_caps(0, &caps, &speaker_mode)) != OK) return fail("FMOD_System_GetDriverCaps", result);
    if ((result = system->set_speaker_mode(speaker_mode)) != OK) return fail("FMOD_System_SetSpeakerMode", result);
    const AudioHostOps& host = audio_host_ops();
    if ((result = system->set_dsp_buffer_size(1024, host.dsp_buffer_count())) != OK)
        return fail("FMOD_System_SetDSPBufferSize", result);
    char driver_name[256] = {};
    if ((result = system->get_driver_info(0, driver_name, sizeof driver_name)) != OK)
        return fail("FMOD_System_GetDriverInfo", result);
    if (strstr(driver_name, "SigmaTel") &&
        (result = system->set_software_format(48000, SoundFormat::PcmFloat, 0, 0, Resampler::Linear)) != OK)
        return fail("FMOD_System_SetSoftwareFormat", result);
    result = system->init(1000, INIT_3D_RIGHTHANDED);
    if (result == ERR_OUTPUT_CREATEBUFFER) {
        system->set_speaker_mode(SpeakerMode::Stereo);
        result = system->init(1000, INIT_3D_RIGHTHANDED);
    }
    if (result != OK) return fail("FMOD_System_Init", result);
    result = system->set_stream_buffer_size(static_cast<unsigned>(host.stream_buffer_size()), TIMEUNIT_RAWBYTES);
    if (result != OK) audio_fmod_log_failure(LOG_WARN, "FMOD_System_SetStreamBufferSize", result);
    system->set_callback(system_callback);
    return system;
}

}  // namespace

AudioFmodInit::AudioFmodInit() {
    log_printf(LOG_DEBUG5, "AudioFmodInit::AudioFmodInit");
    g_init_exists = true;
    g_system = start_system(&device_error);
    ready = g_system != nullptr;
}

bool AudioFmodInit::ensure_ready() {
    if (ready) return true;
    g_system = start_system(&device_error);
    ready = g_system != nullptr;
    if (ready) device_error.clear();
    return ready;
}

AudioFmodInit::~AudioFmodInit() {
    log_printf(LOG_DEBUG5, "AudioFmodInit::~AudioFmodInit");
    const AudioHostOps& host = audio_host_ops();
    while (!g_live.empty()) {
        AudioFmod* backend = g_live.front();
        // The owner outlives this step: it must not keep a back end that is gone.
        if (backend->owner && host.owner_media(backend->owner) == backend) host.set_owner_media(backend->owner, nullptr);
        delete backend;  // leaves the list
    }
    wait_for_releases();
    if (g_system) {
        Result result = g_system->close();
        if (result != OK) audio_fmod_log_failure(LOG_WARN, "FMOD_System_Close", result);
        g_system->release();
        g_system = nullptr;
    }
    g_last_update = 0;
    g_init_exists = false;
}

void audio_fmod_shutdown() {
    if (g_init_exists) delete AudioFmodInit::instance();
}

System* audio_fmod_system() { return g_system; }

std::u16string audio_fmod_device_error() { return g_init_exists ? AudioFmodInit::instance()->device_error : std::u16string(); }

void audio_fmod_set_release_hook(void (*hook)()) { g_release_hook.store(hook); }

// ---- AudioFmod life cycle ----

AudioFmod::AudioFmod() {
    log_printf(LOG_DEBUG5, "AudioFmod::AudioFmod");
    g_live.push_back(this);
}

AudioFmod::~AudioFmod() {
    log_printf(LOG_DEBUG5, "AudioFmod::~AudioFmod");
    if (pitch_dsp) {
        Result result = pitch_dsp->release();
        if (result != OK) audio_fmod_log_failure(LOG_WARN, "FMOD_DSP_Release", result);
        pitch_dsp = nullptr;
    }
    if (channel.valid()) {
        Result result = channel.stop();
        if (result != OK) audio_fmod_log_failure(LOG_WARN, "FMOD_Channel_Stop", result);
        channel = Channel();
    }
    if (sound) {
        release_sound_elsewhere(sound);
        sound = nullptr;
    }
    g_live.erase(std::remove(g_live.begin(), g_live.end(), this), g_live.end());
}

AudioFmod* audio_fmod_create(const std::u16string& name, object* owner, bool is_3d, bool async) {
    if (!AudioFmodInit::instance()->ensure_ready()) return nullptr;
    Mode mode = MODE_CREATE_STREAM | MODE_SOFTWARE | (is_3d ? MODE_3D : MODE_2D) | (async ? MODE_NONBLOCKING : 0);
    Sound* sound = open_sound(name, mode);
    if (!sound) return nullptr;
    auto* backend = new AudioFmod();
    backend->owner = owner;
    backend->sound = sound;
    backend->is_3d = is_3d;
    backend->async = async;
    backend->state = async ? 4 : 2;
    if (!async) backend->read_format();
    return backend;
}

// ---- Per-frame steps ----

int32_t AudioFmod::update() {
    const AudioHostOps& host = audio_host_ops();
    if (owner) {
        if (sync_hook) sync_hook(owner);
        if (ended) {
            host.post_complete(owner);
            ended = false;
        }
    }
    if (g_system && milliseconds() - g_last_update >= kSystemUpdateIntervalMs) {
        g_system->update();
        g_last_update = milliseconds();
    }
    if (state == 4) {
        if (is_error()) {
            // Reported once: the failed back end stays silent until its owner drops it.
            state = 5;
            if (owner) host.post_error(owner, kOpenErrorMessage);
            return -1;
        }
        if (!is_ready()) {
            if (owner) host.post_loading(owner);
            return -1;
        }
        read_format();
        if (!is_ready()) return -1;
        state = 2;
        if (owner) {
            apply_owner_properties(this, owner);
            host.post_load(owner);
        }
        if (play_when_ready) {
            play_when_ready = false;
            play();
        }
    }
    if (sound) {
        OpenState open_state = OpenState::Loading;
        unsigned percent = 0;
        bool now_starving = false;
        sound->get_open_state(&open_state, &percent, &now_starving);
        if (open_state == OpenState::Playing) {
            if (channel.valid()) channel.set_mute(now_starving);
            if (owner && now_starving) {
                host.post_loading(owner);
                starving = true;
            } else if (owner && starving) {
                host.post_load(owner);
                starving = false;
            }
        }
    }
    if (channel.valid()) {
        unsigned track = 0;
        if (channel.get_position(&track, TIMEUNIT_SUBSOUND) == OK) current_track = static_cast<int32_t>(track);
    }
    return 0;
}

void audio_fmod_update_all() {
    // Owners are collected objects: the list that holds them must be one the collector scans.
    GcVector<object*> owners;
    std::vector<AudioFmod*> live = g_live;
    for (AudioFmod* backend : live) {
        backend->update();
        if (backend->owner) owners.push_back(backend->owner);
    }
    const AudioHostOps& host = audio_host_ops();
    for (object* owner : owners) {
        AudioCommon* media = host.owner_media(owner);
        if (media && media->redirect) follow_redirect(owner, media);
    }
}
