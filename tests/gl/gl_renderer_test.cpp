// The OpenGL renderer on a real context: clearing, quads where the projection puts them, the
// layer's pass drawing visual objects with tint and stencil clipping, blending, textures and render
// targets. Pixels are read back with glReadPixels (origin bottom-left) and compared.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gl_quads.h"
#include "gl_renderer_fixture.h"
#include "host/layer/layer_projection.h"
#include "support/geometry/visual_matrix.h"
#include "objects/visual/visual_objects.h"
#include "renderers/opengl/opengl_renderer.h"

namespace {

// This must equal the fixture's kFrameSize. It sizes the projection and turns rows counted from
// the top into GL rows, so a different value would make every read-back look at the wrong pixel.
constexpr int kSize = 64;

// Adds a pixel-for-pixel projection, a known clear colour and builders to the fixture, so that a
// test can name its quads and its probes in the same top-left coordinates.
class GlRenderer : public GlRendererFixture {
protected:
    void SetUp() override {
        GlRendererFixture::SetUp();
        // A skip or a failed assertion in the base SetUp returns from that function only, so
        // control still arrives here. Without this check the next lines would use a renderer that
        // may be null.
        if (!ready()) return;
        // The bounds run from 0 to 64 with the bottom at 64 and the top at 0, so one unit is one
        // pixel and y grows downwards. A quad from 8 to 24 covers pixels 8 to 23.
        projection_orthographic(&projection, 0, kSize, kSize, 0, 0, 1000);
        // Colours given to the renderer are 0xRRGGBBAA, while rgb_at answers 0xRRGGBB. This opaque
        // blue therefore reads back as 0x0000FF wherever nothing was drawn.
        renderer->set_clear_color(0x0000FFFF);
    }

    // The colour at (x, y) counted from the top-left pixel, as 0xRRGGBB.
    static uint32_t rgb_at(int x, int y) { return frame_rgb_at(x, y, kSize); }

    mesh_component make_quad(float x0, float y0, float x1, float y1, uint32_t colour) {
        mesh_component c;
        // An EXPECT and not an ASSERT, because the fatal form returns without a value and cannot
        // be used in a function that returns a component.
        EXPECT_TRUE(mesh_component_construct(&c, kPrimitiveTriangleList, 4, 6));
        fill_quad(c, *renderer, x0, y0, x1, y1, colour);
        quads.push_back(c);
        return c;
    }

    // One component through the frame's projection with identity view and world.
    void draw(uint32_t tint, int32_t blend_mode, mesh_component& c) {
        // With view and world both identity, the vertex positions are already frame pixels. In
        // these tests blend mode 1 mixes by the source alpha and 0 writes the colour as it is.
        renderer->draw_mesh(projection, identity, identity, tint, blend_mode, c);
    }

    // Builds an object that draws itself as one white quad of w by h and puts it into the layer's
    // tree. The position counts from the parent's, and a null parent leaves it counted from the
    // frame's corner. The tests set the tint afterwards, which works because it is read only when
    // the layer draws.
    visobj_2d* make_visual(object* parent, float x, float y, float w, float h) {
        // The full size of visobj_2d has to be asked for, since quad_step casts the object back to
        // that type and reads its size field.
        auto* v = reinterpret_cast<visobj_2d*>(make_object(TYPE_VISOBJ_2D, nullptr, sizeof(visobj_2d)));
        C1__v__PZ9visobj_2d(v);
        v->base.base.type = TYPE_VISOBJ_2D;
        v->position = {x, y};
        v->size = {w, h};
        // The callback reads the size at draw time and fills a quad from (0, 0) to that size.
        // Where the quad lands on screen comes from the object's position, not from its vertices.
        v->base.RENDER_CALLBACK = quad_step;
        layer->tree_add(parent, &v->base.base);
        return v;
    }

