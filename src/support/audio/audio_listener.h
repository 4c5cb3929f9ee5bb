// The listener of 3D sound: where the ears of the scene are, which way they face and how fast
// they move. The audio kit keeps one listener; the cameras place it as they are drawn.
#pragma once

#include <cstdint>

#include "support/geometry/vector_types.h"

// Places the listener; 0 when the audio system took it, -1 when there is none (audio not started)
// or it refused. Main thread.
int32_t audio_set_listener(const vec3& position, const vec3& velocity, const vec3& forward, const vec3& up);
