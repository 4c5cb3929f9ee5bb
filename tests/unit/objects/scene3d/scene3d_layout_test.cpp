// The camera and light records agree with the layout the registry gives the declared members, and
// the light kinds and the world add exactly what they declare.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "compiler/registry/types.h"
#include "objects/scene3d/camera_object.h"
#include "objects/scene3d/light_objects.h"
#include "objects/visual/scene_containers.h"
#include "helpers/scanned_fixture.h"

namespace {

struct Member {
    const char* name;
    int32_t type;
    int64_t offset;  // of the C++ struct
};

class Scene3dLayout : public ScannedFixture {
protected:
    void SetUp() override {
        types.register_builtins();
        types.build_all_class_layouts(false);
    }

    // Own members start at field 1 (field 0 is the base record); names and types as declared
    // (methods, which take no storage, follow the members in the record's list).
    void expect_members(int32_t class_id, const std::vector<Member>& members, size_t size) {
        const TypeRecord* record = types.type_record(class_id);
        ASSERT_GE(record->members.size(), members.size()) << class_id;
        for (size_t i = 0; i < members.size(); ++i) {
            EXPECT_EQ(types.field_offset(class_id, static_cast<int32_t>(i + 1)), members[i].offset) << members[i].name;
            EXPECT_EQ(record->members[i]->name, members[i].name);
            EXPECT_EQ(record->members[i]->type, members[i].type) << members[i].name;
        }
        EXPECT_EQ(types.size_of(class_id), static_cast<int64_t>(size)) << class_id;
    }

    Types types;
};

#define AT(record, member) static_cast<int64_t>(offsetof(record, member))

TEST_F(Scene3dLayout, CameraLightsAndWorldMatchTheirRecords) {
    expect_members(TYPE_CAMERA,
                   {
                       {"lod", TYPE_REAL32, AT(camera, lod)},
                       {"pov_offset", TYPE_VEC3, AT(camera, pov_offset)},
                       // A colour's bits in a member compiled code takes for a real32.
                       {"fog_color", TYPE_REAL32, AT(camera, fog_color)},
                       {"fog_start", TYPE_REAL32, AT(camera, fog_start)},
                       {"fog_end", TYPE_REAL32, AT(camera, fog_end)},
                       {"fog_density", TYPE_REAL32, AT(camera, fog_density)},
                       {"fog_enabled", TYPE_BOOL, AT(camera, fog_enabled)},
                       {"linear_fog", TYPE_BOOL, AT(camera, linear_fog)},
                       {"pixel_fog", TYPE_BOOL, AT(camera, pixel_fog)},
                       {"range_fog", TYPE_BOOL, AT(camera, range_fog)},
                   },
                   sizeof(camera));
    const std::vector<Member> light_members = {
        {"LIGHT_TYPE", TYPE_INT32, AT(LIGHT, LIGHT_TYPE)},
        {"ambient", TYPE_COLOR, AT(LIGHT, ambient)},
        {"diffuse", TYPE_COLOR, AT(LIGHT, diffuse)},
        {"specular", TYPE_COLOR, AT(LIGHT, specular)},
        {"constant_attentuation", TYPE_REAL32, AT(LIGHT, constant_attentuation)},
        {"linear_attentuation", TYPE_REAL32, AT(LIGHT, linear_attentuation)},
        {"quadratic_attentuation", TYPE_REAL32, AT(LIGHT, quadratic_attentuation)},
        {"falloff_angle", TYPE_REAL32, AT(LIGHT, falloff_angle)},
        {"falloff_exponent", TYPE_REAL32, AT(LIGHT, falloff_exponent)},
        {"cast_shadows", TYPE_BOOL, AT(LIGHT, cast_shadows)},
    };
    expect_members(TYPE_LIGHT, light_members, sizeof(LIGHT));
    // The kinds add nothing: an object of each is a LIGHT record.
    for (int32_t kind : {TYPE_LIGHT_AMBIENT, TYPE_LIGHT_DIRECTIONAL, TYPE_LIGHT_POINT, TYPE_LIGHT_SPOT}) {
        expect_members(kind, {}, sizeof(LIGHT));
        EXPECT_TRUE(types.type_record(kind)->members.empty()) << kind;
    }
    expect_members(TYPE_WORLD, {{"gravity", TYPE_VEC3, AT(world, gravity)}}, sizeof(world));
}

}  // namespace
