// What the decoding library can read of the MPEG-4 movie family: the container and the video and
// sound codecs its files usually carry.
#pragma once

namespace audiokit {

// Whether the library has the QuickTime/MPEG-4 container reader and decoders for H.264 video and
// AAC sound.
bool can_read_mpeg4_movies();

}  // namespace audiokit
