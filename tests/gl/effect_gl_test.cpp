// Effects on a real context: a visual object whose effect carries a GLSL technique is drawn by that
// program with the effect's uniform; a sibling without the effect stays fixed-function; the clip
// rectangle keeps the draw inside it; a program changed while the effect stays applied is compiled
// again. Pixels are read back with glReadPixels (origin bottom-left).
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gl_quads.h"
#include "gl_renderer_fixture.h"
#include "helpers/script_strings.h"
#include "host/layer/layer_projection.h"
#include "objects/effects/effect_object.h"
#include "objects/gpu/shader_parameter_objects.h"
#include "objects/visual/visual_objects.h"
#include "renderers/opengl/glsl_shader.h"
#include "renderers/opengl/opengl_renderer.h"

namespace {

constexpr int kSize = 64;

const char* kVertex = "void main() { gl_Position = ftransform(); }";
const char* kFragment = "uniform vec4 paint; void main() { gl_FragColor = paint; }";

Shader* make_test_glsl_shader() { return new GLSLShader(dynamic_cast<OpenGLRenderer*>(active_renderer())); }

class GlEffect : public GlRendererFixture {
protected:
    void SetUp() override {
        GlRendererFixture::SetUp();
        if (!ready()) return;
        set_shader_maker(make_test_glsl_shader, ShaderLanguage::GLSL);
        renderer->set_clear_color(0x000000FF);
    }
    void TearDown() override {
        if (fx) D1__v__PZ6effect(fx);
        set_shader_maker(nullptr, ShaderLanguage::NONE);
        GlRendererFixture::TearDown();
    }

    static uint32_t rgb_at(int x, int y) { return frame_rgb_at(x, y, kSize); }

    template <typename T>
    T* make(int32_t type, void (*construct)(T*), const char* name, object* parent) {
        auto* made = reinterpret_cast<T*>(make_object(type, name, sizeof(T)));
        construct(made);
        auto* header = reinterpret_cast<object*>(made);
        header->type = type;
        header->NAMEREF = name ? symbol_id(name) : -1;
        header->LAYER = layer;
        layer->tree_add(parent, header);
        return made;
    }

    // The effect with a GLSL technique of the test programs and the uniform "paint".
    void make_effect(vec4 paint_colour) {
        fx = make<effect>(TYPE_EFFECT, C1__v__PZ6effect, "fx", nullptr);
        ASSERT_NE(fx->SHADER, nullptr);
        auto* t = make<technique>(TYPE_TECHNIQUE, C1__v__PZ9technique, nullptr, &fx->base);
        t->profile = TECHNIQUE_GLSL;
        program = make<pass>(TYPE_PASS, C1__v__PZ4pass, nullptr, &t->base);
        program->vertex_program = text(kVertex);
        program->fragment_program = text(kFragment);
        paint = make<uniform_float4>(TYPE_UNIFORM_FLOAT4, C1__v__PZ14uniform_float4, "paint", &fx->base);
        paint->data = paint_colour;
    }

    visobj_2d* make_visual(float x, float y, float w, float h, effect* e) {
        auto* v = reinterpret_cast<visobj_2d*>(make_object(TYPE_VISOBJ_2D, nullptr, sizeof(visobj_2d)));
        C1__v__PZ9visobj_2d(v);
        v->base.base.type = TYPE_VISOBJ_2D;
        v->position = {x, y};
        v->size = {w, h};
        v->base.RENDER_CALLBACK = quad_step;
        v->base.effect = e;
        layer->tree_add(nullptr, &v->base.base);
        return v;
    }

    void frame() {
        renderer->begin_frame();
        layer->draw_frame(nullptr, true, true);
        glFinish();
    }

    ScriptStrings text;
    effect* fx = nullptr;
    pass* program = nullptr;
    uniform_float4* paint = nullptr;
};

TEST_F(GlEffect, TheEffectsProgramDrawsItsObjectsWithTheUniformValue) {
    if (!GLEW_ARB_shader_objects) GTEST_SKIP() << "no GLSL";
    make_effect({0, 1, 0, 1});
    make_visual(4, 4, 16, 16, fx);          // green through the program (its tint is white)
    make_visual(40, 40, 16, 16, nullptr);  // white, fixed-function
    frame();
    EXPECT_EQ(rgb_at(10, 10), 0x00FF00u);
    EXPECT_EQ(rgb_at(48, 48), 0xFFFFFFu) << "the object after it draws without the program";
    EXPECT_EQ(rgb_at(30, 30), 0x000000u);
    renderer->end_frame();

    paint->data = {1, 0, 1, 1};  // the uniform is read again every frame
    frame();
    EXPECT_EQ(rgb_at(10, 10), 0xFF00FFu);
    renderer->end_frame();

    // A new fragment program while the same effect stays applied is compiled and used.
    program->fragment_program = text("void main() { gl_FragColor = vec4(0.0, 0.0, 1.0, 1.0); }");
    frame();
    EXPECT_EQ(rgb_at(10, 10), 0x0000FFu);
    renderer->end_frame();
}

TEST_F(GlEffect, TheClipRectangleKeepsTheEffectsObjectsInsideIt) {
    if (!GLEW_ARB_shader_objects) GTEST_SKIP() << "no GLSL";
    make_effect({1, 1, 0, 1});
    fx->clip_rect = true;
    fx->clip_x = 8;
    fx->clip_y = 8;
    fx->clip_width = 8;
    fx->clip_height = 8;
    make_visual(0, 0, 32, 32, fx);
    frame();
    EXPECT_EQ(rgb_at(12, 12), 0xFFFF00u);
    EXPECT_EQ(rgb_at(4, 4), 0x000000u) << "outside the clip rectangle";
    EXPECT_EQ(rgb_at(20, 12), 0x000000u);
    renderer->end_frame();
}

}  // namespace
