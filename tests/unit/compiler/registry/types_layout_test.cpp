// The registry's data layout of the shared records agrees with the C++ structs natives use.
#include <gtest/gtest.h>
#include <llvm/IR/DerivedTypes.h>
#include <llvm/IR/LLVMContext.h>

#include <cstddef>

#include "compiler/registry/types.h"
#include "support/core/object.h"
#include "support/values/var_utils.h"
#include "support/geometry/vector_types.h"

namespace {

// Compares the sizes and member offsets the registry computes with sizeof and offsetof of the C++
// structs that natives are compiled against; a difference would make generated code and natives
// read different bytes. The built-in value types have a size as soon as SetUp has registered them.
// Classes are declared member by member and get their layout from build_class_layout or
// build_all_class_layouts, which the tests call before they read an offset.
class TypesLayout : public ::testing::Test {
protected:
    void SetUp() override { types.register_builtins(); }

    Types types;
};

TEST_F(TypesLayout, ValueTypesMatchTheirStructs) {
    EXPECT_EQ(types.size_of(TYPE_VEC2), static_cast<int64_t>(sizeof(vec2)));
    EXPECT_EQ(types.size_of(TYPE_VEC3), static_cast<int64_t>(sizeof(vec3)));
    // The literal catches a change made to the struct and the registry alike, which the comparison
    // above would let through.
    EXPECT_EQ(types.size_of(TYPE_VEC3), 12);
    EXPECT_EQ(types.size_of(TYPE_VEC4), static_cast<int64_t>(sizeof(vec4)));
    EXPECT_EQ(types.size_of(TYPE_MAT3), static_cast<int64_t>(sizeof(mat3)));
    EXPECT_EQ(types.size_of(TYPE_MAT4), static_cast<int64_t>(sizeof(mat4)));
    EXPECT_EQ(types.size_of(TYPE_VERTEX), static_cast<int64_t>(sizeof(vertex)));
    EXPECT_EQ(types.size_of(TYPE_VERTEX), 60);
    EXPECT_EQ(types.size_of(TYPE_VEC3_TRACK), static_cast<int64_t>(sizeof(vec3_track)));
    // A string value is a pointer, so its size is 8 whatever the text.
    EXPECT_EQ(types.size_of(TYPE_STRING), 8);
    EXPECT_EQ(types.size_of(TYPE_COLOR), 4);
    EXPECT_EQ(types.size_of(TYPE_DATETIME), 8);
}

TEST_F(TypesLayout, TheVarRecordIsSixteenBytes) {
    // The struct is looked up by name in the registry's own LLVM context, where registering the
    // built-ins has put it.
    llvm::StructType* var = llvm::StructType::getTypeByName(types.llvm_context(), "var");
    ASSERT_NE(var, nullptr);
    // The allocation size includes tail padding, as sizeof does.
    EXPECT_EQ(types.alloc_size_of_llvm_type(var), static_cast<int64_t>(sizeof(VAR)));
    EXPECT_EQ(types.alloc_size_of_llvm_type(var), 16);
}

TEST_F(TypesLayout, FieldOffsetsOfVarAndVertex) {
    // A class whose members mirror the records exposes the offsets of the registry's layout.
    TypeRecord* v = types.new_class_record("var_mirror", nullptr);
    types.declare_property(v, "type", TYPE_INT32, nullptr, nullptr);
    types.declare_property(v, "payload", TYPE_INT64, nullptr, nullptr);
    ASSERT_EQ(types.build_class_layout(v, false), 0);
    // The int32 at 0 is followed by 4 bytes of padding so that the int64 lies at 8, which makes 16
    // in all.
    EXPECT_EQ(types.size_of(v->id), static_cast<int64_t>(sizeof(VAR)));
    EXPECT_EQ(types.field_offset(v->id, 1), static_cast<int64_t>(offsetof(VAR, payload)));

    TypeRecord* holder = types.new_class_record("vertex_holder", nullptr);
    types.declare_property(holder, "flag", TYPE_BOOL, nullptr, nullptr);
    types.declare_property(holder, "v", TYPE_VERTEX, nullptr, nullptr);
    types.declare_property(holder, "m", TYPE_MAT4, nullptr, nullptr);
    ASSERT_EQ(types.build_class_layout(holder, false), 0);
    // The same members in the same order, laid out by the C++ compiler. The bool in front forces
    // both sides to pad before the vertex.
    struct Holder {
        bool flag;
        vertex v;
        mat4 m;
    };
    EXPECT_EQ(types.field_offset(holder->id, 1), static_cast<int64_t>(offsetof(Holder, v)));
    EXPECT_EQ(types.field_offset(holder->id, 2), static_cast<int64_t>(offsetof(Holder, m)));
    EXPECT_EQ(types.size_of(holder->id), static_cast<int64_t>(sizeof(Holder)));
}

TEST_F(TypesLayout, ObjectHeaderAndDerivedClasses) {
    // The library's declaration of `object` gives it the header's three members.
    TypeRecord* obj = types.type_record(TYPE_OBJECT);
    ASSERT_EQ(obj->members.size(), 3u);
    TypeRecord* derived = types.new_class_record("with_byte", obj);
    types.declare_property(derived, "b", TYPE_UINT8, nullptr, nullptr);
    TypeRecord* waits = types.new_class_record("embeds_later", nullptr);
    TypeRecord* later = types.new_class_record("laid_out_later", nullptr);
    // waits needs the size of later, which has the higher id, so laying out classes in id order
    // alone would not do.
    types.declare_property(waits, "inner", later->id, nullptr, nullptr);  // embedded by value
    types.declare_property(later, "x", TYPE_REAL64, nullptr, nullptr);

    // A result of -1 means that a needed class has no layout yet; registering the built-ins does
    // not lay out object.
    EXPECT_EQ(types.build_class_layout(derived, false), -1) << "its base is not laid out yet";
    EXPECT_EQ(types.build_class_layout(waits, false), -1) << "an embedded class is not laid out yet";
    // Lays out bases and embedded classes before the classes that need them, so both refusals
    // above are resolved.
    types.build_all_class_layouts(false);
    EXPECT_EQ(types.size_of(TYPE_OBJECT), static_cast<int64_t>(sizeof(object)));
    EXPECT_EQ(types.size_of(TYPE_OBJECT), 24);
    EXPECT_EQ(types.field_offset(TYPE_OBJECT, 1), static_cast<int64_t>(offsetof(object, LAYER)));
    EXPECT_EQ(types.field_offset(TYPE_OBJECT, 2), static_cast<int64_t>(offsetof(object, type)));
    // In a derived class index 0 is the base record as a whole, so index 1 is its first own
    // member, right behind the 24 bytes of object.
    EXPECT_EQ(types.field_offset(derived->id, 1), 24) << "a derived member follows the whole base record";
    // The 8 bytes are the one real64 of the embedded class.
    EXPECT_EQ(types.size_of(waits->id), 8);
}

}  // namespace
