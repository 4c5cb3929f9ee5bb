/*
 * Opens a source, decides from its first bytes whether it is a playlist or audio, and for audio to
 * be played keeps a ring filled from a worker thread. open_now does the whole open on the calling
 * thread or the worker, and publish then makes its findings visible to other threads. After that
 * decode_loop alone uses the decoder, unless the sound is MODE_OPEN_ONLY: then no loop runs and
 * the caller decodes through read_frames and seek_frames. The quit_ flag ends both a blocked open
 * and the loop.
 */
#include "platform/posix/audiokit/sound_stream.h"

#include <algorithm>

#include "platform/posix/audiokit/playlist.h"
#include "platform/posix/audiokit/stream_reader.h"

namespace audiokit {

namespace {

// Frames decoded per step of the worker.
constexpr size_t kChunkFrames = 4096;
// The ring holds about a second of audio, never less than this.
constexpr size_t kMinRingFrames = 8192;

// The value is stored as bare bytes without a terminating zero, so readers must go by the length.
void add_playlist_tag(std::vector<TagRecord>* tags, const char* name, const std::string& value) {
    TagRecord record;
    record.type = TagType::Playlist;
    record.datatype = TagDataType::StringUtf8;
    record.name = name;
    record.data.assign(value.begin(), value.end());
    tags->push_back(std::move(record));
}

}  // namespace

SoundStream::SoundStream(std::string name, std::vector<uint8_t> bytes, bool from_memory, Mode mode,
                         int network_buffer_bytes)
    : name_(std::move(name)),
      bytes_(std::move(bytes)),
      from_memory_(from_memory),
      mode_(mode),
      network_buffer_bytes_(network_buffer_bytes),
      state_(static_cast<int>(OpenState::Loading)) {
    loop_normal = (mode & MODE_LOOP_NORMAL) != 0;
}

SoundStream::~SoundStream() { shutdown(); }

// The flag must be set before the wake, or a worker waiting on the ring could wake, see no reason
// to stop and sleep again, leaving join to hang. A second call is harmless because the thread is
// then no longer joinable.
void SoundStream::shutdown() {
    quit_ = true;
    ring.wake();
    if (worker_.joinable()) worker_.join();
}

bool SoundStream::needs_worker() const { return !open_only() && type != SoundType::Playlist; }

// The result is stored before the state, so a thread that sees Ready or Error also reads the
// matching result.
void SoundStream::publish(Result result) {
    result_.store(result, std::memory_order_release);
    state_.store(static_cast<int>(result == OK ? OpenState::Ready : OpenState::Error), std::memory_order_release);
}

Result SoundStream::open_blocking() {
    Result result = open_now();
    publish(result);
    // Started only after the open is complete, so the worker finds every field already set.
    if (result == OK && needs_worker()) worker_ = std::thread([this] { decode_loop(); });
    return result;
}

void SoundStream::open_async() {
    bool address = !from_memory_ && is_network_address(name_);
    // Set before the thread starts; afterwards it could overwrite the Ready or Error the worker
    // has already published.
    state_.store(static_cast<int>(address ? OpenState::Connecting : OpenState::Loading));
    worker_ = std::thread([this] {
        Result result = open_now();
        publish(result);
        if (result == OK && needs_worker()) decode_loop();
    });
}

// Runs the steps of an open in a fixed order: pick the source, sniff for a playlist, open the
// decoder, copy its findings, read tags, size the ring. It leaves the state alone, so other
// threads see nothing until publish.
Result SoundStream::open_now() {
    std::unique_ptr<StreamSource> source;
    Result result;
    if (from_memory_)
        result = open_memory_source(std::move(bytes_), &source);
    else if (is_network_address(name_))
        result = open_network_source(name_, &quit_, network_buffer_bytes_, &source);
    else if (has_url_scheme(name_))
        result = ERR_NET_URL;
    else
        result = open_file_source(name_, &source);
    bytes_.clear();
    bytes_.shrink_to_fit();
    if (result != OK) return result;
    // Set before the first read because the translation of read errors depends on it.
    network = source->is_network();
    source_bytes = source->size();

    // A playlist is recognised by its first bytes, whatever the name says.
    uint8_t head[kPlaylistSniffBytes];
    int head_size = source->read_fully(head, sizeof head);
    if (head_size < 0) return quit_ ? ERR_CANCELLED : result_from_av_error(head_size, network);
    PlaylistKind kind = sniff_playlist(head, static_cast<size_t>(head_size));
    if (kind != PlaylistKind::None) return open_playlist(source.get(), head, static_cast<size_t>(head_size), static_cast<int>(kind));
    // The sniffed bytes belong to the audio as well. They are put back rather than sought over
    // because a network source cannot seek.
    source->put_back(head, static_cast<size_t>(head_size));

    // `source` is empty after the move below, but the tags are read through this pointer later, so
    // the decoder must keep the source alive.
    const StreamSource* kept = source.get();
    decoder_ = std::make_unique<Decoder>();
    result = decoder_->open(std::move(source), &quit_);
    if (result != OK) return result;
    type = decoder_->type();
    rate = decoder_->sample_rate();
    channels = decoder_->channels();
    source_channels = decoder_->source_channels();
    bits = decoder_->bits();
    seekable = decoder_->seekable();
    length_frames = decoder_->length_frames();
    default_frequency = static_cast<float>(rate);
    if (!network) {
        if (kept->memory())
            read_memory_tags(*kept->memory(), &tags);
        else
            read_file_tags(kept->location(), &tags);
    }
    // One second of frames: 44100 at 44100 Hz, giving a threshold of 11025 for a file and 22050
    // for a network stream. At 8000 Hz the minimum of 8192 applies.
    size_t capacity = std::max(static_cast<size_t>(rate), kMinRingFrames);
    ring.init(channels, capacity);
    // A network stream refills to half a second before it sounds again, so that a slow connection
    // stutters rarely; local sources decode fast and start sooner.
    resume_threshold = network ? capacity / 2 : capacity / 4;
    return OK;
}

// Collects the text, starting with the bytes already sniffed, up to kPlaylistMaxBytes; anything
// beyond that is not read. No decoder or ring is made for a playlist.
Result SoundStream::open_playlist(StreamSource* source, const uint8_t* head, size_t head_size, int kind) {
    std::string text(reinterpret_cast<const char*>(head), head_size);
    std::vector<uint8_t> more(4096);
    while (text.size() < kPlaylistMaxBytes) {
        int n = source->read(more.data(), static_cast<int>(std::min(more.size(), kPlaylistMaxBytes - text.size())));
        if (n < 0) return quit_ ? ERR_CANCELLED : result_from_av_error(n, network);
        if (n == 0) break;
        text.append(reinterpret_cast<const char*>(more.data()), static_cast<size_t>(n));
    }
    std::vector<PlaylistEntry> entries =
        parse_playlist(static_cast<PlaylistKind>(kind), text, source->location(), network);
    if (entries.empty()) return ERR_PLAYLIST_EMPTY;
    for (const PlaylistEntry& entry : entries) {
        add_playlist_tag(&tags, "FILE", entry.location);
        // Entries without a title add no tag, so the n-th "TITLE" need not belong to the n-th
        // "FILE". The title directly follows the "FILE" tag of its own entry.
        if (!entry.title.empty()) add_playlist_tag(&tags, "TITLE", entry.title);
    }
    type = SoundType::Playlist;
    return OK;
}

// Each round handles a pending seek, then decodes at most one chunk or deals with the end of the
// data. Every block and end mark is pushed with the generation that wait_for_work filled in.
void SoundStream::decode_loop() {
    std::vector<float> buffer(kChunkFrames * static_cast<size_t>(channels));
    bool wrapped_next = false;
    int64_t frames_this_pass = 0;
    uint32_t generation = 0;
    PcmRing::SeekRequest seek;
    while (ring.wait_for_work(quit_, kChunkFrames, &generation, &seek)) {
        if (seek.pending) {
            wrapped_next = seek.wrapped;
            frames_this_pass = 0;
            // A seek that wraps is part of looping and keeps the count; any other seek starts
            // counting afresh.
            if (!seek.wrapped) loops_done = 0;
            if (decoder_->seek(seek.position) != OK) {
                ring.push_end(generation);
                continue;
            }
        }
        size_t room = std::min(ring.space(), kChunkFrames);
        if (room == 0) continue;
        int64_t position = 0;
        int got = decoder_->decode(buffer.data(), static_cast<int>(room), &position);
        if (got > 0) {
            ring.push(generation, buffer.data(), static_cast<size_t>(got), position, wrapped_next);
            wrapped_next = false;
            frames_this_pass += got;
            continue;
        }
        // A decode cut short by shutdown must not be taken for the end of the data.
        if (quit_) break;
        // The end of the data: now the exact length is known.
        if (seekable && got == 0) length_frames = decoder_->next_position();
        int count = loop_count.load();
        // With a loop count of 2, loops_done is 0, 1 and 2 at the three ends, so the data plays
        // three times. Requiring frames in this pass stops a source that yields nothing from
        // looping without end.
        bool again = looping() && seekable && frames_this_pass > 0 && (count < 0 || loops_done.load() < count);
        if (again && decoder_->seek(0) == OK) {
            ++loops_done;
            wrapped_next = true;
            frames_this_pass = 0;
            continue;
        }
        // The worker does not exit here: it goes back to waiting, so a later seek can start
        // decoding again.
        ring.push_end(generation);
    }
}

int SoundStream::read_frames(float* out, int max_frames) {
    // The decoder is null for a playlist, whose open returns before one is made.
    if (!decoder_) return -ERR_NOT_READY;
    int64_t position = 0;
    return decoder_->decode(out, max_frames, &position);
}

Result SoundStream::seek_frames(int64_t position) {
    if (!decoder_) return ERR_NOT_READY;
    return decoder_->seek(position);
}

}  // namespace audiokit
