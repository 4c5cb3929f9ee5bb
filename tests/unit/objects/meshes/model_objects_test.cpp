// The mesh and model objects: normals on the object's own copy of a shared cached model, loading
// and failing to load, the static draw step's material flags, posing with the fade between two
// motions, the animations' lengths and the mixer's change mark.
#include "objects/meshes/model_objects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "helpers/script_strings.h"
#include "helpers/temp_folder.h"
#include "host/assets/asset_caches.h"
#include "objects/visual/visual_objects.h"
#include "renderers/null_renderer.h"
#include "support/geometry/visual_matrix.h"
#include "support/core/text_codecs.h"
#include "support/models/model.h"
#include "support/models/model_bz3.h"
#include "helpers/scanned_fixture.h"

namespace {

// An HTR motion of one bone, "Hips", held at (x, 0, 0) by a single key.
std::string hips_at(int x) {
    // The base position puts the bone at the origin, and the one key row starts with its frame
    // number, followed by x as the first translation value. Files made with different x thus
    // differ in nothing but where they hold the bone.
    return "[Header]\nCalibrationUnits cm\n[SegmentNames&Hierarchy]\nHips\tGLOBAL\n[BasePosition]\n"
           "Hips\t0\t0\t0\t0\t0\t0\t1\n[Hips]\n1\t" +
           std::to_string(x) + "\t0\t0\t0\t0\t0\t1\n[EndOfFile]\n";
}

// Fixture with a box model and two motion files in a scratch folder. Tests load them through the
// process-wide caches, as the objects do, and TearDown empties those caches.
class ModelObjects : public ScannedFixture {
protected:
    void SetUp() override {
        // TearDown uses the caches without asking, so they must exist before anything else is
        // done.
        ASSERT_TRUE(process_asset_caches());
        Model box;
        // Three different edge lengths, so that the size checks notice swapped axes.
        box.build_box(2, 4, 6, 1, 1, 1);
        ASSERT_EQ(bz3_save(utf8_string_to_wide(folder.file("box.bz3")), box), 0);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything loads it.
        std::ofstream(folder.file("left.htr")) << hips_at(0);
        std::ofstream(folder.file("right.htr")) << hips_at(5);
    }
    void TearDown() override {
        // The caches belong to the process, not to the fixture; what one test loaded must not be
        // found by the next.
        process_asset_caches()->file_cache.clear();
        process_asset_caches()->model_cache.clear();
        process_asset_caches()->motion_cache.clear();
    }
    string* file(const std::string& name) { return strings(folder.file(name)); }
    static const Model* model_of(const model_static_3d& m) { return static_cast<const Model*>(m.base.MODEL); }
    // The drawable part lies three bases down. It holds the component list and the
    // RENDER_CALLBACK, which the tests call directly to run a draw step.
    static const visobj& visual(const model_static_3d& m) { return m.base.base.base; }

