// The generated meshes: defaults and first generation of each kind, regeneration on a setter or a
// size change (and only then), the drawing switches of the components, the ignored top radius, the
// kinds that generate nothing, and the model's release.
#include "objects/primitives/primitive_objects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "helpers/layer_fixture.h"
#include "objects/visual/visual_objects.h"
#include "support/models/model.h"

namespace {

// Drives the generated meshes through the same entry points for each kind: construct, write fields
// directly, call the matching on_set function, then draw through the object's own callback.
// Setters leave regeneration to the next draw, so a test has to draw before it looks at vertices,
// native or MODEL. Checks read either the component list of the object or the model behind it; the
// casts between object types rely on the shared base sitting at the start of each struct. Objects
// from make are destroyed in TearDown, in the order they were made.
class PrimitiveObjects : public LayerFixture {
protected:
    void TearDown() override {
        // The destructors have to run before the base fixture is torn down, since the objects were
        // made while it was up.
        for (auto& destroy : destroyers) destroy();
        LayerFixture::TearDown();
    }

    template <typename T>
    T* make(int32_t type, void (*construct)(T*), void (*destruct)(T*)) {
        // make_object is told the full size of T because the construct function then fills in that
        // same memory as a T.
        auto* made = reinterpret_cast<T*>(make_object(type, nullptr, sizeof(T)));
        construct(made);
        // Storing the destructor call hides T, so one list serves all kinds. An object registered
        // here must not be destroyed by the test as well, or its destructor would run twice.
        destroyers.push_back([made, destruct] { destruct(made); });
        return made;
    }

    static visobj_3d& v3(void* obj) { return *reinterpret_cast<visobj_3d*>(obj); }
    static visobj& v(void* obj) { return *reinterpret_cast<visobj*>(obj); }
    // Going through RENDER_CALLBACK also covers which render function the object was given, not
    // just what that function does.
    static int32_t draw(void* obj) { return v(obj).RENDER_CALLBACK(reinterpret_cast<object*>(obj)); }
    static const Model* model_of(void* obj) { return static_cast<const Model*>(reinterpret_cast<MESH_3D*>(obj)->MODEL); }

    // The vertices of every component the object draws.
    static std::vector<vec3> drawn_positions(void* obj) {
        std::vector<vec3> out;
        for (int32_t i = 0; i < v(obj).mesh_component_count; ++i) {
            // Components are walked one after another and nothing is merged, so a corner shared by
            // two faces counts once for each face.
            const mesh_component* c = v(obj).mesh_components[i];
            for (int32_t k = 0; k < c->vertex_count; ++k) out.push_back(c->vertices[k].position);
        }
        return out;
    }
    static int32_t drawn_vertex_count(void* obj) { return static_cast<int32_t>(drawn_positions(obj).size()); }

    std::vector<std::function<void()>> destroyers;
};

void expect_vec3(vec3 actual, vec3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4) << what;
}

