// The renderer interface's defaults and the state cache of the null renderer.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "renderers/mesh_records.h"
#include "renderers/null_renderer.h"
#include "renderers/shader.h"

namespace {

// Checks the state cache that sits between callers and a device: a setter compares the new value
// with the stored one and raises a dirty flag when they differ. The usual course of a test is to
// set a known state, lower the flags, change one thing and read which flags came up. CacheRenderer
// supplies the log and the flag reset for this, while BareRenderer overrides nothing, so that
// calls reach the base class defaults. The later tests cover texture sizes, the link between a
// dying texture and the active renderer's cache, and shader source tracking. Tests that change a
// global setting put it back before they end.
class BareRenderer : public Renderer {
public:
    BareRenderer() : Renderer(nullptr, 640, 480) {}
};

// Records the calls draw_mesh makes and refuses every draw.
class CacheRenderer : public NullRenderer {
public:
    CacheRenderer() : NullRenderer(nullptr, 800, 600) {}
    using NullRenderer::count_texture_created;
    using NullRenderer::count_texture_dropped;

    // Refuses with -1 so that a test can see whether draw_mesh passes the refusal on to its
    // caller.
    int32_t draw_mesh_component(mesh_component&) override {
        calls.push_back("draw");
        return -1;
    }
    // Logs first, then forwards, so the real caching and flag raising still happen. The other
    // logging setters work the same way.
    int32_t set_projection_matrix(const RenderMatrix& m) override {
        calls.push_back("projection");
        return NullRenderer::set_projection_matrix(m);
    }
    int32_t set_view_matrix(const RenderMatrix& m) override {
        calls.push_back("view");
        return NullRenderer::set_view_matrix(m);
    }
    int32_t set_world_matrix(const RenderMatrix& m) override {
        calls.push_back("world");
        return NullRenderer::set_world_matrix(m);
    }
    int32_t set_tint(uint32_t c) override {
        calls.push_back("tint");
        return NullRenderer::set_tint(c);
    }
    int32_t set_blend_mode(int32_t b) override {
        calls.push_back("blend");
        return NullRenderer::set_blend_mode(b);
    }
    // Clears the whole flag record at once. A new renderer starts with its flags raised, so
    // without this step a raised flag would not prove that the next call raised it.
    void lower_flags() { std::memset(&dirty, 0, sizeof dirty); }

