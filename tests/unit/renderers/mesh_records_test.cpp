// The texture, material and mesh component records: defaults, copies, making and destroying.
#include <gtest/gtest.h>

#include <cstring>

#include "renderers/mesh_records.h"
#include "renderers/null_renderer.h"

namespace {

// Counts the buffer releases the destroy step asks for.
class ReleaseCounter : public NullRenderer {
public:
    // The size is a placeholder: the test that uses this renderer looks at release calls and not
    // at drawing.
    ReleaseCounter() : NullRenderer(nullptr, 1, 1) {}
    // Notes the component's vertices pointer at the moment of the call, which lets a test tell
    // whether the arrays were already gone when the device buffers were released.
    int32_t release_mesh_buffers(mesh_component& component) override {
        ++releases;
        vertices_when_released = component.vertices;
        return 0;
    }
    int releases = 0;
    // Starts at a non-null address that is compared but not dereferenced. A null here after the
    // test therefore proves that the release ran and saw null vertices, which a null start value
    // could not show.
    vertex* vertices_when_released = reinterpret_cast<vertex*>(1);
};

// Kept at file scope because the callback ignores both its arguments and has nowhere else to
// count. It carries over between tests, so a test sets it to 0 before relying on it.
int g_collision_frees = 0;
void count_collision_free(void*, void*) { ++g_collision_frees; }

// The record is filled with 0x5A bytes first, so a field the constructor leaves unwritten shows up
// as garbage. An untouched float would read about 1.5e16 and an untouched pointer would be
// non-null, so the zero and null checks below prove real writes.
TEST(TextureRecord, ConstructionGivesUnitScaleAndNothingElse) {
    texture t;
    std::memset(&t, 0x5A, sizeof t);
    C1__v__PZ7TEXTURE(&t);
    EXPECT_EQ(t.base.type, TYPE_TEXTURE);
    EXPECT_EQ(t.base.NAMEREF, -1);
    EXPECT_FLOAT_EQ(t.scale.x, 1);
    EXPECT_FLOAT_EQ(t.scale.z, 1);
    EXPECT_FLOAT_EQ(t.translate.y, 0);
    EXPECT_FLOAT_EQ(t.EXTENT.w, 0);
    EXPECT_EQ(t.TEXTURE, nullptr);
    EXPECT_EQ(t.TEXTURE_TYPE, 0);
    EXPECT_FALSE(t.has_mipmaps || t.defer_loading || t.wrap_r);
}

// The header travels with a texture: NAMEREF goes from the constructed -1 to the source's 42.
// Material assignment differs here, as it leaves the target's header alone.
TEST(TextureRecord, AssignmentCopiesTheHeaderToo) {
    texture a{}, b{};
    C1__v__PZ7TEXTURE(&a);
    C1__v__PZ7TEXTURE(&b);
    b.base.NAMEREF = 42;
    b.rotate.y = 30;
    b.wrap_t = true;
    // The target comes first and the source second, as in the other two assignment functions
    // tested here.
    aS__v__PZ7TEXTUREPZ7TEXTURE(&a, &b);
    EXPECT_EQ(a.base.NAMEREF, 42);
    EXPECT_FLOAT_EQ(a.rotate.y, 30);
    EXPECT_TRUE(a.wrap_t);
}

// Uses the same 0x5A fill as the texture test. It also reaches into texture1 and texture3, because
// constructing a material has to construct its nested texture layers too: a unit scale there
// cannot come from zeroing alone.
TEST(Material, ConstructionGivesTheDefaults) {
    material m;
    std::memset(&m, 0x5A, sizeof m);
    C1__v__PZ8material(&m);
    EXPECT_EQ(m.base.type, TYPE_MATERIAL);
    EXPECT_EQ(m.ambient, 0x333333FFu);
    EXPECT_EQ(m.diffuse, 0xCCCCCCFFu);
    EXPECT_EQ(m.specular, 0x000000FFu);
    EXPECT_EQ(m.emissive, 0x000000FFu);
    EXPECT_FLOAT_EQ(m.transparent_alpha_ref, 1.0f);
    EXPECT_FLOAT_EQ(m.shininess, 0);
    EXPECT_FLOAT_EQ(m.texture3.scale.y, 1);
    EXPECT_EQ(m.texture1.TEXTURE, nullptr);
    EXPECT_EQ(m.effect, nullptr);
    EXPECT_EQ(m.render_mode, RENDER_MODE_NORMAL);
    EXPECT_TRUE(m.gouraud_shading && m.lighting && m.zbuffer && m.zwrite_enable && m.bilinear_filter);
    EXPECT_FALSE(m.backface_culling || m.trilinear_filter || m.anisotropic_filter || m.normalize_normals ||
                 m.additive_color || m.transparent_alpha_channel);
}

// Source and target get different names and layers, so a plain whole-struct copy would fail:
// NAMEREF would become 7 instead of staying 3. One nested texture field, one integer and one
// switch stand for the values that must come across.
TEST(Material, AssignmentCopiesTheValuesAndKeepsTheTargetsHeader) {
    material target{}, source{};
    C1__v__PZ8material(&target);
    C1__v__PZ8material(&source);
    // An invented address, used for comparison and not dereferenced by the test. The source gets
    // another one, so the two headers can be told apart.
    Layer* const target_layer = reinterpret_cast<Layer*>(uintptr_t{0x1000});
    target.base.NAMEREF = 3;
    target.base.LAYER = target_layer;
    source.base.NAMEREF = 7;
    source.base.LAYER = reinterpret_cast<Layer*>(uintptr_t{0x2000});
    source.texture2.lod_bias = 1.5f;
    source.smoothing_group = 4;
    source.additive_color = true;
    aS__v__PZ8materialPZ8material(&target, &source);
    EXPECT_EQ(target.base.NAMEREF, 3) << "the target keeps its own name";
    EXPECT_EQ(target.base.LAYER, target_layer) << "and its own layer";
    EXPECT_EQ(target.base.type, TYPE_MATERIAL);
    EXPECT_FLOAT_EQ(target.texture2.lod_bias, 1.5f);
    EXPECT_EQ(target.smoothing_group, 4);
    EXPECT_TRUE(target.additive_color);
}

// The component constructor also builds the embedded material, hence the grey diffuse colour and
// lighting switched on, while the component's own fields checked here end up zero, null or false
// despite the 0x5A fill.
TEST(MeshComponent, ConstructionGivesMaterialDefaultsAndNothingElse) {
    mesh_component c;
    std::memset(&c, 0x5A, sizeof c);
    C1__v__PZ14mesh_component(&c);
    EXPECT_EQ(c.material.diffuse, 0xCCCCCCFFu);
    EXPECT_TRUE(c.material.lighting);
    EXPECT_FLOAT_EQ(c.centre.x, 0);
    EXPECT_EQ(c.vertex_count, 0);
    EXPECT_EQ(c.vertices, nullptr);
    EXPECT_EQ(c.owner, nullptr);
    EXPECT_FALSE(c.is_static);
    EXPECT_EQ(c.opc_temporal_cache, 0);
}

// Each copy owns what it points to: destroying source and copy frees every array once (the tracked
// allocator and the sanitizers catch a double free), and the copy makes its own device buffers and
// collision model.
TEST(MeshComponent, AssignmentCopiesTheArraysAndTakesNoBuffers) {
    mesh_component source, target;
    ASSERT_TRUE(mesh_component_construct(&source, kPrimitiveTriangleList, 3, 3));
    // The target starts with larger arrays, 4 vertices and 6 indices, so the assignment has to
    // replace existing storage and shrink both counts to 3 rather than fill an empty component.
    ASSERT_TRUE(mesh_component_construct(&target, kPrimitiveTriangleList, 4, 6));
    source.vertices[1].position = vec3{1, 2, 3};
    source.indices[0] = 0, source.indices[1] = 1, source.indices[2] = 2;
    source.native = vec3{1, 2, 3};
    source.material.diffuse = 0x11223344;
    // Only the address of this local matters: it stands for a device buffer, giving the source a
    // non-null pointer that the copy must not take over.
    int device_buffer = 0;
    source.vertex_buffer = &device_buffer;
    source.last_vertex_length = 3;
    aS__v__PZ14mesh_componentPZ14mesh_component(&target, &source);
    ASSERT_NE(target.vertices, nullptr);
    ASSERT_NE(target.indices, nullptr);
    EXPECT_NE(target.vertices, source.vertices);
    EXPECT_NE(target.indices, source.indices);
    EXPECT_EQ(target.vertex_count, 3);
    EXPECT_EQ(target.index_count, 3);
    EXPECT_FLOAT_EQ(target.vertices[1].position.y, 2);
    EXPECT_EQ(target.indices[2], 2);
    EXPECT_EQ(target.vertex_buffer, nullptr) << "device buffers stay the source's";
    EXPECT_EQ(target.last_vertex_length, 0);
    EXPECT_EQ(target.opc_tree, nullptr);
    EXPECT_FLOAT_EQ(target.native.z, 3);
    EXPECT_EQ(target.material.diffuse, 0x11223344u);
    // Changing the source after the assignment exposes shared storage: with a shared array the
    // target's y would turn from 2 into 9.
    source.material.diffuse = 0;
    source.vertices[1].position.y = 9;
    EXPECT_EQ(target.material.diffuse, 0x11223344u) << "the material is a copy";
    EXPECT_FLOAT_EQ(target.vertices[1].position.y, 2) << "the vertices are a copy";
    // The pointer refers to a local variable, so it is cleared before the destroy step could treat
    // it as a real device buffer.
    source.vertex_buffer = nullptr;
    mesh_component_destroy(&source);
    mesh_component_destroy(&target);
}

// The colour is the exception to zeroing: all bits are set, so a new vertex is opaque white, while
// position and binormal start at 0. The ambient check shows that making a component also gives its
// material the defaults.
TEST(MeshComponent, MadeComponentsHaveWhiteZeroedVertices) {
    mesh_component c;
    ASSERT_TRUE(mesh_component_construct(&c, kPrimitiveTriangleList, 4, 6));
    EXPECT_EQ(c.primitive_type, kPrimitiveTriangleList);
    EXPECT_EQ(c.index_count, 6);
    ASSERT_NE(c.vertices, nullptr);
    ASSERT_NE(c.indices, nullptr);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(c.vertices[i].color, 0xFFFFFFFFu);
        EXPECT_FLOAT_EQ(c.vertices[i].position.x, 0);
        EXPECT_FLOAT_EQ(c.vertices[i].binormal.z, 0);
    }
    EXPECT_EQ(c.material.ambient, 0x333333FFu);
    mesh_component_destroy(&c);
}