    mat4 projection;
    std::vector<mesh_component> quads;
    const mat4 identity = mat4_identity();
};

TEST_F(GlRenderer, DescribesItsGlVersionAndReportsTheDevice) {
    // rfind with start position 0 can match only at the very beginning, so this checks the prefix.
    // The prefix has no digit, so the digit looked for next must come from the text after it.
    EXPECT_EQ(renderer->description.rfind("OpenGL ", 0), 0u) << renderer->description;
    EXPECT_NE(renderer->description.find_first_of("0123456789"), std::string::npos) << "names the version";
    EXPECT_GT(renderer->max_texture_size(), 0);
    EXPECT_TRUE(renderer->has_stencil);
    // The bytes are reversed so that on a little-endian machine they lie in memory as 11 22 33 44,
    // which is red, green, blue, alpha, the order GL reads for RGBA unsigned bytes.
    EXPECT_EQ(renderer->to_device_color(0x11223344), 0x44332211u);
    int32_t presented = renderer->frame_count;
    EXPECT_EQ(renderer->render_refresh(), 0);
    EXPECT_EQ(renderer->frame_count, presented + 1);
}

TEST_F(GlRenderer, ClearsAndDrawsAQuadWhereTheProjectionPutsIt) {
    mesh_component red = make_quad(8, 8, 24, 24, 0xFF0000FF);
    ASSERT_EQ(renderer->begin_frame(), 0);
    draw(0xFFFFFFFF, 1, red);
    glFinish();
    EXPECT_EQ(rgb_at(16, 16), 0xFF0000u) << "the quad lies in the top-left quarter (y grows downwards)";
    // The first pixel of the quad: its centre at 8.5 is just inside the edge at 8.
    EXPECT_EQ(rgb_at(8, 8), 0xFF0000u);
    EXPECT_EQ(rgb_at(40, 40), 0x0000FFu) << "the clear colour elsewhere";
    // This probe catches a flipped y axis. Upside down, the quad would cover rows 40 to 55 and row
    // 48 would be red.
    EXPECT_EQ(rgb_at(16, 48), 0x0000FFu);
    // The count is in triangles, two for each quad.
    EXPECT_EQ(renderer->primitive_count, 2);
    EXPECT_EQ(renderer->end_frame(), 0);
}

// While gathering, draws that differ only in their world wait and reach the device together when
// the gathering ends; a draw may join a batch opened before a draw of another kind that it does not
// meet, while one that overlaps an earlier draw still lies over it.
TEST_F(GlRenderer, GatheredDrawsReachTheDeviceInTheirOrder) {
    mesh_component red = make_quad(0, 0, 16, 16, 0xFF0000FF);
    mesh_component green = make_quad(0, 0, 16, 16, 0x00FF00FF);
    mesh_component white = make_quad(0, 0, 16, 16, 0xFFFFFFFF);
    ASSERT_EQ(renderer->begin_frame(), 0);
    // set_gathering returns the state it replaces: false here, and true when gathering is ended
    // below.
    EXPECT_FALSE(renderer->set_gathering(true));
    // The four quads land at 8 to 24, 16 to 32 and 40 to 56 on both axes, and the last at x 40 to
    // 56, y 0 to 16. Only the first two overlap.
    renderer->draw_mesh(projection, identity, mat4_translation(8, 8, 0), 0xFFFFFFFF, 1, red);
    renderer->draw_mesh(projection, identity, mat4_translation(16, 16, 0), 0xFFFFFFFF, 1, green);
    renderer->draw_mesh(projection, identity, mat4_translation(40, 40, 0), 0x00FF00FF, 1, white);
    // This one meets none of the earlier quads, so drawing it together with the first red one
    // changes no pixel.
    renderer->draw_mesh(projection, identity, mat4_translation(40, 0, 0), 0xFFFFFFFF, 1, red);
    glFinish();
    EXPECT_EQ(rgb_at(10, 10), 0x0000FFu) << "nothing reached the device while gathering";
    EXPECT_TRUE(renderer->set_gathering(false));
    glFinish();
    EXPECT_EQ(rgb_at(10, 10), 0xFF0000u) << "each quad where its world puts it";
    // Pixel (20, 20) lies in both the red and the green quad, so it shows which was drawn last.
    // (10, 10) lies in the red one only and (30, 30) in the green one only.
    EXPECT_EQ(rgb_at(20, 20), 0x00FF00u) << "the later draw lies over the earlier one";
    EXPECT_EQ(rgb_at(30, 30), 0x00FF00u);
    EXPECT_EQ(rgb_at(44, 44), 0x00FF00u) << "the tinted quad";
    EXPECT_EQ(rgb_at(44, 4), 0xFF0000u) << "the quad that joined the first run";
    // Four quads of two triangles each. Draws that went out together still count one by one.
    EXPECT_EQ(renderer->primitive_count, 8);

    renderer->set_gathering(true);
    renderer->draw_mesh(projection, identity, mat4_translation(0, 40, 0), 0xFFFFFFFF, 1, red);
    renderer->draw_mesh(projection, identity, mat4_translation(8, 44, 0), 0x00FF00FF, 1, white);
    // This red quad overlaps the tinted one, so it must not join the first red draw. If it did, it
    // would go out before the tinted quad, and pixel (14, 50), which all three cover, would end
    // green.
    renderer->draw_mesh(projection, identity, mat4_translation(12, 48, 0), 0xFFFFFFFF, 1, red);
    renderer->set_gathering(false);
    glFinish();
    EXPECT_EQ(rgb_at(2, 42), 0xFF0000u);
    EXPECT_EQ(rgb_at(10, 46), 0x00FF00u) << "the tinted quad over the first red one";
    EXPECT_EQ(rgb_at(14, 50), 0xFF0000u) << "the second red quad over the tinted one it meets";

    // The quad covers x 48 to 64 and y 20 to 36, which no earlier draw touched, so red at (52, 24)
    // can come only from this call.
    renderer->draw_mesh(projection, identity, mat4_translation(48, 20, 0), 0xFFFFFFFF, 1, red);
    glFinish();
    EXPECT_EQ(rgb_at(52, 24), 0xFF0000u) << "without gathering a draw is on the device at once";
    EXPECT_EQ(renderer->end_frame(), 0);
}

TEST_F(GlRenderer, TintAndBlendModesCombineWithTheFrame) {
    mesh_component white = make_quad(0, 0, 32, 64, 0xFFFFFFFF);
    // Alpha 0x80 is 128 / 255, about 0.502. Over the blue clear colour this gives red 255 × 0.502
    // = 128 and blue 255 × 0.498 = 127. The tolerance of 2 below leaves room for the device's
    // rounding.
    mesh_component half_red = make_quad(32, 0, 64, 64, 0xFF000080);
    renderer->begin_frame();
    draw(0x00FF00FF, 1, white);
    draw(0xFFFFFFFF, 1, half_red);
    glFinish();
    EXPECT_EQ(rgb_at(10, 10), 0x00FF00u) << "the tint colours a white quad";
    uint32_t mixed = rgb_at(50, 10);
    EXPECT_NEAR(int(mixed >> 16), 128, 2) << "normal blending mixes by the source alpha";
    EXPECT_EQ((mixed >> 8) & 0xFF, 0u);
    EXPECT_NEAR(int(mixed & 0xFF), 127, 2);
    renderer->end_frame();
}

TEST_F(GlRenderer, AWireframeComponentDoesNotTurnTheNextOneIntoLines) {
    mesh_component lines = make_quad(0, 0, 32, 32, 0xFF0000FF);
    // The outline includes the edge shared by the two triangles, which runs from corner 0 to
    // corner 2, so here along x = y. Both probes below keep away from that diagonal, or they would
    // hit a line in either mode.
    lines.material.render_mode = RENDER_MODE_WIREFRAME;
    mesh_component filled = make_quad(32, 32, 64, 64, 0x00FF00FF);
    renderer->begin_frame();
    draw(0xFFFFFFFF, 1, lines);
    draw(0xFFFFFFFF, 1, filled);
    glFinish();
    EXPECT_EQ(rgb_at(12, 20), 0x0000FFu) << "the wireframe quad leaves its inside clear";
    EXPECT_EQ(rgb_at(52, 40), 0x00FF00u) << "the following component is filled (off its diagonal)";
    renderer->end_frame();
}

TEST_F(GlRenderer, ABufferCellIsUploadedOnceAndClientMemoryDrawsStillWorkAfterIt) {
    uint32_t cell = 0;
    mesh_component buffered = make_quad(0, 0, 32, 32, 0xFF0000FF);
    // The cell belongs to the caller and must outlive the component's use of it. Zero means
    // nothing is uploaded yet; the first draw stores a buffer name in it.
    buffered.VBO = &cell;
    mesh_component plain = make_quad(32, 32, 64, 64, 0x00FF00FF);
    renderer->begin_frame();
    draw(0xFFFFFFFF, 1, buffered);
    EXPECT_NE(cell, 0u);
    // Only the vertices in client memory turn white. If the second draw uploaded again or read
    // this memory, the probe would be white and not red.
    for (int i = 0; i < 4; ++i) buffered.vertices[i].color = renderer->to_device_color(0xFFFFFFFF);
    draw(0xFFFFFFFF, 1, buffered);
    // While a vertex buffer is bound, GL takes attribute pointers as offsets into it. A draw from
    // client memory therefore works only if the buffered draw before it left no buffer bound.
    draw(0xFFFFFFFF, 1, plain);
    glFinish();
    EXPECT_EQ(rgb_at(10, 20), 0xFF0000u) << "the vertices were uploaded once, at the first draw";
    EXPECT_EQ(rgb_at(52, 40), 0x00FF00u) << "a component without a cell draws from its own memory";
    renderer->end_frame();
    EXPECT_EQ(renderer->release_mesh_buffers(buffered), 0);
    // Releasing also clears the cell, so the name of a deleted buffer is not left behind.
    EXPECT_EQ(cell, 0u);
}

TEST_F(GlRenderer, TheAlphaTestKeepsOnlyFragmentsAboveHalfWhateverTheReference) {
    struct Case {
        float reference;
        uint32_t alpha;
        bool drawn;
    };
    // Alpha 0x70 is about 0.44 and 0x90 about 0.56, one on each side of one half. In the second
    // row 0.44 is above the reference of 0.1 and is still dropped, so the reference is not the
    // threshold. In the last row a reference of 1.0 lets the same alpha through.
    const Case cases[] = {{0.9f, 0x70, false}, {0.1f, 0x70, false}, {0.1f, 0x90, true}, {1.0f, 0x70, true}};
    for (const Case& c : cases) {
        mesh_component quad = make_quad(0, 0, 64, 64, 0xFF000000 | c.alpha);
        quad.material.transparent_alpha_ref = c.reference;
        renderer->begin_frame();
        // Blending would mix the half-transparent red with the clear colour. Without it a fragment
        // that passes is written as pure red, and the comparison can be exact.
        draw(0xFFFFFFFF, 0, quad);  // no blending
        glFinish();
        EXPECT_EQ(rgb_at(30, 30), c.drawn ? 0xFF0000u : 0x0000FFu) << c.reference << " " << c.alpha;
        renderer->end_frame();
    }
}

TEST_F(GlRenderer, ALayerZeroTextureIsSampledAcrossTheQuad) {
    Texture* t = renderer->create_texture(TEXTURE_RGBA, 0, 2, 1);
    ASSERT_NE(t, nullptr);
    const uint8_t texels[8] = {255, 0, 0, 255, 0, 255, 0, 255};  // red, then green
    ASSERT_EQ(renderer->update_texture(t, 0, 0, 2, 1, texels), 0);
    mesh_component textured = make_quad(0, 0, 64, 32, 0xFFFFFFFF);
    textured.material.texture0.TEXTURE = t;
    mesh_component plain = make_quad(0, 32, 64, 64, 0xFFFFFFFF);
    renderer->begin_frame();
    // The two texel centres fall at x = 16 and x = 48. The probes at 5 and 58 lie outside them,
    // where clamped sampling gives one pure texel even with linear filtering.
    draw(0xFFFFFFFF, 1, textured);
    // Drawn straight after the textured quad, so a texture left bound would show up in this one.
    draw(0xFFFFFFFF, 1, plain);
    glFinish();
    EXPECT_EQ(rgb_at(5, 10), 0xFF0000u);
    EXPECT_EQ(rgb_at(58, 10), 0x00FF00u);
    EXPECT_EQ(rgb_at(30, 50), 0xFFFFFFu) << "without a texture the white texture keeps the colour";
    renderer->end_frame();
    // Releasing the texture does not free the Texture object. The test deletes it afterwards,
    // since the release still needs it.
    renderer->release_texture(t);
    delete t;
}

// A draw of one constant colour (white vertices, no texture) runs without texture units; the draws
// after it, textured or vertex-coloured, get their units back. Each row is drawn in turn.
TEST_F(GlRenderer, ConstantColourTexturedAndVertexColouredDrawsFollowOneAnother) {
    Texture* t = renderer->create_texture(TEXTURE_RGBA, 0, 1, 1);
    ASSERT_NE(t, nullptr);
    const uint8_t red[4] = {255, 0, 0, 255};
    ASSERT_EQ(renderer->update_texture(t, 0, 0, 1, 1, red), 0);
    struct Case {
        const char* name;
        // These three are 0xRRGGBBAA and are multiplied channel by channel, along with the texel
        // if there is one. In the first row white × 00FFFF × FFFF00 gives 00FF00. In the last the
        // red texel × 00FFFF gives black.
        uint32_t vertex_colour, diffuse, tint;
        bool textured;
        uint32_t expected;
    } cases[] = {
        {"diffuse times tint", 0xFFFFFFFF, 0x00FFFFFF, 0xFFFF00FF, false, 0x00FF00},
        {"texture after a constant colour", 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, true, 0xFF0000},
        {"vertex colours", 0x0000FFFF, 0xFFFFFFFF, 0xFFFFFFFF, false, 0x0000FF},
        {"constant after vertex colours", 0xFFFFFFFF, 0xFFFFFFFF, 0xFF00FFFF, false, 0xFF00FF},
        {"textured and tinted", 0xFFFFFFFF, 0xFFFFFFFF, 0x00FFFFFF, true, 0x000000},
    };
    // Grey is no row's expected colour. With the usual blue clear colour the row of blue vertex
    // colours would pass even if it were never drawn.
    renderer->set_clear_color(0x808080FF);
    renderer->begin_frame();
    float y = 0;
    for (const Case& c : cases) {
        // Row i covers y from 12 × i to 12 × i + 12 and is probed at its middle, 12 × i + 6. The
        // five rows take 60 of the 64 pixels, so a further row would not fit.
        mesh_component quad = make_quad(0, y, 64, y + 12, c.vertex_colour);
        quad.material.diffuse = c.diffuse;
        if (c.textured) quad.material.texture0.TEXTURE = t;
        draw(c.tint, 1, quad);
        y += 12;
    }
    glFinish();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(rgb_at(30, static_cast<int>(i) * 12 + 6), cases[i].expected) << cases[i].name;
    renderer->end_frame();
    renderer->release_texture(t);
    delete t;
}

TEST_F(GlRenderer, TheLayerDrawsVisualObjectsWithTheirCalculatedTint) {
    visobj_2d* group = make_visual(nullptr, 8, 8, 0, 0);
    group->base.tint = 0x00FFFFFF;  // no red below
    visobj_2d* child = make_visual(&group->base.base, 8, 8, 16, 16);  // at (16, 16) on screen
    child->base.tint = 0xFFFF00FF;
    renderer->begin_frame();
    layer->draw_frame(nullptr, true, true);
    glFinish();
    EXPECT_EQ(rgb_at(20, 20), 0x00FF00u) << "yellow under a tint without red is green";
    // If the child's position were not added to the group's, the child would start at (8, 8) and
    // cover this pixel.
    EXPECT_EQ(rgb_at(12, 12), 0x0000FFu);
    EXPECT_EQ(rgb_at(33, 33), 0x0000FFu);
    EXPECT_EQ(layer->hit(20, 20).size(), 2u) << "group (size 0, bounds grown by its child) and child";
    renderer->end_frame();
}

// A faded-out picture under normal blending is left out; without blending, or while a clip shape
// is written into the stencil buffer, the same draw still counts.
TEST_F(GlRenderer, ADrawWithoutAlphaIsLeftOutOnlyWhereItChangesNothing) {
    mesh_component faded = make_quad(0, 0, 32, 64, 0xFF0000FF);
    mesh_component red = make_quad(0, 0, 64, 64, 0xFF0000FF);
    renderer->begin_frame();
    draw(0xFFFFFF00, 1, faded);
    // The draw is dropped before it is counted, so the counter shows what the pixels cannot:
    // blending alpha 0 would look the same.
    EXPECT_EQ(renderer->primitive_count, 0) << "normal blending of alpha 0 changes no pixel";
    faded.material.diffuse = 0xCCCCCC00;
    draw(0xFFFFFFFF, 1, faded);
    EXPECT_EQ(renderer->primitive_count, 0) << "nor does a diffuse colour of alpha 0";
    // The colour is the red vertex × CCCCCC × the white of the tint, so CC0000. It differs from
    // full red, which lets the stencil check below tell the two draws apart.
    draw(0xFFFFFF00, 0, faded);
    glFinish();
    EXPECT_EQ(renderer->primitive_count, 2) << "without blending the colour is written";
    EXPECT_EQ(rgb_at(10, 10), 0xCC0000u);
    // Mode 1 writes the shapes drawn into the stencil, mode 2 lets drawing through only where they
    // were, and mode 0 turns clipping off.
    renderer->set_stencil_mode(1);
    // The same tint and blend mode as the first draw, which was left out. If it were left out here
    // too, the stencil would stay empty and the red quad would not appear.
    draw(0xFFFFFF00, 1, faded);
    renderer->set_stencil_mode(2);
    draw(0xFFFFFFFF, 1, red);
    renderer->set_stencil_mode(0);
    glFinish();
    EXPECT_EQ(rgb_at(10, 10), 0xFF0000u) << "the transparent clip shape wrote the stencil";
    EXPECT_EQ(rgb_at(50, 10), 0x0000FFu) << "outside it nothing is drawn";
    renderer->end_frame();
}

TEST_F(GlRenderer, StencilClippingKeepsDrawingInsideTheClipShape) {
    // Built by hand and not through make_visual, because the clip shape must stay out of the
    // layer's tree. It is reached only through clip_object.
    auto* clip = reinterpret_cast<visobj_2d*>(make_object(TYPE_VISOBJ_2D, nullptr, sizeof(visobj_2d)));
    C1__v__PZ9visobj_2d(clip);
    clip->base.base.type = TYPE_VISOBJ_2D;
    clip->size = {16, 16};
    clip->position = {4, 4};
    clip->base.RENDER_CALLBACK = quad_step;
    visobj_2d* clipped = make_visual(nullptr, 0, 0, 64, 64);
    clipped->base.tint = 0xFF0000FF;
    clipped->clip_object = &clip->base.base;
    // It lies outside the clip shape, which covers 4 to 20, so it would vanish if the stencil test
    // were still on when its turn came.
    visobj_2d* after = make_visual(nullptr, 40, 40, 8, 8);
    after->base.tint = 0x00FF00FF;
    renderer->begin_frame();
    layer->draw_frame(nullptr, true, true);
    glFinish();
    EXPECT_EQ(rgb_at(10, 10), 0xFF0000u) << "inside the clip shape";
    EXPECT_EQ(rgb_at(30, 30), 0x0000FFu) << "outside it nothing was drawn";
    // This pixel would be red if the clip shape's position were ignored and it started at (0, 0).
    EXPECT_EQ(rgb_at(2, 2), 0x0000FFu);
    EXPECT_EQ(rgb_at(44, 44), 0x00FF00u) << "stencil is off again for what follows";
    renderer->end_frame();
}

TEST_F(GlRenderer, TexturesRoundTripAndSubRectanglesUpdateInPlace) {
    Texture* t = renderer->create_texture(TEXTURE_RGBA, 0, 4, 4);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(renderer->texture_count, 1);
    std::vector<uint8_t> pixels(4 * 4 * 4);
    // The largest value is 63 × 3 = 189, so nothing wraps and all 64 bytes differ. A swapped
    // channel, texel or row would show.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 3);
    ASSERT_EQ(renderer->update_texture(t, 0, 0, 4, 4, pixels.data()), 0);
    const uint8_t one[4] = {1, 2, 3, 4};
    ASSERT_EQ(renderer->update_texture(t, 1, 2, 1, 1, one), 0);
    // Mirrors the one-texel update in the expected bytes: column 1 of row 2 in a texture 4 wide
    // starts at byte (2 × 4 + 1) × 4 = 36.
    std::copy(one, one + 4, &pixels[(2 * 4 + 1) * 4]);
    std::vector<uint8_t> back(pixels.size());
    ASSERT_EQ(renderer->read_texture(t, 0, 0, 4, 4, back.data()), 0);
    EXPECT_EQ(back, pixels);
    // Column 3 plus width 2 is 5, beyond the width of 4. The refusal has to come before any pixel
    // is read, as the source holds one texel and not four.
    EXPECT_EQ(renderer->update_texture(t, 3, 3, 2, 2, one), -1) << "a rectangle beyond the texture is refused";
    EXPECT_EQ(renderer->create_texture(5, 0, 4, 4), nullptr) << "an unknown kind is refused";
    EXPECT_EQ(renderer->release_texture(t), 0);
    EXPECT_EQ(renderer->texture_count, 0);
    delete t;
}

TEST_F(GlRenderer, AnErrorLeftByEarlierGlCallsDoesNotFailTheNextTexture) {
    // GL keeps an error flag until glGetError fetches it, so this one is still pending when
    // create_texture starts.
    glEnable(GL_INVALID_ENUM);  // not a capability: leaves GL_INVALID_ENUM in the error flags
    Texture* t = renderer->create_texture(TEXTURE_RGB, 0, 8, 8);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(renderer->texture_count, 1);
    EXPECT_EQ(renderer->release_texture(t), 0);
    delete t;
}

TEST_F(GlRenderer, AMipmappedTextureHasEveryLevelDownToOnePixel) {
    auto* t = static_cast<OpenGLTexture*>(renderer->create_texture(TEXTURE_RGBA, kTextureMipmaps, 256, 64));
    ASSERT_NE(t, nullptr);
    std::vector<uint8_t> pixels(256 * 64 * 4, 200);
    ASSERT_EQ(renderer->update_texture(t, 0, 0, 256, 64, pixels.data()), 0);
    glBindTexture(GL_TEXTURE_2D, t->texture_name);
    // Each level halves both sides, and a side that has reached 1 stays there: the height gets
    // there at level 6, the width at level 8. GL reports size 0 for a level that does not exist,
    // so a missing one fails here.
    const int expected[][2] = {{128, 32}, {64, 16}, {32, 8}, {16, 4}, {8, 2}, {4, 1}, {2, 1}, {1, 1}};
    for (int level = 1; level <= 8; ++level) {
        GLint w = 0, h = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
        EXPECT_EQ(w, expected[level - 1][0]) << "level " << level;
        EXPECT_EQ(h, expected[level - 1][1]) << "level " << level;
    }
    renderer->release_texture(t);
    delete t;
}

// A material asking for mipmaps over a texture made without them (mipmapping switched off, as the
// player's start-up does) samples the texture's own pixels, not the white of an incomplete texture.
TEST_F(GlRenderer, AMaterialAskingForMipmapsOfATextureWithoutThemDrawsItsPixels) {
    TextureMipmappingQuery wired = set_texture_mipmapping_query([] { return false; });
    Texture* t = renderer->create_texture(TEXTURE_RGBA, kTextureMipmaps, 2, 1);
    // The earlier query goes back before the first assertion, because a failed ASSERT leaves the
    // test at once and would carry the replaced query into later tests.
    set_texture_mipmapping_query(wired);
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->mipmaps);
    const uint8_t texels[8] = {255, 0, 0, 255, 0, 255, 0, 255};  // red, then green
    ASSERT_EQ(renderer->update_texture(t, 0, 0, 2, 1, texels), 0);
    mesh_component textured = make_quad(0, 0, 64, 32, 0xFFFFFFFF);
    textured.material.texture0.TEXTURE = t;
    // The material now claims mipmaps while the texture's own flag is false, and the draw has to
    // go by the texture.
    textured.material.texture0.has_mipmaps = true;
    renderer->begin_frame();
    draw(0xFFFFFFFF, 1, textured);
    glFinish();
    EXPECT_EQ(rgb_at(5, 10), 0xFF0000u);
    EXPECT_EQ(rgb_at(58, 10), 0x00FF00u);
    renderer->end_frame();
    renderer->release_texture(t);
    delete t;
}

