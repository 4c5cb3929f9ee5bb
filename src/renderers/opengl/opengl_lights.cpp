// OpenGLRenderer: the fixed-function device lights, switched on one by one for a camera's scene
// (add_light, clear_lights) or set as a whole list (apply_lights).
//
// Invariants: device lights GL_LIGHT1 .. GL_LIGHT0 + added_lights are the ones add_light switched on;
// applied_lights mirrors what apply_lights last set on GL_LIGHT0 + i, so only differences reach
// the device. Only values the device accepts are sent: a cone wider than 90 degrees is no cone
// (180), the exponent is kept within 0-128 and attenuations are never negative, so a script's
// light never leaves a GL error behind. No GL call without a context.
#include <GL/glew.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <vector>

#include "renderers/opengl/opengl_renderer.h"
#include "support/geometry/visual_matrix.h"

namespace {

float device_cutoff(float degrees) {
    return std::isfinite(degrees) && degrees >= 0 && degrees <= 90 ? degrees : 180.0f;
}

float device_exponent(float exponent) { return std::isfinite(exponent) ? std::clamp(exponent, 0.0f, 128.0f) : 0.0f; }

float device_attenuation(float value) { return std::isfinite(value) && value > 0 ? value : 0.0f; }

void light_colour(GLenum device_light, GLenum which, uint32_t colour) {
    GLfloat c[4];
    colour_to_floats(colour, c);
    glLightfv(device_light, which, c);
}

}  // namespace

void OpenGLRenderer::apply_ambient_light() {
    if (!context_ok_ || !dirty.ambient_light) return;
    GLfloat ambient[4];
    colour_to_floats(ambient_light, ambient);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    dirty.ambient_light = false;
}

void OpenGLRenderer::place_light(uint32_t device_light, const LightState& light) {
    GLfloat position[4] = {0, 0, 0, 0};
    switch (light.type) {
    case LIGHT_KIND_POINT:
        position[3] = 1;  // at the light's own origin
        break;
    case LIGHT_KIND_SPOT:
        position[0] = -light.position.x;
        position[1] = -light.position.y;
        position[2] = -light.position.z;
        break;
    default:  // directional: shines from the direction of its position
        position[0] = light.position.x;
        position[1] = light.position.y;
        position[2] = light.position.z;
        break;
    }
    // GL carries the position by the modelview in force when it is set.
    set_matrix_mode(GL_MODELVIEW);
    glPushMatrix();
    const mat4 placement = mat4_then(light.world, light.view);
    glLoadMatrixf(placement.m);
    glLightfv(device_light, GL_POSITION, position);
    glLightfv(device_light, GL_SPOT_DIRECTION, position);
    glPopMatrix();
}

void OpenGLRenderer::set_light_parameters(uint32_t device_light, const LightState& light, const LightState* before) {
    const bool all = before == nullptr;
    if (all || light.falloff_angle != before->falloff_angle)
        glLightf(device_light, GL_SPOT_CUTOFF, device_cutoff(light.falloff_angle));
    if (all || light.falloff_exponent != before->falloff_exponent)
        glLightf(device_light, GL_SPOT_EXPONENT, device_exponent(light.falloff_exponent));
    if (all || light.diffuse != before->diffuse) light_colour(device_light, GL_DIFFUSE, light.diffuse);
    if (all || light.specular != before->specular) light_colour(device_light, GL_SPECULAR, light.specular);
    if (all || light.ambient != before->ambient) light_colour(device_light, GL_AMBIENT, light.ambient);
    if (all || light.constant_attenuation != before->constant_attenuation)
        glLightf(device_light, GL_CONSTANT_ATTENUATION, device_attenuation(light.constant_attenuation));
    if (all || light.linear_attenuation != before->linear_attenuation)
        glLightf(device_light, GL_LINEAR_ATTENUATION, device_attenuation(light.linear_attenuation));
    if (all || light.quadratic_attenuation != before->quadratic_attenuation)
        glLightf(device_light, GL_QUADRATIC_ATTENUATION, device_attenuation(light.quadratic_attenuation));
}

void OpenGLRenderer::switch_light(uint32_t device_light, const LightState& light) {
    if (light.type == LIGHT_KIND_AMBIENT || light.type == LIGHT_KIND_NONE) {
        glDisable(device_light);
        if (light.type == LIGHT_KIND_AMBIENT) {
            set_ambient_light(light.ambient);
            apply_ambient_light();
        }
        return;
    }
    glEnable(device_light);
}

int32_t OpenGLRenderer::add_light(LIGHT* light) {
    draw_batch();
    LightState state;
    if (added_lights >= max_lights - 1 || !read_light(light, &state)) return -1;
    added_lights += 1;
    if (!context_ok_) return 0;
    const GLenum device_light = GL_LIGHT0 + added_lights;
    if (state.type != LIGHT_KIND_AMBIENT && state.type != LIGHT_KIND_NONE) {
        place_light(device_light, state);
        set_light_parameters(device_light, state, nullptr);
    }
    switch_light(device_light, state);
    return 0;
}

int32_t OpenGLRenderer::clear_lights() {
    draw_batch();
    if (context_ok_)
        for (int32_t i = 1; i <= added_lights; ++i) glDisable(GL_LIGHT0 + i);
    added_lights = 0;
    return 0;
}

int32_t OpenGLRenderer::apply_lights(const std::vector<LIGHT*>& lights) {
    draw_batch();
    std::vector<LightState> next;
    next.reserve(lights.size());
    for (LIGHT* light : lights) {
        LightState state;
        if (!read_light(light, &state)) state.type = LIGHT_KIND_NONE;  // keeps the indices in step
        next.push_back(state);
    }
    const size_t device_count = static_cast<size_t>(std::max(max_lights, 0));
    if (next.size() > device_count) next.resize(device_count);
    if (context_ok_) {
        for (size_t i = 0; i < next.size(); ++i) {
            const GLenum device_light = GL_LIGHT0 + static_cast<GLenum>(i);
            const LightState& light = next[i];
            const LightState* before = i < applied_lights.size() ? &applied_lights[i] : nullptr;
            if (!before || light_placement_differs(light, *before)) place_light(device_light, light);
            set_light_parameters(device_light, light, before);
            const bool ambient_changed = light.type == LIGHT_KIND_AMBIENT && before && light.ambient != before->ambient;
            if (!before || light.type != before->type || ambient_changed) switch_light(device_light, light);
        }
        for (size_t i = next.size(); i < applied_lights.size(); ++i) glDisable(GL_LIGHT0 + static_cast<GLenum>(i));
    }
    applied_lights = std::move(next);
    assert(applied_lights.size() <= device_count);
    return 0;
}