    std::vector<std::string> calls;
};

// The elements after the first stay zero, so matrix_of(1, false) is not an identity matrix by
// value. The identity flag is set independently of the values, which lets a test make the two
// disagree.
RenderMatrix matrix_of(float first, bool identity) {
    RenderMatrix m{};
    m.m[0] = first;
    m.identity = identity ? 1 : 0;
    return m;
}

material default_material() {
    material m{};
    C1__v__PZ8material(&m);
    return m;
}

// A stand-in device texture with the kind and size given.
std::unique_ptr<Texture> make_texture(uint32_t kind = TEXTURE_RGBA, uint32_t flags = 0) {
    // Builds the texture directly, since the null renderer's create_texture returns null. The size
    // is 4 by 2 pixels, so the default kind takes 4 * 2 * 4 = 32 bytes.
    return std::make_unique<Texture>(kind, flags, 4, 2);
}

// The viewport comes from the constructor's 800 by 600. The flags start raised although nothing
// has been set, so a first use treats the whole state as changed.
TEST(NullRenderer, StartsWithTheDocumentedStateAndEveryFlagRaised) {
    CacheRenderer r;
    EXPECT_EQ(r.viewport.right, 800);
    EXPECT_EQ(r.viewport.bottom, 600);
    EXPECT_EQ(r.clear_color, 0xFFFFFFFFu);
    EXPECT_EQ(r.ambient_light, 0x000000FFu);
    EXPECT_TRUE(r.fog.linear);
    EXPECT_FLOAT_EQ(r.fog.end, 100.0f);
    EXPECT_EQ(r.blend_mode, 1);
    EXPECT_EQ(r.color_mask, 0xF);
    EXPECT_TRUE(r.projection.identity && r.view.identity && r.world.identity);
    EXPECT_EQ(r.material_cache.diffuse, 0xCCCCCCFFu);
    EXPECT_TRUE(r.dirty.viewport && r.dirty.blend_mode && r.dirty.material.changed);
    EXPECT_TRUE(r.dirty.material.layers[3].wrap_r && r.dirty.material.transparent_alpha_channel);
    EXPECT_TRUE(r.is_ready());
}

// Each case runs on a fresh renderer and sets the same value twice, lowering the flags before both
// calls. The first call must raise the flag and the second must not. The values therefore have to
// differ from the starting state: blend mode 7 works because the default is 1, whereas 1 would
// fail the first check.
TEST(NullRenderer, SettingTheSameStateTwiceRaisesItsFlagOnlyOnce) {
    struct Case {
        const char* name;
        std::function<void(CacheRenderer&)> set;
        std::function<bool(const CacheRenderer&)> flag;
    };
    const std::vector<Case> cases = {
            {"clear colour", [](CacheRenderer& r) { r.set_clear_color(0x102030FF); },
             [](const CacheRenderer& r) { return r.dirty.clear_color; }},
            {"ambient", [](CacheRenderer& r) { r.set_ambient_light(0x203040FF); },
             [](const CacheRenderer& r) { return r.dirty.ambient_light; }},
            {"tint", [](CacheRenderer& r) { r.set_tint(0x80808080); }, [](const CacheRenderer& r) { return r.dirty.tint; }},
            {"blend mode", [](CacheRenderer& r) { r.set_blend_mode(7); },
             [](const CacheRenderer& r) { return r.dirty.blend_mode; }},
            {"viewport", [](CacheRenderer& r) { r.set_viewport(1, 2, 3, 4); },
             [](const CacheRenderer& r) { return r.dirty.viewport; }},
            {"fog", [](CacheRenderer& r) { r.set_fog(true, 0xFF0000FF, false, 1, 2, 0.5f, true, false); },
             [](const CacheRenderer& r) { return r.dirty.fog; }},
            {"view", [](CacheRenderer& r) { r.set_view_matrix(matrix_of(2, false)); },
             [](const CacheRenderer& r) { return r.dirty.view; }},
            {"world", [](CacheRenderer& r) { r.set_world_matrix(matrix_of(3, false)); },
             [](const CacheRenderer& r) { return r.dirty.world; }},
            {"projection", [](CacheRenderer& r) { r.set_projection_matrix(matrix_of(4, false)); },
             [](const CacheRenderer& r) { return r.dirty.projection; }},
    };
    for (const Case& c : cases) {
        CacheRenderer r;
        r.lower_flags();
        c.set(r);
        EXPECT_TRUE(c.flag(r)) << c.name;
        // Lowered again because the flag is still up from the first call, which would hide whether
        // the second one raised it.
        r.lower_flags();
        c.set(r);
        EXPECT_FALSE(c.flag(r)) << c.name;
    }
}

// The two calls differ in their last argument alone, so the comparison has to reach every fog
// value up to the final one; stopping earlier would miss this change.
TEST(NullRenderer, OneDifferingFogValueIsAChange) {
    CacheRenderer r;
    r.set_fog(true, 0xFF0000FF, false, 1, 2, 0.5f, true, false);
    r.lower_flags();
    r.set_fog(true, 0xFF0000FF, false, 1, 2, 0.5f, true, true);
    EXPECT_TRUE(r.dirty.fog);
    EXPECT_TRUE(r.fog.range_fog);
}

// The flag short-cuts the comparison: two matrices flagged identity count as equal without a look
// at their values. If either lacks the flag, the sixteen values decide.
TEST(NullRenderer, MatricesFlaggedIdentityAreEqualWhateverTheirValues) {
    CacheRenderer r;
    r.lower_flags();
    // The first element is 9, yet the matrix counts as equal to the stored identity. It is not
    // stored either, so m[0] still reads 1 afterwards.
    r.set_view_matrix(matrix_of(9, true));
    EXPECT_FALSE(r.dirty.view);
    EXPECT_FLOAT_EQ(r.view.m[0], 1.0f);
    RenderMatrix unflagged = matrix_of(1, false);  // the identity's values without the flag
    // Element 0 is already 1 from matrix_of, so setting 5, 10 and 15 completes the diagonal of a 4
    // by 4 identity.
    unflagged.m[5] = unflagged.m[10] = unflagged.m[15] = 1;
    r.set_view_matrix(unflagged);
    EXPECT_FALSE(r.dirty.view) << "all sixteen values equal";
    r.set_view_matrix(matrix_of(5, false));
    EXPECT_TRUE(r.dirty.view);
    EXPECT_EQ(r.view.identity, 0);
}

// The arguments are left, top, width and height, but the cache stores edges: 10 + 100 gives right
// 110 and 20 + 50 gives bottom 70.
TEST(NullRenderer, SetViewportTurnsSizeIntoRightAndBottom) {
    CacheRenderer r;
    EXPECT_EQ(r.set_viewport(10, 20, 100, 50), 0);
    EXPECT_EQ(r.viewport.left, 10);
    EXPECT_EQ(r.viewport.top, 20);
    EXPECT_EQ(r.viewport.right, 110);
    EXPECT_EQ(r.viewport.bottom, 70);
}

// A layer without a texture has no visible sampling state, so its field changes are neither
// flagged nor stored. They are picked up by the first call that brings a texture, because the
// cache still holds the old values to compare with.
TEST(NullRenderer, LayerFieldsAreComparedOnlyOnceTheLayerHasATexture) {
    CacheRenderer r;
    auto device = make_texture();
    material m = default_material();
    r.set_material(m);
    r.lower_flags();

    // Both fields now differ from the cache, but TEXTURE is still null, so this call must leave
    // the cached layer as it was.
    m.texture0.wrap_s = true;
    m.texture0.lod_bias = 2;
    r.set_material(m);
    EXPECT_FALSE(r.dirty.material.changed);
    EXPECT_FALSE(r.material_cache.texture0.wrap_s);

    m.texture0.TEXTURE = device.get();
    r.set_material(m);
    // A reference into the renderer's own flags, so the checks further down see the state after
    // later lower_flags and set_material calls without fetching it again.
    const TextureLayerDirty& layer = r.dirty.material.layers[0];
    EXPECT_TRUE(layer.TEXTURE && layer.changed && r.dirty.material.changed);
    EXPECT_TRUE(layer.wrap_s && layer.lod_bias) << "compared in the same call once TEXTURE is stored";
    EXPECT_FALSE(layer.wrap_t || layer.transform);

    r.lower_flags();
    // A rotation change is reported through the shared transform flag. The texture pointer is the
    // same as before, so its own flag stays down, and so does the neighbouring layer's.
    m.texture0.rotate.z = 90;
    r.set_material(m);
    EXPECT_TRUE(layer.transform);
    EXPECT_FALSE(layer.TEXTURE);
    EXPECT_FLOAT_EQ(r.material_cache.texture0.rotate.z, 90);
    EXPECT_FALSE(r.dirty.material.layers[1].changed);
}

// These fields bypass the flags, so code that waits for a flag will not notice them. Layer 0's
// extent is stored even though the layer has no texture; layer 1's stays 0, and the cached
// smoothing group stays 0 although 3 was passed in.
TEST(NullRenderer, ExtentAndSmoothingGroupAreTakenWithoutRaisingFlags) {
    CacheRenderer r;
    material m = default_material();
    r.set_material(m);
    r.lower_flags();
    m.texture0.EXTENT = vec4{1, 2, 3, 4};
    m.texture1.EXTENT = vec4{5, 6, 7, 8};
    m.smoothing_group = 3;
    r.set_material(m);
    EXPECT_FALSE(r.dirty.material.changed);
    EXPECT_FLOAT_EQ(r.material_cache.texture0.EXTENT.w, 4);
    EXPECT_FLOAT_EQ(r.material_cache.texture1.EXTENT.x, 0) << "only layer 0 keeps its extent";
    EXPECT_EQ(r.material_cache.smoothing_group, 0);
}

// The default material is set first so that the cache matches it, and then a single field changes.
// The field's own flag and the overall changed flag must both rise, while the untouched diffuse
// colour serves as the control that unrelated flags stay down.
TEST(NullRenderer, EachMaterialSwitchRaisesItsOwnFlag) {
    struct Case {
        const char* name;
        std::function<void(material&)> change;
        std::function<bool(const MaterialDirty&)> flag;
    };
    const std::vector<Case> cases = {
            {"ambient", [](material& m) { m.ambient = 1; }, [](const MaterialDirty& d) { return d.ambient; }},
            {"transparent_alpha_ref", [](material& m) { m.transparent_alpha_ref = 0.5f; },
             [](const MaterialDirty& d) { return d.transparent_alpha_ref; }},
            {"render_mode", [](material& m) { m.render_mode = RENDER_MODE_WIREFRAME; },
             [](const MaterialDirty& d) { return d.render_mode; }},
            {"lighting", [](material& m) { m.lighting = false; }, [](const MaterialDirty& d) { return d.lighting; }},
            {"additive_color", [](material& m) { m.additive_color = true; },
             [](const MaterialDirty& d) { return d.additive_color; }},
            {"transparent_alpha_channel", [](material& m) { m.transparent_alpha_channel = true; },
             [](const MaterialDirty& d) { return d.transparent_alpha_channel; }},
    };
    for (const Case& c : cases) {
        CacheRenderer r;
        material m = default_material();
        r.set_material(m);
        r.lower_flags();
        c.change(m);
        r.set_material(m);
        EXPECT_TRUE(c.flag(r.dirty.material) && r.dirty.material.changed) << c.name;
        EXPECT_FALSE(r.dirty.material.diffuse) << c.name;
    }
}

// The setters run even though the matrices and blend mode passed here equal the cached ones:
// skipping repeated state is the setters' work, not draw_mesh's. State has to come before the
// draw, which would otherwise use the previous mesh's values. The draw's -1 is not passed on, so a
// caller cannot detect a refused draw from this result.
TEST(NullRenderer, DrawMeshSetsStateInOrderAndAnswersZeroWhenTheDrawIsRefused) {
    CacheRenderer r;
    mesh_component component{};
    C1__v__PZ14mesh_component(&component);
    RenderMatrix id = matrix_of(1, true);
    EXPECT_EQ(r.draw_mesh(id, id, id, 0xFFFFFFFF, 1, component), 0);
    const std::vector<std::string> expected = {"projection", "view", "world", "tint", "blend", "draw"};
    EXPECT_EQ(r.calls, expected);
}

// Construction raises the viewport flag but mark_all_dirty does not, so code that needs the
// viewport applied again cannot rely on this call for it.
TEST(NullRenderer, MarkAllDirtyLeavesTheViewportFlagAlone) {
    CacheRenderer r;
    r.lower_flags();
    r.mark_all_dirty();
    EXPECT_FALSE(r.dirty.viewport);
    EXPECT_TRUE(r.dirty.clear_color && r.dirty.world && r.dirty.blend_mode);
    EXPECT_TRUE(r.dirty.material.layers[2].has_border && r.dirty.material.effect);
}

TEST(NullRenderer, FramesCountAndDrawNothing) {
    CacheRenderer r;
    // A non-zero start value shows that begin_frame resets the count.
    r.primitive_count = 12;
    EXPECT_EQ(r.begin_frame(), 0);
    EXPECT_EQ(r.primitive_count, 0);
    EXPECT_EQ(r.end_frame(), 0);
    EXPECT_EQ(r.frame_count, 1);
    auto device = make_texture();
    // The null renderer makes no textures, and updating or targeting one is refused with -1 even
    // when a real Texture object is passed. Other calls, such as add_light with a null light,
    // answer 0, so the answers are not uniform and each is pinned separately.
    EXPECT_EQ(r.create_texture(TEXTURE_RGBA, 0, 4, 4), nullptr);
    EXPECT_EQ(r.update_texture(device.get(), 0, 0, 1, 1, nullptr), -1);
    EXPECT_EQ(r.set_render_target(device.get()), -1);
    EXPECT_EQ(r.reserved(7), 0);
    EXPECT_EQ(r.add_light(nullptr), 0);
    EXPECT_EQ(r.set_stencil_mode(1), -1);
    EXPECT_EQ(r.max_texture_size(), -1);
}

// Sizes add up by kind: 512 * 512 * 4 = 1048576 bytes for the RGBA texture and 16 * 16 * 1 = 256
// for the alpha one. Dropping the first must subtract exactly what it added, leaving one texture
// of 256 bytes.
TEST(NullRenderer, TextureAccountingSumsByteSizes) {
    CacheRenderer r;
    Texture a(TEXTURE_RGBA, 0, 512, 512);  // 1 MiB
    Texture b(TEXTURE_ALPHA, 0, 16, 16);
    r.count_texture_created(a, 3, false);
    r.count_texture_created(b, 3, true);
    EXPECT_EQ(r.texture_count, 2);
    EXPECT_EQ(r.texture_bytes, 1024u * 1024u + 256u);
    r.count_texture_dropped(a, 3, false);
    EXPECT_EQ(r.texture_count, 1);
    EXPECT_EQ(r.texture_bytes, 256u);
}

// The base class refuses with -1 where the null renderer answers 0, as begin_frame and
// set_viewport show. The exceptions are the readiness check, the colour conversion, which returns
// its input unchanged, and the two capability questions, which answer no.
TEST(Renderer, BareDefaultsRefuseAndForwardTheViewport) {
    BareRenderer r;
    EXPECT_TRUE(r.is_ready());
    EXPECT_EQ(r.viewport.right, 640);
    EXPECT_EQ(r.begin_frame(), -1);
    EXPECT_EQ(r.set_clear_color(0), -1);
    EXPECT_EQ(r.set_viewport(0, 0, 1, 1), -1);
    EXPECT_EQ(r.reserved(0), -1);
    EXPECT_EQ(r.to_device_color(0x11223344), 0x11223344u);
    EXPECT_FALSE(r.supports_npot_textures());
    EXPECT_FALSE(r.prefers_dedicated_textures());
}

TEST(Texture, SizesFollowTheKind) {
    struct Case {
        uint32_t kind;
        int32_t bytes_per_pixel;
    };
    // Kinds 5 and 0 are unknown values and give 0 bytes per pixel, hence a byte size of 0 rather
    // than an error. For the known kinds, 10 * 3 = 30 pixels give 30, 90 or 120 bytes.
    const Case cases[] = {{TEXTURE_ALPHA, 1}, {TEXTURE_RGB, 3}, {TEXTURE_BGR, 3}, {TEXTURE_RGBA, 4}, {5, 0}, {0, 0}};
    for (const Case& c : cases) {
        Texture t(c.kind, 0, 10, 3);
        EXPECT_EQ(t.bytes_per_pixel, c.bytes_per_pixel) << c.kind;
        EXPECT_EQ(t.byte_size, 30 * c.bytes_per_pixel) << c.kind;
    }
}

// Global because the query installed below is a lambda without captures, which can reach only
// variables of static storage.
bool g_test_mipmapping = true;

TEST(Texture, MipmapFlagIsDroppedWhileTheQuerySaysMipmappingIsOff) {
    // Installing a query returns the previous one, which is kept so that it can be put back for
    // later tests.
    TextureMipmappingQuery wired = set_texture_mipmapping_query([] { return g_test_mipmapping; });
    g_test_mipmapping = true;
    EXPECT_TRUE(Texture(TEXTURE_RGBA, 3, 1, 1).mipmaps);
    g_test_mipmapping = false;
    // The same flags value, 3, is used in both runs. With mipmapping off the texture loses the
    // mipmap bit and keeps kTextureRenderTarget. The decision is made at construction: the old
    // query is restored before the checks, and t still reports no mipmaps.
    Texture t(TEXTURE_RGBA, 3, 1, 1);
    set_texture_mipmapping_query(wired);
    EXPECT_EQ(t.flags, kTextureRenderTarget);
    EXPECT_FALSE(t.mipmaps);
}

// The cache holds a plain pointer, so a texture's destruction has to clear it through the active
// renderer. A stale pointer would be worse than dangling: a new texture placed at the same address
// would compare equal, and its flag would not rise.
TEST(Texture, DestroyingACachedTextureClearsTheCachedLayer) {
    CacheRenderer r;
    set_active_renderer(&r);
    auto device = make_texture();
    material m = default_material();
    m.texture2.TEXTURE = device.get();
    r.set_material(m);
    device.reset();
    EXPECT_EQ(r.material_cache.texture2.TEXTURE, nullptr);

    // This allocation may reuse the address just freed, which is the case where a stale cache
    // entry would hide the change.
    auto other = make_texture();
    m.texture2.TEXTURE = other.get();
    r.lower_flags();
    r.set_material(m);
    EXPECT_TRUE(r.dirty.material.layers[2].TEXTURE);
    // Locals are destroyed after this line, so the remaining texture dies with no active renderer
    // set, and the global does not outlive the renderer it pointed to.
    set_active_renderer(nullptr);
}

// Both objects are called through a Shader pointer, so the results come from virtual dispatch: the
// base class answers -1 to each step and NullShader overrides them to answer 0.
TEST(Shader, BaseRefusesAndNullShaderAccepts) {
    Shader base;
    NullShader null_shader;
    mesh_component component{};
    for (Shader* s : {static_cast<Shader*>(&base), static_cast<Shader*>(&null_shader)}) {
        int32_t expected = s == &base ? -1 : 0;
        EXPECT_EQ(s->compile_vertex_program("v"), expected);
        EXPECT_EQ(s->link(), expected);
        EXPECT_EQ(s->unbind(), expected);
        EXPECT_EQ(s->disable_vertex_attributes(component), expected);
    }
}

// A setter compares the new text with the stored one and raises the flag of its own side only when
// they differ. Setting the empty text on a new shader therefore changes nothing.
TEST(Shader, SourceChangesRaiseTheirSideOnly) {
    NullShader s;
    s.set_vertex_source("");
    EXPECT_FALSE(s.vertex_dirty) << "same as the empty text stored";
    s.set_vertex_source("void main() {}");
    EXPECT_TRUE(s.vertex_dirty);
    EXPECT_FALSE(s.fragment_dirty);
    // The setters do not lower a flag themselves, so the test does it by hand before repeating the
    // same source.
    s.vertex_dirty = false;
    s.set_vertex_source("void main() {}");
    EXPECT_FALSE(s.vertex_dirty);
    s.set_fragment_source("x");
    EXPECT_TRUE(s.fragment_dirty);
    EXPECT_EQ(s.fragment_program, "x");
}

}  // namespace