TEST_F(PrimitiveObjects, ANewBoxIsAUnitCubeOfTwoSegmentsEachWayAndFollowsItsSize) {
    box* b = make<box>(TYPE_BOX, C1__v__PZ3box, D1__v__PZ3box);
    EXPECT_EQ(b->nx, 2);
    EXPECT_EQ(b->ny, 2);
    EXPECT_EQ(b->nz, 2);
    expect_vec3(b->base.uv_scale, {1, 1, 1}, "uv_scale");
    EXPECT_TRUE(b->base.solid);
    // Construction generates nothing; the model first appears with the draw below.
    EXPECT_EQ(b->base.base.MODEL, nullptr);

    ASSERT_EQ(draw(b), 0);
    ASSERT_NE(model_of(b), nullptr);
    expect_vec3(model_of(b)->extent, {1, 1, 1}, "extent");
    expect_vec3(v3(b).native, {1, 1, 1}, "native");
    EXPECT_FALSE(v(b).dirty);
    // Six faces of 2 x 2 quads: 3 x 3 vertices and 24 indices each.
    ASSERT_EQ(v(b).mesh_component_count, 6);
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(v(b).mesh_components[i]->vertex_count, 9) << i;
        // 2 x 2 quads of two triangles each: 4 * 2 * 3 = 24.
        EXPECT_EQ(v(b).mesh_components[i]->index_count, 24) << i;
        EXPECT_EQ(v(b).mesh_components[i], model_of(b)->component(static_cast<size_t>(i))) << "borrowed from MODEL";
    }

    // Nothing changed: the same model's components stay.
    const Model* first = model_of(b);
    // Kept as an address: regenerating may leave the model pointer as it is, so the component
    // pointer is compared too.
    const mesh_component* first_component = v(b).mesh_components[0];
    ASSERT_EQ(draw(b), 0);
    EXPECT_EQ(model_of(b), first);
    EXPECT_EQ(v(b).mesh_components[0], first_component);

    // Assigning size (no setter) regenerates at the next draw.
    v3(b).size = {2, 1, 1};
    ASSERT_EQ(draw(b), 0);
    expect_vec3(model_of(b)->extent, {2, 1, 1}, "extent after size");
    expect_vec3(v3(b).native, {2, 1, 1}, "native after size");

    // A segment count through its setter.
    b->nx = 4;
    on_set_nx__v__PZ3box(b);
    // The setter only marks the object; the new segment count reaches the vertices in the draw
    // that follows.
    EXPECT_TRUE(v(b).dirty);
    ASSERT_EQ(draw(b), 0);
    // Front and back: 5 x 3 vertices; top and bottom 5 x 3; sides 3 x 3.
    EXPECT_EQ(drawn_vertex_count(b), 4 * 15 + 2 * 9);
}

// Each generating kind's first draw: defaults, what native follows, and the components' switches.
TEST_F(PrimitiveObjects, EachKindGeneratesFromItsDefaults) {
    struct Case {
        const char* kind;
        void* object;
        vec3 native;  // after the first draw
    };
    cone* co = make<cone>(TYPE_CONE, C1__v__PZ4cone, D1__v__PZ4cone);
    cylinder* cy = make<cylinder>(TYPE_CYLINDER, C1__v__PZ8cylinder, D1__v__PZ8cylinder);
    sphere* sp = make<sphere>(TYPE_SPHERE, C1__v__PZ6sphere, D1__v__PZ6sphere);
    torus* to = make<torus>(TYPE_TORUS, C1__v__PZ5torus, D1__v__PZ5torus);
    gear* ge = make<gear>(TYPE_GEAR, C1__v__PZ4gear, D1__v__PZ4gear);
    EXPECT_EQ(co->ny, 16);
    EXPECT_EQ(co->bottom_radius, 0.5f);
    EXPECT_EQ(cy->top_radius, 0.5f);
    EXPECT_EQ(sp->nx, 16);
    EXPECT_EQ(sp->y_radius, 0.5f);
    EXPECT_EQ(to->inner_radius, 0.15f);
    EXPECT_EQ(to->outer_radius, 0.35f);
    EXPECT_EQ(ge->teeth, 16);
    EXPECT_EQ(ge->tooth_depth, 0.1f);
    // An all-zero native does not mean an empty mesh: the torus expects {0, 0, 0} here and must
    // still have components.
    const Case cases[] = {
        {"cone", co, {0, 1, 0}},          // height only
        {"cylinder", cy, {0, 1, 0}},
        {"sphere", sp, {1, 1, 1}},        // the extent of the vertices
        {"torus", to, {0, 0, 0}},         // size, unset
        {"gear", ge, {0.25f, 0, 0}},      // width only
    };
    for (const Case& c : cases) {
        // Both switches are changed before the first draw, so the components are generated with
        // them already off.
        reinterpret_cast<MESH_3D*>(c.object)->is_smoothed = false;
        reinterpret_cast<MESH_3D*>(c.object)->backface_culling = false;
        ASSERT_EQ(draw(c.object), 0) << c.kind;
        expect_vec3(v3(c.object).native, c.native, c.kind);
        ASSERT_GT(v(c.object).mesh_component_count, 0) << c.kind;
        for (int32_t i = 0; i < v(c.object).mesh_component_count; ++i) {
            const material& m = v(c.object).mesh_components[i]->material;
            EXPECT_FALSE(m.gouraud_shading) << c.kind;
            EXPECT_FALSE(m.backface_culling) << c.kind;
            // These four stay on whatever the two switches above say.
            EXPECT_TRUE(m.lighting && m.zbuffer && m.zwrite_enable && m.normalize_normals) << c.kind;
        }
    }
}

