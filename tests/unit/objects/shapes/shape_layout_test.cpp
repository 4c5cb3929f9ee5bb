// The path and shape records agree with the layout the registry gives the classes' declared members.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "compiler/registry/types.h"
#include "objects/shapes/path_records.h"

namespace {

// The name only labels failures. The check itself rests on the position in the list and the
// offset.
struct Member {
    const char* name;
    int64_t offset;  // of the C++ struct
};

// Expands to a braced Member initialiser, so the label and the offset come from the same token and
// cannot drift apart.
#define AT(record, member) {#member, static_cast<int64_t>(offsetof(record, member))}

// Own members start at field 1 (field 0 is the base record).
void expect_offsets(Types& types, int32_t class_id, const std::vector<Member>& members, size_t size) {
    // The field number comes from the position in the list, so the list has to follow the declared
    // order without gaps; leaving one out would compare each later member with the wrong field.
    for (size_t i = 0; i < members.size(); ++i)
        EXPECT_EQ(types.field_offset(class_id, static_cast<int32_t>(i + 1)), members[i].offset) << members[i].name;
    // The total size also covers what follows the last listed member, such as tail padding, which
    // the offsets cannot show.
    EXPECT_EQ(types.size_of(class_id), static_cast<int64_t>(size)) << class_id;
}

TEST(ShapeLayout, PathsAndShapeMatchTheirRecords) {
    Types types;
    // The builtin classes have to be registered before their layouts are built, and the offsets
    // are read only after both steps.
    types.register_builtins();
    types.build_all_class_layouts(false);
    expect_offsets(types, TYPE_PATH_2D,
                   {AT(path_2d, stroke_color), AT(path_2d, COMPONENTS), AT(path_2d, offset), AT(path_2d, length),
                    AT(path_2d, mass), AT(path_2d, CURRENT_STROKE_WIDTH), AT(path_2d, tolerance), AT(path_2d, closed),
                    AT(path_2d, POINTS)},
                   sizeof(path_2d));
    // There is no CURRENT_STROKE_WIDTH here, so tolerance is field 6, where path_2d has it as
    // field 7.
    expect_offsets(types, TYPE_PATH_3D,
                   {AT(path_3d, stroke_color), AT(path_3d, COMPONENTS), AT(path_3d, offset), AT(path_3d, length),
                    AT(path_3d, mass), AT(path_3d, tolerance), AT(path_3d, closed), AT(path_3d, POINTS)},
                   sizeof(path_3d));
    // Only the shape's own members are listed; those of path_2d lie inside the base record at
    // field 0.
    expect_offsets(types, TYPE_SHAPE,
                   {AT(shape, filename), AT(shape, MODEL), AT(shape, stroke_texture), AT(shape, fill_texture),
                    AT(shape, I_SCALE), AT(shape, fill_color), AT(shape, outline_color), AT(shape, stroke_cap),
                    AT(shape, stroke_join), AT(shape, fill_rule), AT(shape, stroke_type), AT(shape, stroke_width),
                    AT(shape, miter_limit), AT(shape, outline_width), AT(shape, dash_offset), AT(shape, filled),
                    AT(shape, rescale_points), AT(shape, outlines), AT(shape, EDITING), AT(shape, DASHES),
                    AT(shape, MODELBUILDER)},
                   sizeof(shape));
}

}  // namespace
