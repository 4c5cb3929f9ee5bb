// The movie player: a movie back end shown in a child window.
#include "support/nativemedia/native_media_movie.h"

#include <algorithm>
#include <vector>

#include "platform/files/file_system.h"
#include "platform/window/native_children.h"
#include "support/audio/quicktime_init.h"
#include "support/core/error_log.h"
#include "support/core/text_codecs.h"
#include "support/text/path_text.h"
#include "support/video/media_movie.h"

namespace {

constexpr int32_t kDefaultWidth = 160, kDefaultHeight = 100;

// Allocated once and never freed, so a player destroyed during process exit can still take itself
// out of the list.
std::vector<NativeMediaMovie*>& live_players() {
    static auto* players = new std::vector<NativeMediaMovie*>();
    return *players;
}

// The movie of the file, opened top row first; null with the reason logged.
MediaMovie* open_movie(const std::u16string& filename) {
    std::u16string path = full_path(path_to_forward_slashes(filename));  // logs its own failure
    // An empty full path is no reason to give up: the name is then tried as it was given.
    if (path.empty()) path = filename;
    std::string reason;
    MediaMovie* movie = MediaMovie::open(path, videokit::PixelLayout::RgbaTopDown, &reason);
    if (!movie)
        log_printf(LOG_WARN, "Unable to open movie '%s': %s.", wide_to_utf8_string(filename).c_str(), reason.c_str());
    return movie;
}

NativeMediaMovie* make_player(MediaMovie* movie, void* owner) {
    auto* player = new NativeMediaMovie(movie);
    player->owner = owner;
    // The result is ignored, since a player without a movie answers -1 here and is still returned.
    player->set_position(0);
    return player;
}

}  // namespace

// Without a movie the window gets the default size while width and height stay 0. window stays 0
// when there are no child operations, and the later uses test for that.
NativeMediaMovie::NativeMediaMovie(MediaMovie* movie) : movie_(movie) {
    width = movie_ ? movie_->width : 0;
    height = movie_ ? movie_->height : 0;
    if (const NativeChildOps* ops = native_child_ops()) {
        window = ops->create(movie_ ? width : kDefaultWidth, movie_ ? height : kDefaultHeight);
        if (window && movie_) ops->show_picture(window, movie_->width, movie_->height, movie_->pixels);
    }
    live_players().push_back(this);
}

NativeMediaMovie::~NativeMediaMovie() {
    // Leaves the list first, so native_media_update_all cannot find a player that is being torn
    // down. The window goes before the movie whose pixels it was given.
    auto& all = live_players();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    if (window)
        if (const NativeChildOps* ops = native_child_ops()) ops->destroy(window);
    if (movie_) {
        movie_->close();
        delete movie_;
    }
}

int32_t NativeMediaMovie::update() {
    if (!movie_) return 0;
    movie_->update();
    // The stamp changes with the picture, so an unchanged frame is not sent to the window again.
    // It is recorded even without a window.
    if (movie_->frame_stamp != shown_stamp_ && movie_->pixels && movie_->kind == IMAGE_RGBA) {
        shown_stamp_ = movie_->frame_stamp;
        if (window)
            if (const NativeChildOps* ops = native_child_ops())
                ops->show_picture(window, movie_->width, movie_->height, movie_->pixels);
    }
    if (movie_->ended) {
        // Cleared before media_ended, which seeks or stops the movie: left set, the same end would
        // be reported again on the next update, and clearing it afterwards could lose an end
        // raised by those calls.
        movie_->ended = false;
        media_ended();
    }
    return 0;
}

int32_t NativeMediaMovie::play() {
    // The base call records the state even when there is no movie and the answer is -1.
    NativeMediaCommon::play();
    if (movie_) movie_->play();
    return movie_ ? 0 : -1;
}

int32_t NativeMediaMovie::pause() {
    NativeMediaCommon::pause();
    if (movie_) movie_->stop();
    return movie_ ? 0 : -1;
}

// Answers success without moving the movie; a rewind goes through set_position(0), as in
// media_ended.
int32_t NativeMediaMovie::reset_position() { return 0; }

int32_t NativeMediaMovie::set_position(uint32_t milliseconds) {
    if (!movie_) return -1;
    // The back end takes a signed position, so larger values are capped: 3000000000 becomes
    // 2147483647 instead of turning negative.
    return movie_->seek(static_cast<int32_t>(std::min<uint32_t>(milliseconds, INT32_MAX)));
}

int32_t NativeMediaMovie::get_position(uint32_t* milliseconds) {
    int32_t ms = 0;
    // On failure the caller's variable is left untouched; a negative time from the back end is
    // reported as 0.
    if (!movie_ || movie_->tell(&ms) != 0) return -1;
    *milliseconds = static_cast<uint32_t>(std::max(0, ms));
    return 0;
}

int32_t NativeMediaMovie::get_length(uint32_t* milliseconds) {
    int32_t ms = 0;
    if (!movie_ || movie_->length(&ms) != 0) return -1;
    *milliseconds = static_cast<uint32_t>(std::max(0, ms));
    return 0;
}

int32_t NativeMediaMovie::set_volume(float v) {
    // The base keeps the value as given and only the movie gets the clamped one: 1.5 is stored as
    // 1.5 and played at 1.0.
    NativeMediaCommon::set_volume(v);
    if (movie_) movie_->set_volume(std::clamp(v, 0.0f, 1.0f));
    return 0;
}

int32_t NativeMediaMovie::set_looping(bool l) {
    // Both copies of the flag are needed: media_ended decides by the player's own, the back end by
    // its own.
    NativeMediaCommon::set_looping(l);
    if (movie_) movie_->set_looping(l);
    return 0;
}

NativeMediaCommon* create_native_media_movie(const std::u16string& filename, void* owner) {
    if (!QuicktimeInit::instance()->usable) return nullptr;
    // A failed open still gives a player, with has_movie false; only an unusable start-up answers
    // null.
    return make_player(open_movie(filename), owner);
}

NativeMediaCommon* create_native_media_windows_movie(const std::u16string& filename, void* owner) {
    MediaMovie* movie = open_movie(filename);
    return movie ? make_player(movie, owner) : nullptr;
}

void install_native_media_movie_players() {
    // media_foundation is left alone; while it is null, create_native_media goes straight to these
    // two.
    NativeMediaFactories& families = native_media_factories();
    families.quicktime = create_native_media_movie;
    families.directshow = create_native_media_windows_movie;
}

void native_media_update_all() {
    // A copy: an end-of-media step may not change the list, but stay safe against it.
    const std::vector<NativeMediaMovie*> players = live_players();
    for (NativeMediaMovie* player : players) player->update();
}