    ScratchFolder folder;
    ScriptStrings strings;
};

// Sums the triangle corners. Giving corners their own vertices changes the vertex counts but must
// leave this total alone.
int32_t total_indices(const Model& model) {
    int32_t n = 0;
    for (size_t i = 0; i < model.component_count(); ++i) n += model.component(i)->index_count;
    return n;
}

TEST_F(ModelObjects, NormalsWithoutAModelLeaveTheComponents) {
    MESH_3D mesh{};
    C1__v__PZ7MESH_3D(&mesh);
    // Gives the object a component of its own with no model behind it, the case in which the
    // normal functions have nothing to copy.
    ASSERT_TRUE(visobj_set_single_mesh_component(&mesh.base.base, kPrimitiveTriangleList, 3, 3));
    mesh_component* own = mesh.base.base.mesh_components[0];
    calc_normals__v__PZ7MESH_3D(&mesh);
    calc_face_normals__v__PZ7MESH_3D(&mesh);
    EXPECT_EQ(mesh.MODEL, nullptr);
    ASSERT_EQ(mesh.base.base.mesh_component_count, 1);
    // The same pointer shows that the component was neither replaced nor rebuilt.
    EXPECT_EQ(mesh.base.base.mesh_components[0], own);
    D1__v__PZ7MESH_3D(&mesh);

    MESH_2D flat{};
    C1__v__PZ7MESH_2D(&flat);
    calc_normals__v__PZ7MESH_2D(&flat);
    EXPECT_EQ(flat.MODEL, nullptr);
    EXPECT_EQ(flat.base.base.base.base.mesh_component_count, 0);
    D1__v__PZ7MESH_2D(&flat);
}

// Two objects naming one file share the cached model; normals are calculated on a copy, so the
// other object and the cache keep theirs, and every corner of the copy has its own vertex.
TEST_F(ModelObjects, NormalsWorkOnACopyOfTheSharedModel) {
    model_static_3d a{}, b{};
    C1__v__PZ15model_static_3d(&a);
    C1__v__PZ15model_static_3d(&b);
    a.filename = b.filename = file("box.bz3");
    on_set_filename__v__PZ15model_static_3d(&a);
    on_set_filename__v__PZ15model_static_3d(&b);
    ASSERT_NE(a.base.MODEL, nullptr);
    EXPECT_EQ(a.base.MODEL, b.base.MODEL) << "one model for one file";
    const Model* cached = model_of(b);
    // The box was built as 2 by 4 by 6, so its native depth is 6 and its height 4.
    EXPECT_FLOAT_EQ(a.base.base.native.z, 6);
    EXPECT_FLOAT_EQ(a.base.base.size.y, 4) << "the size follows the native size";
    ASSERT_EQ(visual(a).mesh_component_count, static_cast<int32_t>(cached->component_count()));
    EXPECT_TRUE(visual(a).mesh_components[0]->is_static);
    // Counts and a normal are copied out before the calculation. Reading them from the cached
    // model afterwards would compare it with itself and miss a change made in place.
    std::vector<int32_t> vertex_counts;
    for (size_t i = 0; i < cached->component_count(); ++i) vertex_counts.push_back(cached->component(i)->vertex_count);
    vec3 cached_normal = cached->component(0)->vertices[0].normal;

    calc_face_normals__v__PZ7MESH_3D(&a.base);
    ASSERT_NE(a.base.MODEL, nullptr);
    EXPECT_NE(a.base.MODEL, cached);
    const Model* own = model_of(a);
    ASSERT_EQ(visual(a).mesh_component_count, static_cast<int32_t>(own->component_count()));
    for (size_t i = 0; i < own->component_count(); ++i) {
        // The object draws the components of its own model directly, so the list must have moved
        // to the new copy along with MODEL.
        EXPECT_EQ(visual(a).mesh_components[i], own->component(i));
        EXPECT_EQ(own->component(i)->vertex_count, own->component(i)->index_count) << "a vertex per corner";
    }
    EXPECT_EQ(total_indices(*own), total_indices(*cached));
    // A second calculation starts from the object's own model and must not lead back to the cached
    // one.
    calc_normals__v__PZ7MESH_3D(&a.base);
    EXPECT_NE(a.base.MODEL, cached);

    EXPECT_EQ(b.base.MODEL, cached) << "the other object keeps the shared model";
    for (size_t i = 0; i < cached->component_count(); ++i) {
        EXPECT_EQ(visual(b).mesh_components[i], cached->component(i));
        EXPECT_EQ(cached->component(i)->vertex_count, vertex_counts[i]) << "the cached model is untouched";
    }
    EXPECT_FLOAT_EQ(cached->component(0)->vertices[0].normal.x, cached_normal.x);
    EXPECT_FLOAT_EQ(cached->component(0)->vertices[0].normal.y, cached_normal.y);
    D1__v__PZ15model_static_3d(&a);
    D1__v__PZ15model_static_3d(&b);
}

TEST_F(ModelObjects, AFileThatGivesNoModelDrawsNothing) {
    std::ofstream(folder.file("junk.bz3")) << "not a model";
    model_static_3d m{};
    C1__v__PZ15model_static_3d(&m);
    // A good model is loaded first, so that the failing names below have something to clear: a
    // failed load must not leave the old model on display.
    m.filename = file("box.bz3");
    on_set_filename__v__PZ15model_static_3d(&m);
    ASSERT_NE(m.base.MODEL, nullptr);
    for (const char* name : {"junk.bz3", "missing.bz3", ""}) {
        m.filename = file(name);
        on_set_filename__v__PZ15model_static_3d(&m);
        EXPECT_EQ(m.base.MODEL, nullptr) << name;
        EXPECT_EQ(visual(m).mesh_component_count, 0) << name;
        EXPECT_FLOAT_EQ(m.base.base.native.x, 0) << name;
        // With no components the draw step answers -1, where a drawn model answers 0.
        EXPECT_EQ(visual(m).RENDER_CALLBACK(&m.base.base.base.base), -1) << name;
    }
    D1__v__PZ15model_static_3d(&m);

    model_static_2d flat{};
    C1__v__PZ15model_static_2d(&flat);
    flat.filename = file("box.bz3");
    on_set_filename__v__PZ15model_static_2d(&flat);
    ASSERT_NE(flat.base.MODEL, nullptr);
    // The 2D object has a native size at two levels of its bases: the depth 6 is read from the
    // outer one and the height 4 from the one further down.
    EXPECT_FLOAT_EQ(flat.base.base.native.z, 6);
    EXPECT_FLOAT_EQ(flat.base.base.base.base.native.y, 4);
    flat.filename = file("missing.bz3");
    on_set_filename__v__PZ15model_static_2d(&flat);
    EXPECT_EQ(flat.base.MODEL, nullptr);
    D1__v__PZ15model_static_2d(&flat);
}

TEST_F(ModelObjects, TheDrawStepSetsTheMaterialSwitchesFromTheObject) {
    model_static_3d m{};
    C1__v__PZ15model_static_3d(&m);
    m.filename = file("box.bz3");
    on_set_filename__v__PZ15model_static_3d(&m);
    struct Case {
        // The two switches take opposite values and then change places, so that mixing them up
        // shows, and so does a flag that is set but never cleared again.
        bool backface_culling, is_smoothed;
    } cases[] = {{true, false}, {false, true}};
    for (const Case& c : cases) {
        m.base.backface_culling = c.backface_culling;
        m.base.is_smoothed = c.is_smoothed;
        ASSERT_EQ(visual(m).RENDER_CALLBACK(&m.base.base.base.base), 0);
        for (int32_t i = 0; i < visual(m).mesh_component_count; ++i) {
            const material& look = visual(m).mesh_components[i]->material;
            // These four are on whatever the object's switches say.
            EXPECT_TRUE(look.normalize_normals && look.zwrite_enable && look.zbuffer && look.lighting);
            EXPECT_EQ(look.backface_culling, c.backface_culling);
            EXPECT_EQ(look.gouraud_shading, c.is_smoothed);
        }
    }
    D1__v__PZ15model_static_3d(&m);
}

TEST_F(ModelObjects, AnimationsHoldTheirFilesMotion) {
    animation good{}, bad{};
    C1__v__PZ9animation(&good);
    C1__v__PZ9animation(&bad);
    good.filename = file("right.htr");
    on_set_filename__v__PZ9animation(&good);
    ASSERT_NE(good.MOTION, nullptr);
    bad.filename = file("missing.htr");
    on_set_filename__v__PZ9animation(&bad);
    EXPECT_EQ(bad.MOTION, nullptr);
    // With no MOTION the length is 0, and saving below must not even create the file.
    EXPECT_EQ(length__j__PZ9animation(&bad), 0u) << "a file that failed has no length";
    save_as__v__PZ9animationPZ6string(&bad, file("none.htr"));
    EXPECT_FALSE(std::ifstream(folder.file("none.htr")).good()) << "nothing to save";
    save_as__v__PZ9animationPZ6string(&good, file("copy.htr"));
    EXPECT_TRUE(std::ifstream(folder.file("copy.htr")).good());
    D1__v__PZ9animation(&good);
    D1__v__PZ9animation(&bad);

    animation_mixer mixer{};
    C1__v__PZ15animation_mixer(&mixer);
    EXPECT_FALSE(mixer.DIRTY);
    EXPECT_EQ(mixer.base.MOTION, nullptr);
    // Writing the field alone marks nothing; the setter's handler raises DIRTY, so it is called
    // after the assignment as for the other properties.
    mixer.amount2 = 0.5f;
    on_set_amount2__v__PZ15animation_mixer(&mixer);
    EXPECT_TRUE(mixer.DIRTY);
    D1__v__PZ15animation_mixer(&mixer);
}

// A one-vertex model at the origin weighted wholly to the bone "Hips": posed, the vertex sits where
// the motion puts the bone.
class PosedModel : public ModelObjects {
protected:
    void SetUp() override {
        ModelObjects::SetUp();
        auto model = std::make_shared<Model>();
        // The first vertex stays at the origin, so that after posing its position is that of the
        // bone; x_at reads this one.
        std::vector<vertex> vertices(3, vertex{});  // a triangle in the plane z = 0, facing the camera
        vertices[1].position = vec3{1, 0, 0};
        vertices[2].position = vec3{0, 1, 0};
        std::vector<uint16_t> indices = {0, 1, 2};
        model->add_mesh_component(vertices, indices, kPrimitiveTriangleList);
        auto table = std::make_shared<BoneWeightTable>();
        table->heads.assign(3, nullptr);
        // Each vertex gets one entry: bone 0, the first of bone_names, with the full weight 1. The
        // whole triangle therefore moves rigidly with the bone.
        for (size_t v = 0; v < 3; ++v) table->push_front(v, 0, 1.0f);
        model->mesh_components[0]->set_weights(table);
        model->bone_names = {u"hips"};  // motion files name their bones in lower case
        C1__v__PZ8model_3d(&object);
        // The local pointer ends with SetUp, so from then on the model lives through the object's
        // hold on it.
        mesh_hold_model(&object.base.base, model);
        // The motion stored with the model is its bind pose; a model file carries it, here the file
        // of the motion that rests at the origin stands in for it.
        object.base.filename = file("left.htr");
        for (auto [motion, name] : {std::pair{&left, "left.htr"}, std::pair{&right, "right.htr"}}) {
            C1__v__PZ9animation(motion);
            motion->filename = file(name);
            on_set_filename__v__PZ9animation(motion);
            ASSERT_NE(motion->MOTION, nullptr) << name;
        }
    }
    void TearDown() override {
        // The posed object goes before the animations whose motions it uses, and all of them go
        // before the base fixture clears the caches.
        D1__v__PZ8model_3d(&object);
        D1__v__PZ9animation(&left);
        D1__v__PZ9animation(&right);
        ModelObjects::TearDown();
    }
    // Poses at the time and answers where the first vertex went.
    float x_at(float time) {
        object.time = time;
        EXPECT_EQ(object.base.base.base.base.RENDER_CALLBACK(&object.base.base.base.base.base), 0);
        const visobj& v = object.base.base.base.base;
        EXPECT_EQ(v.mesh_component_count, 1);
        // NAN fails every comparison, so a pose without its component cannot pass by chance.
        return v.mesh_component_count == 1 ? v.mesh_components[0]->vertices[0].position.x : NAN;
    }

