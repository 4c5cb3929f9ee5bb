// MediaCommon's defaults, the frame hand-over into the image part, the frame stamps and the choice
// of back end by extension.
#include "support/video/media_common.h"

#include <cassert>
#include <mutex>
#include <set>
#include <utility>

#include "platform/files/file_system.h"
#include "support/core/clock.h"
#include "support/core/error_log.h"
#include "support/core/text_codecs.h"
#include "support/text/path_text.h"
#include "support/video/media_movie.h"

MediaCommon::~MediaCommon() {
    release_pixels();  // the pixels are shown_'s unless an image operation installed its own
    pixels = nullptr;
}

int32_t MediaCommon::release_hook() { return 0; }
int32_t MediaCommon::update() { return -1; }

int32_t MediaCommon::play() {
    state = 1;
    return 0;
}

int32_t MediaCommon::stop() {
    state = 2;
    return 0;
}

int32_t MediaCommon::close() { return -1; }
int32_t MediaCommon::seek(int32_t) { return -1; }
int32_t MediaCommon::tell(int32_t*) { return -1; }
int32_t MediaCommon::length(int32_t*) { return -1; }

int32_t MediaCommon::set_volume(float value) {
    volume = value;
    return 0;
}

int32_t MediaCommon::set_looping(bool value) {
    looping = value;
    return 0;
}

bool MediaCommon::texture_option_a() { return false; }
bool MediaCommon::texture_option_b() { return false; }
int32_t MediaCommon::add_recorded_frame() { return -1; }
int32_t MediaCommon::finish_recording() { return -1; }

void MediaCommon::publish_frame(videokit::VideoFrame* frame, uint32_t image_kind) {
    assert(frame);
    std::swap(shown_, *frame);
    // An image operation may have given the image an array of its own: release it, then show the frame.
    release_pixels();
    if (!init(image_kind, shown_.width, shown_.height, shown_.pixels.data())) init(image_kind, 0, 0);
    mark_dirty(0, 0, width, height);
    sample_time = static_cast<int32_t>(shown_.time_ms);
    frame_stamp = next_frame_stamp(frame_stamp);
}

uint32_t next_frame_stamp(uint32_t previous) {
    uint32_t stamp = milliseconds() + 1;
    if (stamp == 0) stamp = 1;  // the clock wrapped; 0 keeps meaning "no frame yet"
    return stamp > previous ? stamp : previous + 1;
}

VideoBackendKind video_backend_kind(const std::u16string& name) {
    const std::u16string extension = path_lower_extension(name);
    if (extension == u".mov" || extension == u".m4v" || extension == u".mp4") return VideoBackendKind::RgbaMovie;
    if (extension == u".avi" || extension == u".wmv") return VideoBackendKind::BgrMovie;
    return VideoBackendKind::None;
}

namespace {

// Logs a failure the first time this name fails for this reason; a name retried every frame would
// otherwise fill the log.
void log_open_failure_once(const std::u16string& name, const std::string& reason) {
    static std::mutex mutex;
    static std::set<std::pair<std::u16string, std::string>> logged;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!logged.insert({name, reason}).second) return;
    }
    log_printf(LOG_WARN, "Unable to open video '%s': %s.", wide_to_utf8_string(name).c_str(), reason.c_str());
}

}  // namespace

MediaCommon* create_video_backend(const std::u16string& name, int32_t, int32_t) {
    const VideoBackendKind kind = video_backend_kind(name);
    if (kind == VideoBackendKind::None) return nullptr;
    std::u16string path = full_path(path_to_forward_slashes(name));
    if (path.empty()) path = name;
    std::string reason;
    MediaCommon* media = MediaMovie::open(path, kind == VideoBackendKind::RgbaMovie ? videokit::PixelLayout::RgbaTopDown
                                                                                     : videokit::PixelLayout::BgrBottomUp,
                                          &reason);
    if (!media) log_open_failure_once(name, reason);
    return media;
}