// What each setter or size change regenerates: a value reached through the setter shows in the
// generated vertices.
TEST_F(PrimitiveObjects, SettersAndTestedSizesRegenerate) {
    cone* co = make<cone>(TYPE_CONE, C1__v__PZ4cone, D1__v__PZ4cone);
    sphere* sp = make<sphere>(TYPE_SPHERE, C1__v__PZ6sphere, D1__v__PZ6sphere);
    torus* to = make<torus>(TYPE_TORUS, C1__v__PZ5torus, D1__v__PZ5torus);
    gear* ge = make<gear>(TYPE_GEAR, C1__v__PZ4gear, D1__v__PZ4gear);
    // The first draw gets the initial generation out of the way, so later differences come from
    // the change under test. The list type is spelled out because the four pointers have different
    // types.
    for (void* obj : std::initializer_list<void*>{co, sp, to, ge}) ASSERT_EQ(draw(obj), 0);

    // A size component the kind does not test leaves the model alone.
    const Model* cone_model = model_of(co);
    // The model pointer is the same before and after a regeneration, so the unchanged component is
    // what shows that size.x was ignored.
    const mesh_component* cone_side = v(co).mesh_components[0];
    v3(co).size.x = 7;
    ASSERT_EQ(draw(co), 0);
    EXPECT_EQ(v(co).mesh_components[0], cone_side);
    EXPECT_EQ(model_of(co), cone_model) << "one model for the object's whole life";
    v3(co).size.y = 3;
    ASSERT_EQ(draw(co), 0);
    // The extent of the generated vertices shows that size.y, unlike size.x, did regenerate the
    // cone.
    EXPECT_NEAR(model_of(co)->extent.y, 3, 1e-4);

    sp->x_radius = 2;
    on_set_x_radius__v__PZ6sphere(sp);
    ASSERT_EQ(draw(sp), 0);
    // Native holds diameters: 2 * 2 = 4 along x, and 2 * 0.5 = 1 along y and z from the untouched
    // radii.
    expect_vec3(v3(sp).native, {4, 1, 1}, "sphere native");

    v3(to).size = {5, 6, 7};
    ASSERT_EQ(draw(to), 0);
    expect_vec3(v3(to).native, {0, 0, 0}, "torus size alone does not regenerate");
    to->outer_radius = 1;
    on_set_outer_radius__v__PZ5torus(to);
    ASSERT_EQ(draw(to), 0);
    // The size assigned earlier is picked up only now, because native is refreshed as part of a
    // regeneration and the radius setter caused one.
    expect_vec3(v3(to).native, {5, 6, 7}, "torus native after a regeneration");

    // Taken as a number, since the next draw replaces the vertices it was counted from.
    const int32_t teeth_16 = drawn_vertex_count(ge);
    ge->teeth = 8;
    on_set_teeth__v__PZ4gear(ge);
    ASSERT_EQ(draw(ge), 0);
    EXPECT_LT(drawn_vertex_count(ge), teeth_16);
}

