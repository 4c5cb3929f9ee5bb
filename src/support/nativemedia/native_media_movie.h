// NativeMediaMovie: the one media player of this platform. A movie back end (support/video) decodes
// the picture, with its sound, and every frame the newest picture is shown in the player's child
// window of the main window; both extension families of the choice (".mov", ".m4v", ".mp4" and
// ".avi", ".wmv") come here.
//
// Invariant: a player is in the process's list of live players from construction to destruction;
// native_media_update_all steps each once per frame on the main thread, which is where pictures
// reach the window and where the end of the media is noticed.
#pragma once

#include <cstdint>
#include <string>

#include "support/nativemedia/native_media_common.h"

class MediaMovie;

class NativeMediaMovie : public NativeMediaCommon {
public:
    // Takes the movie (may be null: a player without a movie) and makes the hidden child window with
    // the movie's size (160 × 100 without movie) when the main window has children.
    explicit NativeMediaMovie(MediaMovie* movie);
    // Destroys the window and closes the movie.
    ~NativeMediaMovie() override;

    // Shows a new picture in the window and handles the end of the media; 0.
    int32_t update() override;
    int32_t play() override;
    int32_t pause() override;
    int32_t reset_position() override;
    int32_t set_position(uint32_t milliseconds) override;
    int32_t get_position(uint32_t* milliseconds) override;
    int32_t get_length(uint32_t* milliseconds) override;
    int32_t set_volume(float volume) override;
    int32_t set_looping(bool looping) override;

    bool has_movie() const { return movie_ != nullptr; }

private:
    MediaMovie* movie_;
    uint32_t shown_stamp_ = 0;
};

// The factories of the two extension families. The ".mov", ".m4v", ".mp4" family needs the MPEG-4
// movie start-up to be usable and answers a player without a movie when the file cannot be opened
// (the reason logged); the ".avi", ".wmv" family answers none then.
NativeMediaCommon* create_native_media_movie(const std::u16string& filename, void* owner);
NativeMediaCommon* create_native_media_windows_movie(const std::u16string& filename, void* owner);

// Installs the two factories as the process's player families.
void install_native_media_movie_players();

// Steps every live player (once per drawn frame, main thread).
void native_media_update_all();
