// The OpenGL renderer's gathering of small meshes: a grid of covers or a list of tiles with their
// captions costs one draw call per kind of mesh instead of one per mesh.
#include "renderers/opengl/opengl_renderer.h"
#include "support/geometry/visual_matrix.h"

int32_t OpenGLRenderer::draw_mesh(const RenderMatrix& projection, const RenderMatrix& view, const RenderMatrix& world,
                                  uint32_t tint, int32_t blend_mode, mesh_component& component) {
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
