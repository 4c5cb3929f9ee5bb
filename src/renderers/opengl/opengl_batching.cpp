// The OpenGL renderer's gathering of small meshes: a grid of covers or a list of tiles with their
// captions costs one draw call per kind of mesh instead of one per mesh.
#include "renderers/opengl/opengl_renderer.h"
#include "support/geometry/visual_matrix.h"

namespace {

// Whether every vertex lies on the plane of the 2D pass (z 0 under the world).
bool on_flat_plane(const RenderMatrix& world, const mesh_component& c) {
    const float* e = world.m;
    for (int32_t i = 0; i < c.vertex_count; ++i) {
        const vec3& p = c.vertices[i].position;
        if (e[2] * p.x + e[6] * p.y + e[10] * p.z + e[14] != 0) return false;
    }
    return true;
}

}  // namespace

bool OpenGLRenderer::changes_no_pixel(const RenderMatrix& projection, const RenderMatrix& view,
                                      const RenderMatrix& world, uint32_t tint, int32_t blend_mode,
                                      const mesh_component& component) const {
    const material& m = component.material;
    // Blend mode 1 keeps the destination as it is where the source alpha is 0, and every unit
    // multiplies the alpha of tint × diffuse on (a replacing unit or a shader would not). Stencil
    // modes 1 and 3 write the stencil whatever the colour.
    if (blend_mode != 1 || m.additive_color || m.effect || stencil_mode_ == 1 || stencil_mode_ == 3) return false;
    if ((tint & 0xFFu) != 0 && (m.diffuse & 0xFFu) != 0) return false;
    // The depth it would write only matters to a later draw behind the 2D plane (the depth test
    // passes draws on the plane); the alpha test would drop every fragment anyway.
    const bool writes_depth = m.zbuffer && m.zwrite_enable && !(m.transparent_alpha_ref < 1);
    return !writes_depth || (flat_space(projection, view) && on_flat_plane(world, component));
}

int32_t OpenGLRenderer::draw_mesh(const RenderMatrix& projection, const RenderMatrix& view, const RenderMatrix& world,
                                  uint32_t tint, int32_t blend_mode, mesh_component& component) {
    // A picture faded out to nothing (a highlight waiting for the pointer) costs no fill.
    if (context_ok_ && component.vertices && changes_no_pixel(projection, view, world, tint, blend_mode, component)) {
        depth_clear_pending = depth_clear_pending || (component.material.zbuffer && component.material.zwrite_enable);
        return 0;
    }
    if (!context_ok_ || !gathering_ || !MeshBatch::accepts(component)) {
        draw_batch();
        return NullRenderer::draw_mesh(projection, view, world, tint, blend_mode, component);
    }
    if (batches_.add(projection, view, world, tint, blend_mode, component)) return 0;
    draw_batch();
    batches_.add(projection, view, world, tint, blend_mode, component);
    return 0;
}

void OpenGLRenderer::draw_batch() {
    if (batches_.empty() || drawing_batch_) return;
    drawing_batch_ = true;
    batches_.drain([this](MeshBatch& batch) {
        NullRenderer::draw_mesh(batch.projection(), batch.view(), mat4_identity(), batch.tint(), batch.blend_mode(),
                                batch.combined());
    });
    drawing_batch_ = false;
}

void OpenGLRenderer::flush() { draw_batch(); }

bool OpenGLRenderer::set_gathering(bool on) {
    const bool was = gathering_;
    gathering_ = on;
    if (!on) draw_batch();
    return was;
}

void OpenGLRenderer::before_state_change() { draw_batch(); }
