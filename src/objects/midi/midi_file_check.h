// A structural check of a Standard MIDI File before the MIDI library parses it: the library trusts
// chunk lengths and event sizes and stops the process (or reads past its buffer) on a file cut short
// or lying about a length, so only files whose every chunk and event fits are handed to it.
#pragma once

#include <cstddef>
#include <cstdint>

// True when data holds a header chunk "MThd" of at least 6 bytes followed by chunks that each fit
// in the data, and every "MTrk" chunk is a sequence of events (delta time, then a channel message
// with its data bytes or running status, a system-exclusive block or a meta event, each with a
// length that fits) ending exactly at the chunk's end.
bool midi_file_well_formed(const uint8_t* data, size_t size);
