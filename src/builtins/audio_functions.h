// Declarations of the global functions that inspect audio files.
#pragma once

class Types;

// Declares get_tags(string) returning string[], get_album_art(string) returning string and
// is_drm_protected(string) returning bool, bound to their natives.
void register_audio_functions(Types& registry);
