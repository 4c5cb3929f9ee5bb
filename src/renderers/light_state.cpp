// The light reader slot and the placement comparison of light states.
#include "renderers/light_state.h"

#include "support/geometry/matrix.h"

namespace {

// Holds the one installed reader that read_light forwards to, and compares light placements field
// by field; colours, attenuation and falloff do not count as placement.
LightReader g_reader = nullptr;

}  // namespace

bool light_placement_differs(const LightState& a, const LightState& b) {
    return a.type != b.type || !mat4_equals(&a.view, &b.view) || !mat4_equals(&a.world, &b.world) ||
           a.position.x != b.position.x || a.position.y != b.position.y || a.position.z != b.position.z;
}

void set_light_reader(LightReader reader) { g_reader = reader; }

// Installing null through set_light_reader makes every later read return false.
bool read_light(const LIGHT* light, LightState* out) {
    if (!light || !out || !g_reader) return false;
    return g_reader(light, out);
}
