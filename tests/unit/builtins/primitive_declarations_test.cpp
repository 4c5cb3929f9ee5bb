// The declarations of the generated meshes, the sky dome and the particle emitter: the records
// compiled code lays out match the host's records member by member, every native is bound under its
// export name, and exactly the members that change the geometry run a setter.
#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>

#include "builtins/class_declarations.h"
#include "helpers/declared_types_fixture.h"
#include "objects/particles/particle_2d_object.h"
#include "objects/primitives/primitive_objects.h"
#include "objects/primitives/sky_dome_object.h"

namespace {

using PrimitiveDeclarations = DeclaredTypes;

// Holds the generated mesh classes, the sky dome and the particle emitter to the host structs, and
// checks which of their members carry a setter. The layout test works from sizeof and offsetof,
// the binding test from export names, and the setter test from the member records in the registry.
// The last test declares some classes a second time on a registry that already has them. Member
// indexes count a class's own members from 0, whereas field_offset counts the base as field 0.
#define AT(record, member) int64_t(offsetof(record, member))

// The host offsets are measured from the start of the whole object, bases included, so a change in
// a base moves the expected offsets of the classes built on it. The size check adds what member
// offsets cannot show, such as padding at the end of a record.
TEST_F(PrimitiveDeclarations, DeclaredRecordsMatchTheHostRecords) {
    // Each row pairs a registry type with the size of its host struct. A new class needs a row
    // here and its members in the table below.
    const std::pair<int32_t, size_t> sizes[] = {
        {TYPE_PRIMITIVE, sizeof(PRIMITIVE)}, {TYPE_BOX, sizeof(box)},       {TYPE_CONE, sizeof(cone)},
        {TYPE_CYLINDER, sizeof(cylinder)},   {TYPE_EXTRUDE, sizeof(extrude)}, {TYPE_GEAR, sizeof(gear)},
        {TYPE_LATHE, sizeof(lathe)},         {TYPE_PLANE, sizeof(plane)},   {TYPE_SPHERE, sizeof(sphere)},
        {TYPE_TORUS, sizeof(torus)},         {TYPE_SKY_DOME, sizeof(sky_dome)}, {TYPE_PARTICLE_2D, sizeof(particle_2d)},
    };
    // The cast gives both sides the same signed type, and the type number in the message
    // identifies the failing row.
    for (const auto& [type, size] : sizes) EXPECT_EQ(types.size_of(type), int64_t(size)) << type;
    // Every own member of every class, in declaration order.
    expect_fields({
        {TYPE_PRIMITIVE, 0, "uv_scale", AT(PRIMITIVE, uv_scale)},
        {TYPE_PRIMITIVE, 1, "solid", AT(PRIMITIVE, solid)},
        {TYPE_BOX, 0, "nx", AT(box, nx)},
        {TYPE_BOX, 1, "ny", AT(box, ny)},
        {TYPE_BOX, 2, "nz", AT(box, nz)},
        {TYPE_CONE, 0, "ny", AT(cone, ny)},
        {TYPE_CONE, 1, "bottom_radius", AT(cone, bottom_radius)},
        {TYPE_CYLINDER, 0, "ny", AT(cylinder, ny)},
        {TYPE_CYLINDER, 1, "top_radius", AT(cylinder, top_radius)},
        {TYPE_CYLINDER, 2, "bottom_radius", AT(cylinder, bottom_radius)},
        {TYPE_EXTRUDE, 0, "ny", AT(extrude, ny)},
        {TYPE_EXTRUDE, 1, "path", AT(extrude, path)},
        {TYPE_GEAR, 0, "inner_radius", AT(gear, inner_radius)},
        {TYPE_GEAR, 1, "outer_radius", AT(gear, outer_radius)},
        {TYPE_GEAR, 2, "tooth_depth", AT(gear, tooth_depth)},
        {TYPE_GEAR, 3, "teeth", AT(gear, teeth)},
        {TYPE_LATHE, 0, "nx", AT(lathe, nx)},
        {TYPE_LATHE, 1, "path", AT(lathe, path)},
        {TYPE_PLANE, 0, "nx", AT(plane, nx)},
        {TYPE_PLANE, 1, "ny", AT(plane, ny)},
        {TYPE_SPHERE, 0, "nx", AT(sphere, nx)},
        {TYPE_SPHERE, 1, "ny", AT(sphere, ny)},
        {TYPE_SPHERE, 2, "x_radius", AT(sphere, x_radius)},
        {TYPE_SPHERE, 3, "y_radius", AT(sphere, y_radius)},
        {TYPE_SPHERE, 4, "z_radius", AT(sphere, z_radius)},
        {TYPE_TORUS, 0, "nx", AT(torus, nx)},
        {TYPE_TORUS, 1, "ny", AT(torus, ny)},
        {TYPE_TORUS, 2, "inner_radius", AT(torus, inner_radius)},
        {TYPE_TORUS, 3, "outer_radius", AT(torus, outer_radius)},
        {TYPE_SKY_DOME, 0, "filename", AT(sky_dome, filename)},
        {TYPE_SKY_DOME, 1, "nx", AT(sky_dome, nx)},
        {TYPE_SKY_DOME, 2, "ny", AT(sky_dome, ny)},
        {TYPE_SKY_DOME, 3, "radius", AT(sky_dome, radius)},
        {TYPE_SKY_DOME, 4, "texture_amount", AT(sky_dome, texture_amount)},
        {TYPE_SKY_DOME, 5, "sphere_amount", AT(sky_dome, sphere_amount)},
        {TYPE_PARTICLE_2D, 0, "velocity", AT(particle_2d, velocity)},
        {TYPE_PARTICLE_2D, 1, "spread", AT(particle_2d, spread)},
        {TYPE_PARTICLE_2D, 2, "time_to_live", AT(particle_2d, time_to_live)},
        {TYPE_PARTICLE_2D, 3, "time_to_live_spread", AT(particle_2d, time_to_live_spread)},
        {TYPE_PARTICLE_2D, 4, "angular_velocity", AT(particle_2d, angular_velocity)},
        {TYPE_PARTICLE_2D, 5, "angular_velocity_spread", AT(particle_2d, angular_velocity_spread)},
        {TYPE_PARTICLE_2D, 6, "count", AT(particle_2d, count)},
        {TYPE_PARTICLE_2D, 7, "gravity", AT(particle_2d, gravity)},
        {TYPE_PARTICLE_2D, 8, "ground_plane", AT(particle_2d, ground_plane)},
        {TYPE_PARTICLE_2D, 9, "random_tint", AT(particle_2d, random_tint)},
        {TYPE_PARTICLE_2D, 10, "min_tint", AT(particle_2d, min_tint)},
        {TYPE_PARTICLE_2D, 11, "max_tint", AT(particle_2d, max_tint)},
        {TYPE_PARTICLE_2D, 12, "min_x_start", AT(particle_2d, min_x_start)},
        {TYPE_PARTICLE_2D, 13, "max_x_start", AT(particle_2d, max_x_start)},
        {TYPE_PARTICLE_2D, 14, "min_y_start", AT(particle_2d, min_y_start)},
        {TYPE_PARTICLE_2D, 15, "max_y_start", AT(particle_2d, max_y_start)},
        {TYPE_PARTICLE_2D, 16, "release_mode", AT(particle_2d, release_mode)},
        {TYPE_PARTICLE_2D, 17, "x_sin_period", AT(particle_2d, x_sin_period)},
        {TYPE_PARTICLE_2D, 18, "x_sin_amplitude", AT(particle_2d, x_sin_amplitude)},
        {TYPE_PARTICLE_2D, 19, "y_sin_period", AT(particle_2d, y_sin_period)},
        {TYPE_PARTICLE_2D, 20, "y_sin_amplitude", AT(particle_2d, y_sin_amplitude)},
        {TYPE_PARTICLE_2D, 21, "x2_sin_period", AT(particle_2d, x2_sin_period)},
        {TYPE_PARTICLE_2D, 22, "x2_sin_amplitude", AT(particle_2d, x2_sin_amplitude)},
        {TYPE_PARTICLE_2D, 23, "y2_sin_period", AT(particle_2d, y2_sin_period)},
        {TYPE_PARTICLE_2D, 24, "y2_sin_amplitude", AT(particle_2d, y2_sin_amplitude)},
        {TYPE_PARTICLE_2D, 25, "start_alpha", AT(particle_2d, start_alpha)},
        {TYPE_PARTICLE_2D, 26, "end_alpha", AT(particle_2d, end_alpha)},
        {TYPE_PARTICLE_2D, 27, "PARTICLES", AT(particle_2d, PARTICLES)},
        {TYPE_PARTICLE_2D, 28, "BIT_TIME", AT(particle_2d, BIT_TIME)},
        {TYPE_PARTICLE_2D, 29, "LAST_TIME", AT(particle_2d, LAST_TIME)},
    });
    // An extrude holds the members of its bases first: the mesh's MODEL lies inside, the primitive's
    // after it, then ny and path.
    EXPECT_LT(AT(MESH_3D, MODEL), types.field_offset(TYPE_EXTRUDE, 1));
    // Field 0 is the base, so field 1 is own member 0, uv_scale. It has to start exactly where
    // MESH_3D ends: if the mesh grew by 8 bytes, this offset would have to grow by 8 as well, with
    // no gap and no reuse of the mesh's tail padding.
    EXPECT_EQ(types.field_offset(TYPE_PRIMITIVE, 1), int64_t(sizeof(MESH_3D)));
}

// Tests for presence alone, so additional bound natives do not make it fail.
TEST_F(PrimitiveDeclarations, EveryNativeIsBound) {
    const std::set<std::string> bound = bound_names();
    // The class name is part of the spelling together with its length: PZ9PRIMITIVE is a pointer
    // to the class in its upper-case form, PZ3box one to a box. Renaming a class or changing its
    // case changes its export names. The list has a sample of the setters; whether the other
    // members have one is left to the next test.
    for (const char* name : {
             "C1__v__PZ9PRIMITIVE", "D1__v__PZ9PRIMITIVE", "C1__v__PZ3box", "D1__v__PZ3box", "on_set_nz__v__PZ3box",
             "C1__v__PZ4cone", "on_set_bottom_radius__v__PZ4cone", "C1__v__PZ8cylinder",
             "on_set_top_radius__v__PZ8cylinder", "C1__v__PZ7extrude", "on_set_path__v__PZ7extrude",
             "C1__v__PZ4gear", "on_set_teeth__v__PZ4gear", "C1__v__PZ5lathe", "D1__v__PZ5lathe",
             "on_set_path__v__PZ5lathe", "C1__v__PZ5plane", "on_set_ny__v__PZ5plane", "C1__v__PZ6sphere",
             "on_set_z_radius__v__PZ6sphere", "C1__v__PZ5torus", "D1__v__PZ5torus", "on_set_outer_radius__v__PZ5torus",
             "C1__v__PZ8sky_dome", "D1__v__PZ8sky_dome", "on_set_filename__v__PZ8sky_dome",
             "on_set_sphere_amount__v__PZ8sky_dome", "C1__v__PZ11particle_2d", "D1__v__PZ11particle_2d",
             "on_set_count__v__PZ11particle_2d"})
        EXPECT_TRUE(bound.count(name)) << name;
}

// Every member of the nine kinds and of the dome has a setter; the primitive's own two and all of
// the emitter's but count have none.
TEST_F(PrimitiveDeclarations, SettersBelongToTheMembersThatChangeTheGeometry) {
    // The members list holds the class's own members and not inherited ones. That is why a box
    // passes although it also carries uv_scale and solid, which have no setter.
    for (int32_t type : {TYPE_BOX, TYPE_CONE, TYPE_CYLINDER, TYPE_EXTRUDE, TYPE_GEAR, TYPE_LATHE, TYPE_PLANE, TYPE_SPHERE,
                         TYPE_TORUS, TYPE_SKY_DOME}) {
        const TypeRecord* record = types.type_record(type);
        // Without this check a class declared with no members would pass, because the loop below
        // would have nothing to look at.
        ASSERT_FALSE(record->members.empty()) << type;
        for (const MemberRecord* m : record->members) EXPECT_NE(m->setter, nullptr) << type << " " << m->name;
    }
    // The reverse of the loop above: giving uv_scale or solid a setter fails here.
    for (const MemberRecord* m : types.type_record(TYPE_PRIMITIVE)->members) EXPECT_EQ(m->setter, nullptr) << m->name;
    // Compares two truth values, so it fails in both directions. For count both sides are true and
    // for velocity both are false; a setter added to velocity, or one lost from count, makes them
    // differ.
    for (const MemberRecord* m : types.type_record(TYPE_PARTICLE_2D)->members)
        EXPECT_EQ(m->setter != nullptr, m->name == "count") << m->name;
    // The abstract base keeps its upper-case name; the kinds are named as scripts write them.
    EXPECT_EQ(types.type_record(TYPE_PRIMITIVE)->name, "PRIMITIVE");
    EXPECT_EQ(types.type_record(TYPE_BOX)->name, "box");
}

// Declaring a class must be repeatable. A second call has to hand back the record already
// registered under the id, without creating another and without adding the members again.
TEST_F(PrimitiveDeclarations, DeclaringAgainReturnsTheSameRecords) {
    // These are the keys for finding a declaration. The key "primitive" is lower-case although the
    // record it leads to is named PRIMITIVE, so the two spellings must not be mixed up.
    for (const char* name : {"primitive", "box", "sky_dome", "particle_2d"}) {
        const ClassDeclaration* declaration = find_class_declaration(name);
        // Stops the test on an unknown key, since the declaration is read through the pointer from
        // here on.
        ASSERT_NE(declaration, nullptr) << name;
        // The count has to be taken before the second declaration. Read afterwards, a box whose
        // three members had become six would be compared with itself and pass.
        const size_t members = types.type_record(declaration->id)->members.size();
        // Compares record pointers and not contents, so an equal copy under another address would
        // fail.
        EXPECT_EQ(declare_class(types, *declaration), types.type_record(declaration->id)) << name;
        // Looks the record up afresh through its id, so it tests what later lookups will see.
        EXPECT_EQ(types.type_record(declaration->id)->members.size(), members) << name;
    }
}

}  // namespace
