// Model data: adding components, cloning, un-welding with bone weights, flat and smooth normals with
// the tangent frame, and choosing readers and writers by extension.
#include "support/models/model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/models/model_files.h"

namespace {

// Fields not set here are zero, normal and tangent included. Leaving out u and v puts all corners
// at one texture coordinate, which the tests use to get a degenerate texture mapping.
vertex at(float x, float y, float z, float u = 0, float v = 0) {
    vertex out{};
    out.position = vec3{x, y, z};
    out.uv = vec2{u, v};
    out.color = 0xFFFFFFFF;
    return out;
}

float dot(const vec3& a, const vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float length(const vec3& a) { return std::sqrt(dot(a, a)); }

// The tolerance is absolute and applies to each coordinate on its own, which suits the unit-sized
// vectors compared here.
void expect_vec(const vec3& got, float x, float y, float z) {
    EXPECT_NEAR(got.x, x, 1e-5);
    EXPECT_NEAR(got.y, y, 1e-5);
    EXPECT_NEAR(got.z, z, 1e-5);
}

// A unit quad in the xy plane with u along x and v along y: two triangles over four vertices.
mesh_component* add_quad(Model& model) {
    // The corners run counterclockwise seen from +z, so both triangles face +z: edges (1,0,0) and
    // (1,1,0) have the cross product (0,0,1). Vertices 0 and 2 lie on the diagonal and are used by
    // both triangles.
    std::vector<vertex> vertices = {at(0, 0, 0, 0, 0), at(1, 0, 0, 1, 0), at(1, 1, 0, 1, 1), at(0, 1, 0, 0, 1)};
    std::vector<uint16_t> indices = {0, 1, 2, 0, 2, 3};
    return model.add_mesh_component(vertices, indices, kPrimitiveTriangleList);
}

TEST(Model, AddComponentTakesTheListsAndRefusesBadIndices) {
    Model model;
    std::vector<vertex> vertices = {at(0, 0, 0), at(1, 0, 0), at(0, 1, 0)};
    // Index 3 is one past the last of the three vertices, the smallest index that must be refused.
    std::vector<uint16_t> bad = {0, 1, 3};
    EXPECT_EQ(model.add_mesh_component(vertices, bad, kPrimitiveTriangleList), nullptr);
    // A refused call leaves the caller's vertices in place, and the second call below relies on
    // this by passing the same list again.
    EXPECT_EQ(vertices.size(), 3u);
    std::vector<uint16_t> good = {0, 1, 2};
    mesh_component* c = model.add_mesh_component(vertices, good, kPrimitiveTriangleList);
    ASSERT_NE(c, nullptr);
    // On success both lists are emptied, so afterwards the data has to be read through the
    // returned component.
    EXPECT_TRUE(vertices.empty() && good.empty());
    EXPECT_EQ(c->vertex_count, 3);
    EXPECT_EQ(c->material.diffuse, 0xCCCCCCFFu);  // material defaults
}

TEST(Model, FaceNormalsAndTangentFrame) {
    Model model;
    mesh_component* c = add_quad(model);
    model.calc_face_normals();
    // The texture u runs along x and v along y, so the tangent is expected along x and the
    // binormal along y, completing the frame with the normal on z.
    for (int32_t v = 0; v < 4; ++v) {
        SCOPED_TRACE(v);
        expect_vec(c->vertices[v].normal, 0, 0, 1);
        expect_vec(c->vertices[v].tangent, 1, 0, 0);
        expect_vec(c->vertices[v].binormal, 0, 1, 0);
    }
}

TEST(Model, DegenerateTrianglesKeepZeroNormalAndGetAFrame) {
    // No area: the normal stays zero. Degenerate texture coordinates use r = 1 and the frame is still
    // made perpendicular.
    Model model;
    // Three points on one line: the edges (1,0,0) and (2,0,0) have a zero cross product, so there
    // is no direction to normalise.
    std::vector<vertex> flat = {at(0, 0, 0), at(1, 0, 0), at(2, 0, 0)};
    std::vector<uint16_t> i1 = {0, 1, 2};
    mesh_component* line = model.add_mesh_component(flat, i1, kPrimitiveTriangleList);
    std::vector<vertex> plain = {at(0, 0, 0), at(1, 0, 0), at(0, 1, 0)};
    std::vector<uint16_t> i2 = {0, 1, 2};
    mesh_component* no_uv = model.add_mesh_component(plain, i2, kPrimitiveTriangleList);
    model.calc_face_normals();
    expect_vec(line->vertices[0].normal, 0, 0, 0);
    const vertex& v = no_uv->vertices[0];
    expect_vec(v.normal, 0, 0, 1);
    // With no texture direction to follow, the test fixes no particular tangent, just two unit
    // vectors perpendicular to the normal and to each other.
    EXPECT_NEAR(length(v.tangent), 1, 1e-5);
    EXPECT_NEAR(length(v.binormal), 1, 1e-5);
    EXPECT_NEAR(dot(v.tangent, v.normal), 0, 1e-5);
    EXPECT_NEAR(dot(v.binormal, v.normal), 0, 1e-5);
    EXPECT_NEAR(dot(v.binormal, v.tangent), 0, 1e-5);
}

TEST(Model, UnweldGivesEveryIndexItsVertexAndWeightHead) {
    Model model;
    mesh_component* c = add_quad(model);
    auto table = std::make_shared<BoneWeightTable>();
    table->heads.assign(4, nullptr);
    // Gives vertex 2 one weight of 0.5 on bone 7. That vertex is on the shared diagonal, so
    // un-welding has to carry its weight to two new vertices.
    table->push_front(2, 7, 0.5f);
    // The component is returned as its base type, while the weights are set through the derived
    // one. The cast is unchecked and relies on the model having created a ModelComponent.
    static_cast<ModelComponent*>(c)->set_weights(table);
    model.unweld_vertices();
    ASSERT_EQ(c->vertex_count, 6);
    // The index list before un-welding: new vertex j must be a copy of old vertex was[j]. Old
    // vertices 1 and 2 are those at x = 1.
    const uint16_t was[6] = {0, 1, 2, 0, 2, 3};
    for (int32_t j = 0; j < 6; ++j) {
        EXPECT_EQ(c->indices[j], j);
        EXPECT_EQ(c->vertices[j].position.x, was[j] == 1 || was[j] == 2 ? 1 : 0);
        EXPECT_EQ(c->bone_weights[j] != nullptr, was[j] == 2);
    }
    EXPECT_EQ(c->bone_weights[2]->index, 7);
    // New vertices 2 and 4 both come from old vertex 2 and point to the same list node, so a node
    // must not be freed or edited as if one vertex owned it.
    EXPECT_EQ(c->bone_weights[4], c->bone_weights[2]);  // the lists are shared
}

TEST(Model, SmoothNormalsJoinCornersAtOnePosition) {
    // Two triangles folded along the x axis: the shared edge's corners get the average normal.
    Model model;
    std::vector<vertex> vertices = {at(0, 0, 0, 0, 0), at(1, 0, 0, 1, 0), at(0, 1, 0, 0, 1),
                                    at(0, 0, 0, 0, 0), at(0, 0, 1, 0, 1), at(1, 0, 0, 1, 0)};
    std::vector<uint16_t> indices = {0, 1, 2, 3, 4, 5};
    mesh_component* c = model.add_mesh_component(vertices, indices, kPrimitiveTriangleList);
    model.calc_smooth_normals();
    const float s = std::sqrt(0.5f);
    // The first triangle faces (0,0,1) and the second (0,1,0). Their normalised average is (0, s,
    // s) with s = 0.7071. Vertices 0 and 3 meet at the origin, 1 and 5 at x = 1; 2 and 4 have no
    // partner and keep their face's normal.
    for (int32_t v : {0, 1, 3, 5}) expect_vec(c->vertices[v].normal, 0, s, s);
    expect_vec(c->vertices[2].normal, 0, 0, 1);
    expect_vec(c->vertices[4].normal, 0, 1, 0);
    for (int32_t v = 0; v < 6; ++v) {
        EXPECT_NEAR(dot(c->vertices[v].tangent, c->vertices[v].normal), 0, 1e-5);
        EXPECT_NEAR(length(c->vertices[v].tangent), 1, 1e-5);
    }
    // All corners at one point: one group, one normal.
    Model point;
    std::vector<vertex> same = {at(1, 1, 1), at(1, 1, 1), at(1, 1, 1)};
    std::vector<uint16_t> tri = {0, 1, 2};
    mesh_component* p = point.add_mesh_component(same, tri, kPrimitiveTriangleList);
    point.calc_smooth_normals();
    // The value itself is left open, since a triangle without area has no direction. Exact
    // equality still rules out NaN, which is not equal even to itself.
    EXPECT_EQ(p->vertices[0].normal.x, p->vertices[2].normal.x);
    EXPECT_EQ(p->vertices[0].normal.z, p->vertices[1].normal.z);
}

// NaN is neither less than, greater than nor equal to anything, so joining corners by position
// cannot count on a consistent order among them. What is asked is that the call returns and the
// vertex count stays 5; the normals are not examined.
TEST(Model, SmoothNormalsSurviveNaNPositions) {
    Model model;
    std::vector<vertex> vertices = {at(NAN, 0, 0), at(1, 0, 0), at(0, 1, 0), at(NAN, 1, 0), at(0, NAN, 0)};
    std::vector<uint16_t> indices = {0, 1, 2, 3, 4, 1};
    mesh_component* c = model.add_mesh_component(vertices, indices, kPrimitiveTriangleList);
    model.calc_smooth_normals();
    EXPECT_EQ(c->vertex_count, 5);
}

TEST(Model, CloneHasItsOwnArraysAndOutlivesItsSource) {
    auto source = std::make_unique<Model>();
    source->build_sphere(1, 1, 1, 4, 4);
    source->materials.push_back(model_new_material());
    source->bone_names = {u"root"};
    source->extent = vec3{1, 2, 3};
    std::unique_ptr<Model> copy = source->clone();
    ASSERT_EQ(copy->component_count(), 1u);
    EXPECT_NE(copy->component(0)->vertices, source->component(0)->vertices);
    // Materials are compared by pointer: the clone shares them with its source, whereas the vertex
    // arrays are separate.
    EXPECT_EQ(copy->materials[0], source->materials[0]);
    EXPECT_EQ(copy->bone_names, source->bone_names);
    EXPECT_EQ(copy->extent.y, 2);
    copy->component(0)->vertices[0].position.x = 42;
    EXPECT_NE(source->component(0)->vertices[0].position.x, 42);
    // With the source gone, the reads and edits below work only if the clone keeps its shared
    // materials alive and its arrays are its own.
    source.reset();
    EXPECT_EQ(copy->materials[0]->diffuse, 0xCCCCCCFFu);
    copy->unweld_vertices();
    copy->calc_face_normals();
    copy->calc_smooth_normals();
    // The 4 by 4 sphere has 25 vertices and 4*4*6 = 96 indices; un-welding makes one vertex per
    // index.
    EXPECT_EQ(copy->component(0)->vertex_count, 96);
}

TEST(Model, ReadersAndWritersByExtension) {
    Model model;
    model.build_box(1, 1, 1, 1, 1, 1);
    // The dot belongs to the folder name, so these paths have no extension. Loading then gives
    // null and saving gives 0, while saving to .obj gives -1.
    EXPECT_EQ(load_model_by_extension(u"folder.d/noextension", nullptr, 0), nullptr);
    EXPECT_EQ(mesh_save_as(u"folder.d/noextension", model), 0);
    EXPECT_EQ(mesh_save_as(u"/tmp/out.obj", model), -1);
    const uint8_t junk[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Null is the answer both for bytes that are no model and for an extension without a reader,
    // so a caller cannot tell the two apart by the result.
    EXPECT_EQ(load_model_by_extension(u"model.B3D", junk, sizeof junk), nullptr);
    EXPECT_EQ(load_model_by_extension(u"model.unknownformat", junk, sizeof junk), nullptr);
}

}  // namespace