// The destroy step takes no renderer or releaser argument and finds both through global settings,
// so they must be installed before it runs. The arrays go first, then the device buffers, and the
// pointers checked afterwards are null.
TEST(MeshComponent, DestroyFreesArraysThenReleasesDeviceBuffers) {
    ReleaseCounter renderer;
    set_active_renderer(&renderer);
    set_collision_model_releaser(count_collision_free);
    g_collision_frees = 0;
    mesh_component c;
    ASSERT_TRUE(mesh_component_construct(&c, kPrimitiveTriangleList, 3, 3));
    // Stands for a collision model by address alone. This works because the installed releaser
    // counts the call and frees nothing.
    int collision_model = 0;
    c.opc_tree = &collision_model;
    mesh_component_destroy(&c);
    EXPECT_EQ(g_collision_frees, 1);
    EXPECT_EQ(renderer.releases, 1);
    EXPECT_EQ(renderer.vertices_when_released, nullptr) << "arrays are freed before the buffers";
    EXPECT_EQ(c.indices, nullptr);
    EXPECT_EQ(c.opc_tree, nullptr);
    // Both globals are reset before the test ends. The renderer is a local, so leaving it active
    // would give later tests a dangling pointer.
    set_collision_model_releaser(nullptr);
    set_active_renderer(nullptr);
}

// Zero counts are valid input: making the component still succeeds, both array pointers stay null,
// and the destroy step has to accept them that way.
TEST(MeshComponent, MadeWithoutGeometryHasNoArrays) {
    mesh_component c;
    ASSERT_TRUE(mesh_component_construct(&c, kPrimitiveTriangleList, 0, 0));
    EXPECT_EQ(c.vertices, nullptr);
    EXPECT_EQ(c.indices, nullptr);
    mesh_component_destroy(&c);
}

}  // namespace
