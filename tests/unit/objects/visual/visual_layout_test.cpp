// The visual object records agree with the layout the registry gives the classes' declared members.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "compiler/registry/types.h"
#include "objects/meshes/mesh_objects.h"
#include "objects/visual/visual_records.h"
#include "helpers/scanned_fixture.h"

namespace {

struct Member {
    const char* name;
    int32_t type;
    int64_t offset;  // of the C++ struct
};

class VisualLayout : public ScannedFixture {
protected:
    void SetUp() override {
        types.register_builtins();
        pointer = TYPE_VOID_POINTER;  // call-backs, object references, maps: one pointer each
        ASSERT_EQ(types.type_record(TYPE_OBJECT)->members.size(), 3u) << "the object header, as the library declares it";
    }

    // Own members start at field 1 (field 0 is the base record).
    void expect_offsets(int32_t class_id, const std::vector<Member>& members, size_t size) {
        for (size_t i = 0; i < members.size(); ++i)
            EXPECT_EQ(types.field_offset(class_id, static_cast<int32_t>(i + 1)), members[i].offset) << members[i].name;
        EXPECT_EQ(types.size_of(class_id), static_cast<int64_t>(size)) << class_id;
    }

    Types types;
    int32_t pointer = 0;
};

#define AT(record, member) static_cast<int64_t>(offsetof(record, member))

TEST_F(VisualLayout, TheRootClassesMatchTheirRecords) {
    const std::vector<Member> visobj_members = {
            {"visible", TYPE_BOOL, AT(visobj, visible)},
            {"culled", TYPE_BOOL, AT(visobj, culled)},
            {"tint", TYPE_COLOR, AT(visobj, tint)},
            {"blendmode", TYPE_INT32, AT(visobj, blendmode)},
            {"projection_matrix", TYPE_MAT4, AT(visobj, projection_matrix)},
            {"view_matrix", TYPE_MAT4, AT(visobj, view_matrix)},
            {"world_matrix", TYPE_MAT4, AT(visobj, world_matrix)},
            {"mesh_component_count", TYPE_INT32, AT(visobj, mesh_component_count)},
            {"mesh_components", pointer, AT(visobj, mesh_components)},
            {"i_own_mesh_components", TYPE_BOOL, AT(visobj, i_own_mesh_components)},
            {"RENDER_CALLBACK", pointer, AT(visobj, RENDER_CALLBACK)},
            {"HIT_CALLBACK", pointer, AT(visobj, HIT_CALLBACK)},
            {"SET_VISIBLE_CALLBACK", pointer, AT(visobj, SET_VISIBLE_CALLBACK)},
            {"material", pointer, AT(visobj, material)},
            {"effect", pointer, AT(visobj, effect)},
            {"CALCULATED_VISIBILITY", TYPE_BOOL, AT(visobj, CALCULATED_VISIBILITY)},
            {"CALCULATED_TINT", TYPE_COLOR, AT(visobj, CALCULATED_TINT)},
            {"CALCULATED_EFFECT", pointer, AT(visobj, CALCULATED_EFFECT)},
            {"dirty", TYPE_BOOL, AT(visobj, dirty)},
            {"hit_detection_mode", TYPE_INT32, AT(visobj, hit_detection_mode)},
            {"materials", pointer, AT(visobj, materials)},
    };
    const std::vector<Member> members_2d = {
            {"size", TYPE_VEC2, AT(visobj_2d, size)},
            {"native", TYPE_VEC2, AT(visobj_2d, native)},
            {"position", TYPE_VEC2, AT(visobj_2d, position)},
            {"scale", TYPE_VEC2, AT(visobj_2d, scale)},
            {"origin", TYPE_VEC2, AT(visobj_2d, origin)},
            {"skew", TYPE_VEC2, AT(visobj_2d, skew)},
            {"angle", TYPE_REAL32, AT(visobj_2d, angle)},
            {"margin", TYPE_REAL32, AT(visobj_2d, margin)},
            {"flags", TYPE_INT32, AT(visobj_2d, flags)},
            {"min_x", TYPE_REAL32, AT(visobj_2d, min_x)},
            {"max_x", TYPE_REAL32, AT(visobj_2d, max_x)},
            {"min_y", TYPE_REAL32, AT(visobj_2d, min_y)},
            {"max_y", TYPE_REAL32, AT(visobj_2d, max_y)},
            {"color_mask", TYPE_UINT8, AT(visobj_2d, color_mask)},
            {"query_inert", TYPE_BOOL, AT(visobj_2d, query_inert)},
            {"clip_object", pointer, AT(visobj_2d, clip_object)},
    };
    const std::vector<Member> members_3d = {
            {"size", TYPE_VEC3, AT(visobj_3d, size)},
            {"native", TYPE_VEC3, AT(visobj_3d, native)},
            {"position", TYPE_VEC3, AT(visobj_3d, position)},
            {"scale", TYPE_VEC3, AT(visobj_3d, scale)},
            {"origin", TYPE_VEC3, AT(visobj_3d, origin)},
            {"rotation", TYPE_VEC3, AT(visobj_3d, rotation)},
            {"orientation", TYPE_QUAT, AT(visobj_3d, orientation)},
            {"velocity", TYPE_VEC3, AT(visobj_3d, velocity)},
            {"flags", TYPE_INT32, AT(visobj_3d, flags)},
            {"min_x", TYPE_REAL32, AT(visobj_3d, min_x)},
            {"max_x", TYPE_REAL32, AT(visobj_3d, max_x)},
            {"min_y", TYPE_REAL32, AT(visobj_3d, min_y)},
            {"max_y", TYPE_REAL32, AT(visobj_3d, max_y)},
            {"min_z", TYPE_REAL32, AT(visobj_3d, min_z)},
            {"max_z", TYPE_REAL32, AT(visobj_3d, max_z)},
    };
    const std::vector<Member> camera_members = {
            {"eye", TYPE_VEC3, AT(VISOBJ_CAMERA, eye)},
            {"up", TYPE_VEC3, AT(VISOBJ_CAMERA, up)},
            {"look_at", TYPE_VEC3, AT(VISOBJ_CAMERA, look_at)},
            {"orientation", TYPE_QUAT, AT(VISOBJ_CAMERA, orientation)},
            {"frustum_near", TYPE_REAL32, AT(VISOBJ_CAMERA, frustum_near)},
            {"frustum_far", TYPE_REAL32, AT(VISOBJ_CAMERA, frustum_far)},
            {"fov", TYPE_REAL32, AT(VISOBJ_CAMERA, fov)},
            {"world", pointer, AT(VISOBJ_CAMERA, world)},
            {"color_mask", TYPE_INT32, AT(VISOBJ_CAMERA, color_mask)},
            {"is_isometric", TYPE_BOOL, AT(VISOBJ_CAMERA, is_isometric)},
    };
    const std::vector<Member> camera_3d_members = {
            {"native", TYPE_VEC3, AT(VISOBJ_CAMERA_AND_3D, native)},
            {"rotate", TYPE_VEC3, AT(VISOBJ_CAMERA_AND_3D, rotate)},
            {"SCALE", TYPE_VEC3, AT(VISOBJ_CAMERA_AND_3D, SCALE)},
            {"orientation", TYPE_QUAT, AT(VISOBJ_CAMERA_AND_3D, orientation)},
    };
    const std::vector<Member> mesh_2d_members = {
            {"MODEL", pointer, AT(MESH_2D, MODEL)},
            {"is_smoothed", TYPE_BOOL, AT(MESH_2D, is_smoothed)},
            {"need_tangents", TYPE_BOOL, AT(MESH_2D, need_tangents)},
            {"need_binormals", TYPE_BOOL, AT(MESH_2D, need_binormals)},
            {"backface_culling", TYPE_BOOL, AT(MESH_2D, backface_culling)},
    };
    const std::vector<Member> mesh_3d_members = {
            {"MODEL", pointer, AT(MESH_3D, MODEL)},
            {"skin", TYPE_MAT4, AT(MESH_3D, skin)},
            {"is_smoothed", TYPE_BOOL, AT(MESH_3D, is_smoothed)},
            {"need_tangents", TYPE_BOOL, AT(MESH_3D, need_tangents)},
            {"need_binormals", TYPE_BOOL, AT(MESH_3D, need_binormals)},
            {"backface_culling", TYPE_BOOL, AT(MESH_3D, backface_culling)},
    };
    // Every class here comes with the library's declarations.
    types.build_all_class_layouts(false);
    // The object header is field 0 of visobj, so its own members start at field 1 as well.
    expect_offsets(TYPE_VISOBJ, visobj_members, sizeof(visobj));
    expect_offsets(TYPE_VISOBJ_2D, members_2d, sizeof(visobj_2d));
    expect_offsets(TYPE_VISOBJ_3D, members_3d, sizeof(visobj_3d));
    expect_offsets(TYPE_VISOBJ_CAMERA, camera_members, sizeof(VISOBJ_CAMERA));
    expect_offsets(TYPE_VISOBJ_CAMERA_AND_3D, camera_3d_members, sizeof(VISOBJ_CAMERA_AND_3D));
    expect_offsets(TYPE_MESH_2D, mesh_2d_members, sizeof(MESH_2D));
    expect_offsets(TYPE_MESH_3D, mesh_3d_members, sizeof(MESH_3D));
}

}  // namespace