TEST_F(GlRenderer, ARenderTargetCatchesTheDrawingAndIsNotPresented) {
    Texture* target = renderer->create_texture(TEXTURE_RGBA, 0, 16, 16);
    ASSERT_NE(target, nullptr);
    mesh_component red = make_quad(0, 0, 64, 32, 0xFF0000FF);
    ASSERT_EQ(renderer->set_render_target(target), 0);
    EXPECT_TRUE(target->flags & kTextureRenderTarget);
    int32_t presented = renderer->frame_count;
    // The projection still spans 64 units, so the 16-pixel viewport shrinks the picture by four.
    // The red quad's 32 units of height become the upper 8 rows of the target.
    renderer->set_viewport(0, 0, 16, 16);
    renderer->begin_frame();
    draw(0xFFFFFFFF, 1, red);
    renderer->end_frame();
    EXPECT_EQ(renderer->frame_count, presented) << "a frame drawn into a target is not presented";
    ASSERT_EQ(renderer->set_render_target(nullptr), 0);
    std::vector<uint8_t> texels(16 * 16 * 4);
    ASSERT_EQ(renderer->read_texture(target, 0, 0, 16, 16, texels.data()), 0);
    // Rows are stored bottom first: the upper half of the picture is the second half of the rows.
    EXPECT_EQ(texels[(12 * 16 + 8) * 4 + 0], 255);
    EXPECT_EQ(texels[(12 * 16 + 8) * 4 + 2], 0);
    // Row 3 from the bottom is row 12 from the top, below the quad's 8 rows. Row 12 from the
    // bottom is row 3 from the top, inside it.
    EXPECT_EQ(texels[(3 * 16 + 8) * 4 + 0], 0);
    EXPECT_EQ(texels[(3 * 16 + 8) * 4 + 2], 255) << "the clear colour below";
    renderer->release_texture(target);
    delete target;
}

}  // namespace