// Both ends of a cylinder take bottom_radius: every vertex lies 0.5 from the axis.
TEST_F(PrimitiveObjects, CylinderDrawsStraightWithTheBottomRadius) {
    cylinder* cy = make<cylinder>(TYPE_CYLINDER, C1__v__PZ8cylinder, D1__v__PZ8cylinder);
    cy->top_radius = 0.1f;
    on_set_top_radius__v__PZ8cylinder(cy);
    ASSERT_EQ(draw(cy), 0);
    const std::vector<vec3> positions = drawn_positions(cy);
    ASSERT_FALSE(positions.empty());
    bool top_seen = false;
    for (const vec3& p : positions) {
        // The axis is y, so the distance is taken in x and z. A top that used top_radius would
        // give 0.1 here.
        EXPECT_NEAR(std::hypot(p.x, p.z), 0.5, 1e-4) << p.y;
        top_seen = top_seen || p.y > 0.49f;
    }
    // Without this the loop would also pass on a mesh that had only its bottom ring; the top of
    // the default height of 1 lies at y = 0.5.
    EXPECT_TRUE(top_seen);
    EXPECT_EQ(cy->top_radius, 0.1f) << "kept as assigned";
}

TEST_F(PrimitiveObjects, PlaneExtrudeAndLatheGenerateNothing) {
    plane* pl = make<plane>(TYPE_PLANE, C1__v__PZ5plane, D1__v__PZ5plane);
    extrude* ex = make<extrude>(TYPE_EXTRUDE, C1__v__PZ7extrude, D1__v__PZ7extrude);
    lathe* la = make<lathe>(TYPE_LATHE, C1__v__PZ5lathe, D1__v__PZ5lathe);
    EXPECT_EQ(pl->nx, 2);
    EXPECT_EQ(ex->ny, 16);
    EXPECT_EQ(la->nx, 16);
    EXPECT_EQ(la->path, nullptr);
    for (void* obj : std::initializer_list<void*>{pl, ex, la}) {
        // Having nothing to generate is not a failure: the draw returns 0 with an empty component
        // list.
        EXPECT_EQ(draw(obj), 0);
        EXPECT_EQ(v(obj).mesh_component_count, 0);
        EXPECT_EQ(model_of(obj), nullptr);
    }
    // Even a dirty object of these kinds gets no model from its draw.
    on_set_ny__v__PZ7extrude(ex);
    EXPECT_TRUE(v(ex).dirty);
    EXPECT_EQ(draw(ex), 0);
    EXPECT_EQ(model_of(ex), nullptr);
}

// Parameters a generator refuses draw nothing, and the object comes back once they are valid.
TEST_F(PrimitiveObjects, RefusedParametersDrawNothingUntilCorrected) {
    sphere* sp = make<sphere>(TYPE_SPHERE, C1__v__PZ6sphere, D1__v__PZ6sphere);
    sp->nx = 0;
    on_set_nx__v__PZ6sphere(sp);
    // A refusal is not reported by the return value, which stays 0; only the empty component list
    // shows it.
    EXPECT_EQ(draw(sp), 0);
    EXPECT_EQ(v(sp).mesh_component_count, 0);
    sp->nx = 16;
    on_set_nx__v__PZ6sphere(sp);
    EXPECT_EQ(draw(sp), 0);
    EXPECT_GT(v(sp).mesh_component_count, 0);
}

TEST_F(PrimitiveObjects, DestructionDropsTheModelAndNullIsIgnored) {
    // Counted relative to a starting value, so models held elsewhere do not disturb the result.
    const size_t held_before = mesh_models_held();
    // Made without the fixture's make, because this test runs the destructor itself and TearDown
    // must not run it again.
    auto* t = reinterpret_cast<torus*>(make_object(TYPE_TORUS, nullptr, sizeof(torus)));
    C1__v__PZ5torus(t);
    ASSERT_EQ(draw(t), 0);
    EXPECT_EQ(mesh_models_held(), held_before + 1);
    D1__v__PZ5torus(t);
    EXPECT_EQ(mesh_models_held(), held_before);
    // The fields are still read after D1, which clears the object's contents but leaves its memory
    // in place.
    EXPECT_EQ(v(t).mesh_component_count, 0);
    EXPECT_EQ(t->base.base.MODEL, nullptr);
    C1__v__PZ3box(nullptr);
    D1__v__PZ3box(nullptr);
    on_set_nx__v__PZ3box(nullptr);
    // Rendering null is reported as -1, unlike the kinds and parameters that draw nothing and
    // return 0.
    EXPECT_EQ(box_render(nullptr), -1);
}

}  // namespace
