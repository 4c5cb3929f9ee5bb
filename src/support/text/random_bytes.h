// Random bytes for names that must not collide (the file cache's random file names, GUIDs).
//
// The bytes come from the system's random source, so two processes started in the same millisecond
// get different sequences. Not a seeded generator: there is no state to reset or reproduce.
#pragma once

#include <cstddef>
#include <cstdint>

// The next random byte.
uint8_t random_byte();
// Fills count bytes of destination; null destination or count 0 does nothing.
void random_bytes(size_t count, void* destination);