    model_3d object{};
    animation left{}, right{};
};

// The blend duration is left at 0. At 1001, one step after the change back, the vertex must
// already be exactly where the left motion puts it.
TEST_F(PosedModel, WithoutBlendDurationMotionsSwitchAtOnce) {
    object.animation = &left;
    float at_left = x_at(0);
    object.animation = &right;
    float at_right = x_at(1000);
    // The check asks for a clear gap rather than the 5 written in the file; without one, the
    // comparisons of the two poses would mean nothing.
    EXPECT_GT(std::fabs(at_right - at_left), 1) << "the two motions place the bone apart";
    EXPECT_EQ(object.LAST_MOTION, right.MOTION);
    object.animation = &left;
    EXPECT_FLOAT_EQ(x_at(1001), at_left);
    EXPECT_NE(object.POSED_MODEL, object.base.base.MODEL) << "posed on the object's own copy";
}

TEST_F(PosedModel, ANewMotionFadesInOverTheBlendDuration) {
    object.blend_duration = 500;
    object.animation = &left;
    float at_left = x_at(0);
    object.animation = &right;
    struct Step {
        // The fade starts at the first draw with the new motion, time 1000, and not when the
        // animation is assigned. The weight is (time - 1000) / 500: 0.5 at 1250, 0.8 at 1400, and
        // no more than 1 from 1500 on.
        float time, weight_of_right;
    } steps[] = {{1000, 0}, {1250, 0.5f}, {1400, 0.8f}, {1500, 1}, {1600, 1}};
    float at_right = 0;
    {
        // The full pose of the new motion, from a second object without fading.
        model_3d plain{};
        C1__v__PZ8model_3d(&plain);
        // Both objects hold one model. Posing works on a copy, so drawing this one does not
        // disturb the fade under test.
        mesh_hold_model(&plain.base.base, mesh_held_model(&object.base.base));
        // The same file gives the same bind pose; with another the two results could not be
        // compared.
        plain.base.filename = object.base.filename;
        plain.animation = &right;
        ASSERT_EQ(plain.base.base.base.base.RENDER_CALLBACK(&plain.base.base.base.base.base), 0);
        at_right = plain.base.base.base.base.mesh_components[0]->vertices[0].position.x;
        D1__v__PZ8model_3d(&plain);
    }
    for (const Step& s : steps)
        EXPECT_NEAR(x_at(s.time), at_left + (at_right - at_left) * s.weight_of_right, 1e-3) << "time " << s.time;
    EXPECT_EQ(object.LAST_MOTION, right.MOTION) << "the fade is over";
}

// Gives the ray tests a known window size without drawing, since window points are turned into
// rays by the active renderer's viewport.
class ViewportRenderer : public NullRenderer {
public:
    ViewportRenderer() : NullRenderer(nullptr, 800, 600) {}
};

// The window point over local (x, y) for an 800 × 600 viewport and a clip matrix scaling by 0.1.
vec2 window_point(float x, float y) { return {(x * 0.1f + 1) / 2 * 800, 600 - (y * 0.1f + 1) / 2 * 600}; }

// The collision model is refitted to the posed vertices, so a ray meets the triangle where the pose
// put it and no longer where it was.
TEST_F(PosedModel, RaysMeetThePosedTriangleAfterARefit) {
    ViewportRenderer renderer;
    // The active renderer is shared by the process and this one lives on the stack, so it is taken
    // back before the test ends.
    set_active_renderer(&renderer);
    visobj* v = &object.base.base.base.base;
    v->projection_matrix = mat4_scaling(0.1f, 0.1f, 0.1f);  // sees -10..10 on every axis
    object.animation = &left;
    // Posing comes first because it creates the component whose vertices the collision tree is
    // built from.
    float at_left = x_at(0);
    ASSERT_EQ(visobj_3d_update_collision_models(v, true), 0);
    ASSERT_NE(v->mesh_components[0]->opc_tree, nullptr);
    object.animation = &right;
    float at_right = x_at(1);
    // The triangle's legs are 1 long. At height 0.25 it covers x from 0 to 0.75 of its own, so the
    // old point at 0.25 lies outside once the triangle has moved more than 0.5 either way.
    ASSERT_GT(std::fabs(at_right - at_left), 0.5f);
    ASSERT_LT(std::fabs(at_right), 8) << "the pose stays in view";
    ASSERT_EQ(visobj_3d_update_collision_models(v, true), 0);
    const mat4 identity = mat4_identity();
    float distance = -1;
    // The point (0.25, 0.25) lies well inside the triangle. For x 5.25 the window point is (1.525
    // / 2 × 800, 600 - 1.025 / 2 × 600), which is (610, 292.5).
    vec2 now = window_point(at_right + 0.25f, 0.25f);
    EXPECT_TRUE(visobj_3d_ray_hit(v, now.x, now.y, v->projection_matrix, identity, &distance));
    EXPECT_NEAR(distance, 10, 1e-3) << "from the near plane at z -10 to the triangle at z 0";
    vec2 before = window_point(at_left + 0.25f, 0.25f);
    // The same ray would have hit before the second update, so a tree still holding the old pose
    // fails here.
    EXPECT_FALSE(visobj_3d_ray_hit(v, before.x, before.y, v->projection_matrix, identity, &distance));
    set_active_renderer(nullptr);
}

// Two boxes of one object, the farther listed first: the nearer face answers; a second object
// moved back by its world matrix is met farther along its own ray.
TEST(RayHits, TheNearestFaceOfAllComponentsAnswers) {
    ViewportRenderer renderer;
    set_active_renderer(&renderer);
    Model near_box, far_box;
    near_box.build_box(2, 2, 2, 1, 1, 1);  // faces at z -1 and 1
    far_box.build_box(2, 2, 2, 1, 1, 1);
    // Moves the second box from z -1..1 to 4..6, directly behind the first as seen from the near
    // plane.
    for (size_t i = 0; i < far_box.component_count(); ++i)
        for (int32_t k = 0; k < far_box.component(i)->vertex_count; ++k) far_box.component(i)->vertices[k].position.z += 5;
    // With the far box in front of the list, an answer taken from the first hit would be 24, from
    // z -20 to 4, and not the 19 to the near box. The components still belong to the two models,
    // which must outlive both objects.
    std::vector<mesh_component*> components;
    for (const Model* m : {&far_box, &near_box})
        for (size_t i = 0; i < m->component_count(); ++i) components.push_back(m->component(i));
    visobj_3d both, moved;
    C1__v__PZ9visobj_3d(&both);
    C1__v__PZ9visobj_3d(&moved);
    visobj_use_model_components(&both.base, static_cast<int32_t>(components.size()), components.data());
    // The pointer skips the far box's components, leaving this object the near box alone.
    visobj_use_model_components(&moved.base, static_cast<int32_t>(near_box.component_count()), components.data() +
                                                                                                   far_box.component_count());
    const mat4 projection = mat4_scaling(0.05f, 0.05f, 0.05f);  // sees -20..20
    struct Case {
        visobj* object;
        // The view and world matrix in one. Moving the object back by 8 puts the near plane, z
        // -20, at -28 in the object's own space, and from there to the face at -1 it is 27.
        mat4 view_world;
        vec2 local;
        bool hit;
        float distance;
    } cases[] = {
            {&both.base, mat4_identity(), {0, 0}, true, 19},                // near box's front face at z -1
            {&both.base, mat4_identity(), {0.5f, -0.5f}, true, 19},
            {&both.base, mat4_identity(), {3, 0}, false, 0},                // beside both boxes
            {&moved.base, mat4_translation(0, 0, 8), {0, 0}, true, 27},     // near plane at local z -28
    };
    for (const Case& c : cases) {
        ASSERT_EQ(visobj_3d_update_collision_models(c.object, false), 0);
        // The same mapping as window_point, with the scale 0.05: local (3, 0) becomes (460, 300),
        // while the box ends at x 1.
        vec2 w{(c.local.x * 0.05f + 1) / 2 * 800, 600 - (c.local.y * 0.05f + 1) / 2 * 600};
        float distance = -1;
        EXPECT_EQ(visobj_3d_ray_hit(c.object, w.x, w.y, projection, c.view_world, &distance), c.hit)
                << c.local.x << ", " << c.local.y;
        // The distance is compared for hits alone; a miss promises no value for it.
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-3);
        }
    }
    for (mesh_component* c : components) EXPECT_NE(c->opc_tree, nullptr) << "every triangle list has a tree";
    // The objects let go of the components before the two models holding them go out of scope.
    visobj_destroy(&both.base);
    visobj_destroy(&moved.base);
    set_active_renderer(nullptr);
}

}  // namespace
