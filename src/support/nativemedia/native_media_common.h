// NativeMediaCommon: the base of the media players that show a movie in a child window of the main
// window, and the choice of player for a file name.
//
// Invariant: state is 0 (not started) until play, then moves between 1 (playing) and 2 (paused),
// and is 3 after close. Operations answer 0 on success and -1 on failure or where a player cannot
// do them; out-parameters are written on success only. Positions are milliseconds. Main thread only.
#pragma once

#include <cstdint>
#include <string>

class NativeMediaCommon {
public:
    virtual ~NativeMediaCommon() = default;

    // pause, reset_position, then looping false, width and height 0, state 3; 0.
    virtual int32_t close();
    // -1 here; players answer 0.
    virtual int32_t update();
    // state 1; 0.
    virtual int32_t play();
    // state 2; 0.
    virtual int32_t pause();
    // -1 here; players answer 0.
    virtual int32_t reset_position();
    virtual int32_t set_position(uint32_t milliseconds);
    virtual int32_t get_position(uint32_t* milliseconds);
    virtual int32_t get_length(uint32_t* milliseconds);
    // Stores the volume; 0.
    virtual int32_t set_volume(float volume);
    // Stores looping; 0.
    virtual int32_t set_looping(bool looping);

    // What a player does when its media reached the end: on_complete for the owner (through the
    // installed poster), then back to the start when looping, else pause.
    void media_ended();

    int32_t window = 0;      // the child window's handle (platform/window/native_children.h); 0 for none
    void* owner = nullptr;   // the script object that receives the player's events
    int32_t width = 0;       // the movie's size in pixels
    int32_t height = 0;
    int32_t state = 0;
    float volume = 1.0f;
    bool looping = false;
};

// A player's factory: a player for the file (owned by the caller) or null.
using NativeMediaFactory = NativeMediaCommon* (*)(const std::u16string& filename, void* owner);

// The factories of the player families; a null one has no player.
struct NativeMediaFactories {
    NativeMediaFactory media_foundation = nullptr;  // tried first for all five extensions, when allowed
    NativeMediaFactory quicktime = nullptr;         // ".mov", ".m4v", ".mp4"
    NativeMediaFactory directshow = nullptr;        // ".avi", ".wmv"
    bool media_foundation_allowed = false;          // the system is one the media-foundation family runs on
};

// The player families the process has; each family's factory installs itself here.
NativeMediaFactories& native_media_factories();

// How a player's end of media reaches its owner's scripts (as on_complete); installed by the
// runtime. Without one the end is not reported.
using NativeMediaEndPoster = void (*)(void* owner);
void set_native_media_end_poster(NativeMediaEndPoster poster);

// The extension of the file name: from its last "." to the end, lower case; empty when there is no
// "." or a "/" follows the last one.
std::u16string native_media_extension(const std::u16string& filename);

// The player for the file name: none without extension; the media-foundation factory first when
// allowed and the extension is one of its five (a failure falls through); then the factory of the
// extension's family, whose answer ends the choice; none for any other extension.
NativeMediaCommon* create_native_media(const std::u16string& filename, void* owner,
                                       const NativeMediaFactories& factories);
