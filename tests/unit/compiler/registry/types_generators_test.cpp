// The code generators stored in records (map members, fixed-array members, colour channels) run
// through the JIT against the runtime's map natives.
#include <gtest/gtest.h>

#include <llvm/IR/Function.h>
#include <llvm/IR/IRBuilder.h>

#include "compiler/registry/jit_engine.h"
#include "compiler/registry/llvm_state.h"
#include "compiler/registry/member_generators.h"
#include "compiler/registry/types.h"
#include "helpers/layer_fixture.h"
#include "support/values/map_support.h"
#include "support/core/library_globals.h"

namespace {

// The generators find their registry as the building layer's.
class TypesGenerators : public LayerFixture {
protected:
    // The base set-up runs before layer is read, and the tear-down goes in reverse, so the global
    // pointer is cleared before the base fixture cleans up.
    void SetUp() override {
        LayerFixture::SetUp();
        set_building_layer(layer);
    }
    void TearDown() override {
        set_building_layer(nullptr);
        LayerFixture::TearDown();
    }
};

TEST_F(TypesGenerators, MapArrayAndColourMembersComputeTheirValues) {
    Types& types = *layer;
    std::string error;
    std::unique_ptr<JitEngine> jit = JitEngine::create(&error);
    ASSERT_NE(jit, nullptr) << error;
    types.attach_engine(jit.get());

    int32_t map = types.map_type_of(TYPE_INT32);
    int32_t map_ref = types.pointer_type_of(map);
    int32_t array = types.array_type_of(TYPE_INT32, 4);
    ValueRecord* fn_value = types.declare_function(nullptr, nullptr, "use_members", false, TYPE_INT32, {map_ref}, nullptr);
    auto* fn = llvm::cast<llvm::Function>(fn_value->value);
    llvm::IRBuilder<>& b = *types.llvm_state().builder;
    // The generators emit into the block the builder points at, so the block must exist before the
    // first of them is called.
    b.SetInsertPoint(llvm::BasicBlock::Create(types.llvm_context(), "entry", fn));

    ValueRecord* variable = types.make_value(map_ref, fn->getArg(0));
    ValueRecord* key = types.const_int32(7);
    // Yields the address of the element for key 7, not its value, so the 5 can be stored through
    // it and read back by the next generator.
    ValueRecord* slot = generate_map_int_create({variable, key});
    EXPECT_EQ(slot->type, types.pointer_type_of(TYPE_INT32));
    b.CreateStore(b.getInt32(5), slot->value);
    ValueRecord* read = generate_map_int_read({variable, key});
    EXPECT_EQ(read->type, TYPE_INT32);
    // The length generator is given the map pointer itself, whereas create and read take a
    // reference to the variable; hence the load. It comes after the creation, since the map starts
    // out null.
    ValueRecord* loaded_map = types.make_value(map, b.CreateLoad(b.getPtrTy(), fn->getArg(0)));
    ValueRecord* length = generate_map_length({loaded_map});

    llvm::Value* storage = b.CreateAlloca(types.llvm_type(array));
    // Writes 99 into element 0, so that a clear which did nothing would show up in the sum.
    b.CreateStore(b.getInt32(99), storage);
    ValueRecord* array_ref = types.make_value(types.pointer_type_of(array), storage);
    generate_array_clear({array_ref});
    llvm::Value* first = b.CreateLoad(b.getInt32Ty(), storage);  // 0 after clear
    ValueRecord* count = generate_array_length({array_ref});

    ValueRecord* colour = types.make_value(TYPE_COLOR, b.getInt32(0x11223344));
    // The green channel is the byte 0x22, bits 16 to 23, widened without sign to fit the 32-bit
    // sum.
    llvm::Value* green = b.CreateZExt(generate_color_g_value(colour)->value, b.getInt32Ty());

    // Each result gets its own decimal weight, so a wrong one can be told from the total: 4 *
    // 10000 + 5 * 1000 + 1 * 100 + 34 + 0 = 45134. A failed clear would give 45233.
    llvm::Value* sum = b.CreateMul(read->value, b.getInt32(1000));
    sum = b.CreateAdd(sum, b.CreateMul(length->value, b.getInt32(100)));
    sum = b.CreateAdd(sum, b.CreateMul(count->value, b.getInt32(10000)));
    sum = b.CreateAdd(sum, b.CreateAdd(green, first));
    b.CreateRet(sum);
    ASSERT_TRUE(jit->add_module(types, &error)) << error;

    // The map starts as null and the generated code creates it through the address passed in.
    MAP* m = nullptr;
    RunResult r = types.call_at_run_time(types.make_value(fn_value->type, nullptr), {types.const_pointer(&m, map_ref)});
    ASSERT_TRUE(r.ran);
    EXPECT_EQ(r.value.i64, 4 * 10000 + 5 * 1000 + 1 * 100 + 0x22);
    // The natives then read the same map, which shows that generated code and runtime agree on its
    // contents.
    EXPECT_EQ(length__i__PZ3map(m), 1);
    EXPECT_EQ(*static_cast<int32_t*>(i32_ix__Pv__PPZ3mapii(&m, TYPE_INT32, 7)), 5);

    // The engine is destroyed when the test returns, so the registry drops its pointer here.
    types.attach_engine(nullptr);
    set_building_layer(nullptr);
}

}  // namespace
