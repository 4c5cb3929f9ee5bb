// The players' shared operations and the choice of player by extension.
#include "support/nativemedia/native_media_common.h"

#include <algorithm>
#include <atomic>

namespace {

// Atomic so that the poster can be installed on one thread while another reads it.
std::atomic<NativeMediaEndPoster> g_end_poster{nullptr};

}  // namespace

// Built on the first call, so a family can install its factory from any start-up code without
// depending on initialisation order.
NativeMediaFactories& native_media_factories() {
    static NativeMediaFactories families;
    return families;
}

void set_native_media_end_poster(NativeMediaEndPoster poster) { g_end_poster.store(poster); }

void NativeMediaCommon::media_ended() {
    // Loaded once into a local, so the null test and the call use the same poster even if it is
    // replaced in between.
    if (NativeMediaEndPoster post = g_end_poster.load(); post && owner) post(owner);
    if (looping) set_position(0);
    else pause();
}

int32_t NativeMediaCommon::close() {
    // pause sets state 2, so state 3 has to be assigned after it. The results of both calls are
    // ignored: close answers 0 even for a player without a movie.
    pause();
    reset_position();
    looping = false;
    width = height = 0;
    state = 3;
    return 0;
}

int32_t NativeMediaCommon::update() { return -1; }

int32_t NativeMediaCommon::play() {
    state = 1;
    return 0;
}

int32_t NativeMediaCommon::pause() {
    state = 2;
    return 0;
}

int32_t NativeMediaCommon::reset_position() { return -1; }
int32_t NativeMediaCommon::set_position(uint32_t) { return -1; }
int32_t NativeMediaCommon::get_position(uint32_t*) { return -1; }
int32_t NativeMediaCommon::get_length(uint32_t*) { return -1; }

int32_t NativeMediaCommon::set_volume(float v) {
    volume = v;
    return 0;
}

int32_t NativeMediaCommon::set_looping(bool l) {
    looping = l;
    return 0;
}

std::u16string native_media_extension(const std::u16string& filename) {
    const size_t dot = filename.rfind(u'.');
    // A "/" after the dot means the dot belongs to a directory: "a.b/movie" has no extension,
    // "clips/Intro.MOV" gives ".mov".
    if (dot == std::u16string::npos || filename.find(u'/', dot) != std::u16string::npos) return {};
    std::u16string extension = filename.substr(dot);
    // Folds ASCII letters only, which is enough for the extensions compared in
    // create_native_media.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; });
    return extension;
}

NativeMediaCommon* create_native_media(const std::u16string& filename, void* owner,
                                       const NativeMediaFactories& factories) {
    const std::u16string extension = native_media_extension(filename);
    if (extension.empty()) return nullptr;
    const bool movie = extension == u".mov" || extension == u".m4v" || extension == u".mp4";
    const bool windows_media = extension == u".avi" || extension == u".wmv";
    // A null answer here is not final: the same file then goes to the factory of its extension's
    // family below.
    if (factories.media_foundation_allowed && factories.media_foundation && (movie || windows_media))
        if (NativeMediaCommon* player = factories.media_foundation(filename, owner)) return player;
    if (movie) return factories.quicktime ? factories.quicktime(filename, owner) : nullptr;
    if (windows_media) return factories.directshow ? factories.directshow(filename, owner) : nullptr;
    return nullptr;
}
