/*
 * Keeps the registry of live sounds, effects and geometry, and hands out the channel slots that
 * the mixing callback plays from. A sound is listed as soon as it is made, then opened, and
 * play_sound joins its stream to a slot with links in both directions. stop_slot cuts those links,
 * so it has to run before a sound is freed. Ends found while mixing wait as flags in the slots
 * until update() turns them into callbacks. Setup calls store values in the core that init()
 * passes to the output, and close() undoes init() but keeps those settings, so the system can be
 * initialised again.
 */
#include "platform/posix/audiokit/system.h"

extern "C" {
#include <libavutil/log.h>
}

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/posix/audiokit/sound_stream.h"
#include "platform/posix/audiokit/system_core.h"
#include "support/core/text_codecs.h"

namespace audiokit {

namespace {

// Matches exactly two characters, so "D:" is a drive while "D:\a.mp3" and "D" are ordinary names.
// The cast matters because isalpha is undefined for negative values, which a plain char holding a
// UTF-8 byte can have.
bool is_cd_drive_name(const std::string& name) {
    return name.size() == 2 && isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
}

// Removes item from list; false when it was not there.
template <class T>
bool erase_pointer(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

}  // namespace

// ---- SystemCore ----

ChannelSlot* SystemCore::slot_of(int index, uint32_t generation) {
    // The generation test is what makes old handles harmless: a handle made at generation 5 finds
    // nothing once the slot has stopped and moved to 6, even if another sound now plays there.
    if (index < 0 || index >= static_cast<int>(slots.size())) return nullptr;
    ChannelSlot& slot = slots[index];
    return slot.in_use && slot.generation == generation ? &slot : nullptr;
}

// Clears the links on both sides, since the stream and the effect each remember their slot index
// and would otherwise go on naming a slot that may soon belong to another sound. A slot not in use
// is left alone, so stopping twice raises the generation once. An end notification still waiting
// is dropped with the callback. Position, volume and history stay as they were, because play_sound
// sets them afresh.
void SystemCore::stop_slot(ChannelSlot& slot) {
    if (!slot.in_use) return;
    if (slot.stream) {
        slot.stream->slot = -1;
        slot.stream->starving = false;
    }
    if (slot.dsp) slot.dsp->slot_ = -1;
    slot.in_use = false;
    ++slot.generation;
    slot.sound = nullptr;
    slot.stream = nullptr;
    slot.dsp = nullptr;
    slot.callback = nullptr;
    slot.user_data = nullptr;
    slot.end_pending = false;
}

// The slot is stopped under mixer_lock first, so the audio thread can no longer reach the stream
// through it. The shutdown then runs without the lock, so mixing is not held up while the worker
// ends. The caller must already have taken the sound off the live list.
void SystemCore::destroy_sound(Sound* sound) {
    {
        std::lock_guard<std::mutex> hold(mixer_lock);
        if (sound->stream_->slot >= 0) stop_slot(slots[sound->stream_->slot]);
    }
    sound->stream_->shutdown();
    delete sound;
}

// When two threads release the same sound, the first finds it listed and gets true; the second
// gets false and must not touch the sound. Each true has to be matched by one end_release(), or
// close() would wait forever.
bool SystemCore::begin_release(Sound* sound) {
    std::lock_guard<std::mutex> hold(sounds_lock);
    if (!erase_pointer(sounds, sound)) return false;
    ++releases_running;
    return true;
}

void SystemCore::end_release() {
    {
        std::lock_guard<std::mutex> hold(sounds_lock);
        // The count changes under the lock that close() holds while testing it, so the wake-up
        // cannot slip in between that test and the wait.
        --releases_running;
    }
    releases_done.notify_all();
}

bool SystemCore::unlist(Dsp* dsp) {
    std::lock_guard<std::mutex> hold(sounds_lock);
    return erase_pointer(dsps, dsp);
}

void SystemCore::occlude(ChannelSlot& slot) {
    // Both factors restart at 1 on each call, so results from an earlier position do not carry
    // over. A sound that is not 3D keeps 1 and is unaffected by geometry. Each listed geometry is
    // then given the same two factors in turn.
    slot.direct_pass = slot.reverb_pass = 1.0f;
    if (!slot.stream || !slot.stream->is_3d()) return;
    std::lock_guard<std::mutex> hold(sounds_lock);
    for (const Geometry* geometry : geometries)
        geometry->pass_through(slot.position, listener.position, &slot.direct_pass, &slot.reverb_pass);
}

bool SystemCore::unlist(Geometry* geometry) {
    std::lock_guard<std::mutex> hold(sounds_lock);
    return erase_pointer(geometries, geometry);
}

// ---- System ----

Result System::create(System** system) {
    if (!system) return ERR_INVALID_PARAM;
    *system = nullptr;
    if (Output::start_library() != OK) return ERR_OUTPUT_INIT;
    // The kit reports failures through its results; FFmpeg's own messages on standard error are not
    // for the user. A level someone set on purpose is left alone.
    if (av_log_get_level() == AV_LOG_INFO) av_log_set_level(AV_LOG_QUIET);
    auto* made = new System();
    made->core_ = new SystemCore();
    made->core_->owner = made;
    // Recorded so that release() pairs the successful start_library() with one stop_library().
    made->core_->library_started = true;
    *system = made;
    return OK;
}

const std::string& System::output_error() { return Output::last_error(); }

// The order matters: the device is closed before the library under it stops, and the core goes
// last because both steps read it. The object deletes itself, so the caller's pointer is dead
// after this returns.
Result System::release() {
    if (core_->initialised) close();
    if (core_->library_started) Output::stop_library();
    delete core_;
    delete this;
    return OK;
}

Result System::get_num_drivers(int* count) const {
    if (!count) return ERR_INVALID_PARAM;
    *count = Output::driver_count();
    return OK;
}

Result System::get_driver_caps(int driver, unsigned* caps, SpeakerMode* speaker_mode) const {
    if (driver < 0 || driver >= Output::driver_count()) return ERR_OUTPUT_DRIVERS;
    if (caps) *caps = 0;
    if (speaker_mode) *speaker_mode = SpeakerMode::Stereo;
    return OK;
}

Result System::get_driver_info(int driver, char* name, int name_length) const {
    if (driver < 0 || driver >= Output::driver_count()) return ERR_OUTPUT_DRIVERS;
    if (!name || name_length <= 0) return ERR_INVALID_PARAM;
    std::string text = Output::driver_name(driver);
    // One byte is kept for the terminator: with name_length 8, at most 7 bytes of the name are
    // copied and name[7] is the last place the NUL can go.
    size_t n = std::min(text.size(), static_cast<size_t>(name_length - 1));
    memcpy(name, text.data(), n);
    name[n] = '\0';
    return OK;
}

Result System::set_speaker_mode(SpeakerMode mode) {
    if (core_->initialised) return ERR_INITIALIZED;
    core_->speaker_mode = mode;
    return OK;
}

Result System::set_dsp_buffer_size(unsigned length, int count) {
    if (core_->initialised) return ERR_INITIALIZED;
    // The length sets the delay of each output block: 1024 frames at 48000 Hz last about 21 ms.
    if (length < 64 || length > 8192 || count < 1) return ERR_INVALID_PARAM;
    core_->buffer_frames = static_cast<int>(length);
    core_->buffer_count = count;
    return OK;
}

// Just the rate is stored; the unnamed arguments are accepted and ignored, so an unusual format or
// channel count still returns OK.
Result System::set_software_format(int rate, SoundFormat, int, int, Resampler) {
    if (core_->initialised) return ERR_INITIALIZED;
    if (rate < 8000 || rate > 192000) return ERR_INVALID_PARAM;
    core_->rate = rate;
    return OK;
}

Result System::get_software_format(int* rate, SoundFormat* format, int* channels) const {
    // Before init() this is the requested rate, afterwards the one the output reported.
    if (rate) *rate = core_->rate;
    if (format) *format = SoundFormat::PcmFloat;
    if (channels) *channels = 2;
    return OK;
}

Result System::init(int max_channels, InitFlags flags) {
    if (core_->initialised) return ERR_INITIALIZED;
    if (max_channels < 1 || max_channels > 4095) return ERR_INVALID_PARAM;
    // The slots exist before the output opens, because the audio thread may call mix as soon as it
    // does. If the open fails they are cleared again, and the system stays uninitialised so that
    // init() can be retried.
    core_->slots.assign(static_cast<size_t>(max_channels), ChannelSlot{});
    core_->right_handed = (flags & INIT_3D_RIGHTHANDED) != 0;
    Result result = core_->output.open(core_->driver, core_->rate, core_->buffer_frames, &SystemCore::mix, core_);
    if (result != OK) {
        core_->slots.clear();
        return result;
    }
    // The device may settle on other values than those asked for, so the actual ones replace the
    // request. Later reopens in set_driver() and update() start from them.
    core_->rate = core_->output.rate();
    core_->buffer_frames = core_->output.buffer_frames();
    core_->initialised = true;
    return OK;
}

Result System::close() {
    if (!core_->initialised) return ERR_UNINITIALIZED;
    // The output goes first, so that no mix runs while sounds, effects and slots are taken down.
    core_->output.close();
    std::vector<Sound*> sounds;
    std::vector<Dsp*> dsps;
    std::vector<Geometry*> geometries;
    {
        std::unique_lock<std::mutex> hold(core_->sounds_lock);
        // Releases running on other threads finish first: they hold their sound.
        core_->releases_done.wait(hold, [this] { return core_->releases_running == 0; });
        // Swapping the lists out empties the shared ones in one step: a later begin_release() or
        // unlist() finds nothing and returns false. It also lets the objects be destroyed without
        // sounds_lock, which is needed because destroy_sound takes mixer_lock and that lock must
        // come before sounds_lock.
        sounds.swap(core_->sounds);
        dsps.swap(core_->dsps);
        geometries.swap(core_->geometries);
    }
    // Sounds go before effects because stopping a slot writes to the effect attached to it, and
    // before the slots are cleared because destroy_sound indexes them.
    for (Sound* sound : sounds) core_->destroy_sound(sound);
    for (Dsp* dsp : dsps) delete dsp;
    for (Geometry* geometry : geometries) delete geometry;
    core_->slots.clear();
    core_->initialised = false;
    return OK;
}

Result System::set_stream_buffer_size(unsigned size, TimeUnit unit) {
    // Accepts 1 KiB to 16 MiB. The value is read when a sound is created, so existing streams keep
    // the size they were made with.
    if (unit != TIMEUNIT_RAWBYTES || size < 1024 || size > (1u << 24)) return ERR_INVALID_PARAM;
    core_->stream_buffer_bytes = size;
    return OK;
}

Result System::set_callback(SystemCallback callback) {
    core_->callback = callback;
    return OK;
}

Result System::set_driver(int driver) {
    if (driver < 0 || driver >= Output::driver_count()) return ERR_OUTPUT_DRIVERS;
    // Stored before the reopen, so that the recovery in update() also uses the new driver.
    core_->driver = driver;
    if (!core_->initialised) return OK;
    return core_->output.open(driver, core_->rate, core_->buffer_frames, &SystemCore::mix, core_);
}

Result System::update() {
    if (!core_->initialised) return ERR_UNINITIALIZED;
    // Holds copies of the handle and the callback, because once the lock is released the slot may
    // be stopped or reused by an earlier callback in the same round.
    struct Ended {
        Channel channel;
        ChannelCallback callback;
    };
    std::vector<Ended> ended;
    {
        std::lock_guard<std::mutex> hold(core_->mixer_lock);
        for (size_t i = 0; i < core_->slots.size(); ++i) {
            ChannelSlot& slot = core_->slots[i];
            // Occlusion is refreshed here for slots in use, so a listener or geometry that moved
            // takes effect at the next update().
            if (slot.in_use) core_->occlude(slot);
            if (!slot.in_use || !slot.end_pending) continue;
            // Cleared even when no callback is set, so one end is reported at most once and a
            // callback set later does not receive an old one.
            slot.end_pending = false;
            if (slot.callback) ended.push_back({Channel(core_, static_cast<int>(i), slot.generation), slot.callback});
        }
    }
    // Callbacks run without the lock: they may call back into the kit.
    for (Ended& item : ended) item.callback(item.channel, ChannelCallbackType::End, nullptr, nullptr);
    if (core_->output.lost()) {
        core_->output.open(core_->driver, core_->rate, core_->buffer_frames, &SystemCore::mix, core_);
        if (core_->callback) core_->callback(this, SystemCallbackType::DeviceListChanged, nullptr, nullptr);
    }
    return OK;
}

Result System::create_sound(const void* name_or_data, Mode mode, const CreateSoundInfo* info, Sound** sound) {
    if (!sound || !name_or_data) return ERR_INVALID_PARAM;
    *sound = nullptr;
    if (!core_->initialised) return ERR_UNINITIALIZED;
    std::string name;
    std::vector<uint8_t> bytes;
    bool from_memory = (mode & MODE_OPEN_MEMORY) != 0;
    if (from_memory) {
        // The cbsize check rejects a structure that was not filled in or was built with another
        // layout, before its length is trusted for the copy.
        if (!info || info->cbsize != static_cast<int>(sizeof(CreateSoundInfo)) || info->length == 0)
            return ERR_INVALID_PARAM;
        const auto* data = static_cast<const uint8_t*>(name_or_data);
        bytes.assign(data, data + info->length);
    } else if (mode & MODE_UNICODE) {
        const auto* wide = static_cast<const char16_t*>(name_or_data);
        name = wide_to_utf8(wide, wide_length(wide));
    } else {
        name = static_cast<const char*>(name_or_data);
    }
    if (!from_memory && is_cd_drive_name(name)) return ERR_UNSUPPORTED;

    auto stream = std::make_unique<SoundStream>(name, std::move(bytes), from_memory, mode,
                                                static_cast<int>(core_->stream_buffer_bytes));
    // The Sound takes ownership of the stream in the next statement; this pointer stays usable for
    // starting the open because the Sound keeps the stream alive.
    SoundStream* raw = stream.get();
    auto* made = new Sound(core_, std::move(stream));
    {
        std::lock_guard<std::mutex> hold(core_->sounds_lock);
        // Listed before the open starts, so close() can find and destroy a sound that is still
        // opening.
        core_->sounds.push_back(made);
    }
    if (mode & MODE_NONBLOCKING) {
        // OK here means just that the open was started. Until the stream reaches Ready, play_sound
        // answers ERR_NOT_READY.
        raw->open_async();
        *sound = made;
        return OK;
    }
    Result result = raw->open_blocking();
    if (result != OK) {
        {
            std::lock_guard<std::mutex> hold(core_->sounds_lock);
            // Unlisted before being destroyed, since destroy_sound leaves the list alone and
            // close() would otherwise free the sound a second time.
            erase_pointer(core_->sounds, made);
        }
        core_->destroy_sound(made);
        return result;
    }
    *sound = made;
    return OK;
}

Result System::play_sound(int channel_index, Sound* sound, bool paused, Channel* channel) {
    if (!sound || !channel) return ERR_INVALID_PARAM;
    if (!core_->initialised) return ERR_UNINITIALIZED;
    SoundStream& stream = *sound->stream_;
    if (stream.state() != OpenState::Ready) return ERR_NOT_READY;
    if (stream.type == SoundType::Playlist) return ERR_FORMAT;
    if (stream.open_only()) return ERR_UNSUPPORTED;

    std::lock_guard<std::mutex> hold(core_->mixer_lock);
    int count = static_cast<int>(core_->slots.size());
    // Checked before anything is stopped, so a bad index leaves a playing sound undisturbed.
    if (channel_index < -1 || channel_index >= count) return ERR_INVALID_PARAM;
    bool restart = false;
    if (stream.slot >= 0) {
        // The sound's own channel is stopped before the search below, so its slot counts as free.
        // With slot 0 busy and this sound on slot 1, index -1 picks slot 1 again under a new
        // generation, and the old handle goes stale.
        core_->stop_slot(core_->slots[stream.slot]);
        restart = true;
    }
    int index = channel_index;
    if (index < 0) {
        for (int i = 0; i < count && index < 0; ++i)
            if (!core_->slots[i].in_use) index = i;
        if (index < 0) return ERR_CHANNEL_ALLOC;
    } else {
        // An explicit index takes the slot over from whatever was playing there, without an end
        // callback.
        core_->stop_slot(core_->slots[index]);
    }
    // A sound that was still on a channel is rewound; a source that cannot seek carries on from
    // where it was.
    if (restart && stream.seekable) stream.ring.request_seek(0, false);

    ChannelSlot& slot = core_->slots[index];
    slot.in_use = true;
    slot.sound = sound;
    slot.stream = &stream;
    slot.paused = paused;
    slot.mute = false;
    // Defaults outside the range are pulled in, so a default volume of 1.5 plays at 1.0.
    slot.volume = std::clamp(stream.default_volume, 0.0f, 1.0f);
    slot.pan = std::clamp(stream.default_pan, -1.0f, 1.0f);
    slot.frequency = stream.default_frequency;
    slot.priority = stream.default_priority;
    slot.position = Vector3{};
    slot.velocity = Vector3{};
    slot.end_delay_ms = 0;
    // Needs the stream and position set above; working it out now keeps the first mix from using
    // the factors of the slot's previous sound.
    core_->occlude(slot);
    slot.restart_playback();
    // Allocated at a slot's first play, 32768 floats for 16384 stereo frames, and reused
    // afterwards. The fill wipes the previous sound from the spectrum.
    if (slot.history.empty()) slot.history.assign(static_cast<size_t>(kHistoryFrames) * 2, 0.0f);
    std::fill(slot.history.begin(), slot.history.end(), 0.0f);
    slot.history_write = 0;
    // This back link is how a second play or destroy_sound finds the channel to stop.
    stream.slot = index;
    *channel = Channel(core_, index, slot.generation);
    return OK;
}

Result System::create_dsp_by_type(DspType type, Dsp** dsp) {
    if (!dsp) return ERR_INVALID_PARAM;
    *dsp = nullptr;
    if (!core_->initialised) return ERR_UNINITIALIZED;
    if (type != DspType::PitchShift) return ERR_UNSUPPORTED;
    auto* made = new Dsp(core_, type);
    std::lock_guard<std::mutex> hold(core_->sounds_lock);
    // Listed so that close() frees an effect the caller has not released.
    core_->dsps.push_back(made);
    *dsp = made;
    return OK;
}

Result System::create_geometry(int max_polygons, int max_vertices, Geometry** geometry) {
    if (!geometry || max_polygons <= 0 || max_vertices <= 0) return ERR_INVALID_PARAM;
    *geometry = nullptr;
    if (!core_->initialised) return ERR_UNINITIALIZED;
    auto* made = new Geometry(core_, max_polygons, max_vertices);
    std::lock_guard<std::mutex> hold(core_->sounds_lock);
    core_->geometries.push_back(made);
    *geometry = made;
    return OK;
}

Result System::set_3d_listener_attributes(int listener, const Vector3* position, const Vector3* velocity,
                                          const Vector3* forward, const Vector3* up) {
    if (listener != 0) return ERR_INVALID_PARAM;
    if (!core_->initialised) return ERR_UNINITIALIZED;
    // Held for all four values, so a mix sees either the old listener or the new one, not a
    // mixture.
    std::lock_guard<std::mutex> hold(core_->mixer_lock);
    if (position) core_->listener.position = *position;
    if (velocity) core_->listener.velocity = *velocity;
    if (forward) core_->listener.forward = *forward;
    if (up) core_->listener.up = *up;
    return OK;
}

// Paused channels count as playing, because just in_use and ended are tested. Before init() there
// are no slots and the count is 0.
Result System::get_channels_playing(int* count) const {
    if (!count) return ERR_INVALID_PARAM;
    std::lock_guard<std::mutex> hold(core_->mixer_lock);
    *count = static_cast<int>(std::count_if(core_->slots.begin(), core_->slots.end(),
                                            [](const ChannelSlot& s) { return s.in_use && !s.ended; }));
    return OK;
}

}  // namespace audiokit
