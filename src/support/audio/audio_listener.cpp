// The 3D sound listener over the audio kit's listener 0.
#include "support/audio/audio_listener.h"

#include "platform/posix/audiokit/system.h"
#include "support/audio/audio_fmod.h"

namespace {

// Converts by component, so the two vector types need not share a layout.
audiokit::Vector3 kit_vector(const vec3& v) { return audiokit::Vector3{v.x, v.y, v.z}; }

}  // namespace

int32_t audio_set_listener(const vec3& position, const vec3& velocity, const vec3& forward, const vec3& up) {
    audiokit::System* system = audio_fmod_system();
    if (!system) return -1;
    const audiokit::Vector3 p = kit_vector(position), v = kit_vector(velocity), f = kit_vector(forward),
                            u = kit_vector(up);
    // A refusal by the kit gives the same -1 as a missing system, so callers cannot tell the two
    // apart.
    return system->set_3d_listener_attributes(0, &p, &v, &f, &u) == audiokit::OK ? 0 : -1;
}
