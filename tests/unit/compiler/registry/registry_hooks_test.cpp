// The registry's answers to the runtime's hooks: type names and element sizes for the value code,
// class finalisers for the collector front.
#include <gtest/gtest.h>

#include "compiler/registry/registry_hooks.h"
#include "compiler/registry/types.h"
#include "helpers/layer_fixture.h"
#include "support/core/object.h"

namespace {

// A finaliser receives just the object, so the count lives in a global, which the test zeroes
// before the call it measures.
int g_finalized = 0;
void count_finalizer(object*) { ++g_finalized; }

// The hooks take the layer whose registry answers.
using RegistryHooks = LayerFixture;

TEST_F(RegistryHooks, AnswerTypeNamesElementSizesAndFinalizers) {
    TypeQueries q = registry_type_queries();
    Types& types = *layer;
    std::string name;
    EXPECT_TRUE(q.type_name(layer, TYPE_INT32, &name));
    EXPECT_EQ(name, "int32");
    EXPECT_FALSE(q.type_name(layer, 999999, &name));
    int32_t size = 0;
    // The element of this block is a whole array of three 8-byte reals, so the size expected below
    // is 3 * 8 = 24.
    int32_t block = types.pointer_type_of(types.array_type_of(TYPE_REAL64, 3));
    EXPECT_TRUE(q.value_element_size(layer, block, &size));
    EXPECT_EQ(size, 24);
    // A pointer to a plain int32 has no array behind it, and the hook answers false instead of
    // giving the size of an int32.
    EXPECT_FALSE(q.value_element_size(layer, types.pointer_type_of(TYPE_INT32), &size));

    TypeRecord* base = types.new_class_record("finalized_base", types.type_record(TYPE_OBJECT));
    TypeRecord* derived = types.new_class_record("finalized_derived", base);
    // Only the base gets a destructor; an object of the derived class reaches it through the
    // parent link given to new_class_record.
    types.set_destructor(base, reinterpret_cast<void*>(&count_finalizer));
    object obj{};
    obj.type = derived->id;
    g_finalized = 0;
    run_class_finalizer(layer, &obj);
    EXPECT_EQ(g_finalized, 1) << "the nearest base's destructor finalises";
    obj.type = TYPE_OBJECT;
    EXPECT_EQ(class_finalizer(&types, &obj), types.type_record(TYPE_OBJECT)->finalizer_native)
        << "a plain object ends with the root class's destructor";
    obj.type = 999999;
    EXPECT_EQ(class_finalizer(&types, &obj), nullptr) << "an unknown type has no finaliser";
}

}  // namespace
