// Skinning a clone by two motions: bone matrices, single and blended weights, missing bones and
// mismatched models.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "support/models/model.h"
#include "support/models/pose_motion.h"

namespace {

mat4 translation(float x, float y, float z) {
    mat4 m{};
    m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1;
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    return m;
}

// A quarter turn about z: (1, 0, 0) becomes (0, 1, 0) for row vectors.
mat4 turn_z() {
    mat4 m{};
    m.m[1] = 1;
    m.m[4] = -1;
    m.m[10] = m.m[15] = 1;
    return m;
}

class FakeMotion : public PoseMotion {
public:
    explicit FakeMotion(int32_t kind = 2) : kind_(kind) {}
    bone& add(const std::u16string& name, const mat4& base, const mat4& pose) {
        bone& b = bones_[name];
        b = bone{};
        b.base_matrix = base;
        b.matrix = pose;
        return b;
    }
    const bone* find_bone(const std::u16string& name) const override {
        auto it = bones_.find(name);
        return it == bones_.end() ? nullptr : &it->second;
    }
    bool has_root() const override { return !bones_.empty(); }
    int32_t kind() const override { return kind_; }

private:
    std::map<std::u16string, bone> bones_;
    int32_t kind_;
};

// Three vertices at (1, 0, 0): unweighted, one weight 0.3 on bone 0, weights 0.3 and 0.3 on bones 0 and 1.
std::unique_ptr<Model> skinned_source() {
    auto model = std::make_unique<Model>();
    std::vector<vertex> vertices(3, vertex{});
    for (vertex& v : vertices) {
        v.position = vec3{1, 0, 0};
        v.normal = vec3{1, 0, 0};
        v.tangent = vec3{0, 0, 1};
        v.color = 0xFFFFFFFF;
    }
    std::vector<uint16_t> indices = {0, 1, 2};
    model->add_mesh_component(vertices, indices, kPrimitiveTriangleList);
    auto table = std::make_shared<BoneWeightTable>();
    table->heads.assign(3, nullptr);
    table->push_front(1, 0, 0.3f);
    table->push_front(2, 1, 0.3f);
    table->push_front(2, 0, 0.3f);
    model->mesh_components[0]->set_weights(table);
    model->bone_names = {u"arm", u"hand"};
    return model;
}

void expect_at(const vec3& p, float x, float y, float z) {
    EXPECT_NEAR(p.x, x, 1e-5);
    EXPECT_NEAR(p.y, y, 1e-5);
    EXPECT_NEAR(p.z, z, 1e-5);
}

TEST(ModelPose, SingleWeightTakesTheWholeMatrixAndSeveralAverage) {
    std::unique_ptr<Model> source = skinned_source();
    std::unique_ptr<Model> target = source->clone();
    FakeMotion bind, current;
    bind.add(u"arm", translation(1, 0, 0), translation(0, 0, 0));
    bind.add(u"hand", translation(0, 0, 0), translation(0, 0, 0));
    current.add(u"arm", translation(0, 0, 0), turn_z());
    current.add(u"hand", translation(0, 0, 0), translation(0, 0, 5));
    const mat4 base = translation(0, 0, 0);
    ASSERT_EQ(target->apply_pose(*source, &bind, &current, base, true, false), 0);
    ASSERT_EQ(target->bone_matrices.size(), 2u);
    const vertex* v = target->component(0)->vertices;
    expect_at(v[0].position, 1, 0, 0);   // no weights: a copy
    expect_at(v[1].position, 0, 0, 0);   // (1,0,0) - bind (1,0,0), turned: the weight 0.3 is not applied
    expect_at(v[1].normal, 0, 1, 0);
    expect_at(v[1].tangent, 0, 0, 1);
    expect_at(v[2].position, 0.5f, 0, 2.5f);  // the average of (0,0,0) and (1,0,5)
    expect_at(v[2].normal, 0.3f, 0.3f, 0);    // summed times the weights, not divided
    expect_at(source->component(0)->vertices[1].position, 1, 0, 0);  // the source keeps the rest pose
}

TEST(ModelPose, MissingBonesAndMotionsLeaveRestPositions) {
    std::unique_ptr<Model> source = skinned_source();
    std::unique_ptr<Model> target = source->clone();
    FakeMotion bind, current;
    current.add(u"other", translation(0, 0, 0), translation(9, 9, 9));
    ASSERT_EQ(target->apply_pose(*source, &bind, &current, translation(0, 0, 0), false, false), 0);
    ASSERT_EQ(target->bone_matrices.size(), 2u);
    for (int i = 0; i < 3; ++i) expect_at(target->component(0)->vertices[i].position, 1, 0, 0);

    // No bind motion: no matrices, so every weight names a bone without one and is ignored.
    ASSERT_EQ(target->apply_pose(*source, nullptr, &current, translation(0, 0, 0), false, false), 0);
    EXPECT_TRUE(target->bone_matrices.empty());
    expect_at(target->component(0)->vertices[2].position, 1, 0, 0);

    // A motion of kind 1 poses nothing: the clone gets the source's vertices back.
    target->component(0)->vertices[2].position.x = 7;
    FakeMotion still(1);
    still.add(u"arm", translation(0, 0, 0), translation(3, 0, 0));
    ASSERT_EQ(target->apply_pose(*source, &still, &still, translation(0, 0, 0), false, false), 0);
    expect_at(target->component(0)->vertices[2].position, 1, 0, 0);
}

TEST(ModelPose, MismatchedModelsAreRefused) {
    std::unique_ptr<Model> source = skinned_source();
    Model empty;
    FakeMotion motion;
    EXPECT_EQ(empty.apply_pose(*source, &motion, &motion, translation(0, 0, 0), false, false), -1);
    Model other;
    other.build_sphere(1, 1, 1, 4, 4);
    EXPECT_EQ(other.apply_pose(*source, &motion, &motion, translation(0, 0, 0), false, false), -1);
}

}  // namespace
