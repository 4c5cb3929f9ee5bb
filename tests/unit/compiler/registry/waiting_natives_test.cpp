// The built-in natives' LLVM declarations left waiting (a program compiled ahead of time): the
// registry answers as one that declared them at once, and the declarations, when code is generated,
// are the ones it would have made.
#include <gtest/gtest.h>
#include <llvm/IR/Function.h>
#include <llvm/IR/Module.h>
#include <llvm/Support/raw_ostream.h>

#include <string>

#include "compiler/registry/llvm_state.h"
#include "compiler/registry/types.h"

namespace {

std::string module_text(Types& types) {
    std::string text;
    llvm::raw_string_ostream out(text);
    types.module()->print(out, nullptr);
    return out.str();
}

TEST(WaitingNatives, RecordsAreTheSameAndNoDeclarationIsMadeUntilCode) {
    Types now;
    now.register_builtins();
    Types later;
    later.register_builtins(Types::NativeDeclarations::ON_FIRST_CODE);

    EXPECT_EQ(now.waiting_native_count(), 0u);
    EXPECT_GT(later.waiting_native_count(), 1000u);
    EXPECT_EQ(later.first_own_id(), now.first_own_id()) << "a compiled program's own ids follow the built-ins'";
    EXPECT_EQ(later.llvm_state().module->size(), 0u) << "no LLVM function yet";
    ASSERT_EQ(later.records().size(), now.records().size());
    auto other = now.records().begin();
    for (const auto& [id, r] : later.records()) {
        const TypeRecord& o = *other++->second;
        ASSERT_EQ(id, o.id);
        EXPECT_EQ(r->mangled, o.mangled) << id;
        EXPECT_EQ(r->kind, o.kind) << r->mangled;
        EXPECT_EQ(r->native_address, o.native_address) << r->mangled;
        EXPECT_EQ(r->members.size(), o.members.size()) << r->mangled;
        if (r->kind == KIND_FUNCTION) EXPECT_EQ(r->function, nullptr) << r->mangled;
    }
    // What run-time calls ask needs no declaration: a native found by name runs its own code.
    const size_t waiting = later.waiting_native_count();
    ASSERT_FALSE(later.functions_named("length").empty());
    TypeRecord* length = later.type_record(later.functions_named("length").front());  // the map's
    EXPECT_NE(length->native_address, nullptr);
    EXPECT_EQ(later.waiting_native_count(), waiting) << "looking up declares nothing";
}

TEST(WaitingNatives, DeclaredLaterTheyAreWhatTheyWouldHaveBeen) {
    Types now;
    now.register_builtins();
    Types later;
    later.register_builtins(Types::NativeDeclarations::ON_FIRST_CODE);
    // Layouts built before the declarations are made: a native returning a record still declares
    // the result as it stood when the native was registered.
    now.build_all_class_layouts(false);
    later.build_all_class_layouts(false);
    ASSERT_GT(later.waiting_native_count(), 0u);

    EXPECT_EQ(module_text(later), module_text(now)) << "same functions, order, types and attributes";
    EXPECT_EQ(later.waiting_native_count(), 0u);
    for (const auto& [id, r] : later.records()) {
        if (r->kind == KIND_FUNCTION && id < later.first_own_id())
            EXPECT_EQ(r->function != nullptr, now.type_record(id)->function != nullptr) << r->mangled;
        if (r->kind != KIND_CLASS || !r->constructor) continue;
        // A class's constructor value names its function, and make_value finds that same value.
        const TypeRecord* c1 = later.type_record(r->constructor->type);
        ASSERT_NE(c1->function, nullptr) << r->name;
        EXPECT_EQ(r->constructor->value, c1->function) << r->name;
        EXPECT_EQ(later.make_value(c1->id, c1->function), r->constructor) << r->name;
    }
    ASSERT_NE(later.main_function()->value, nullptr);
    EXPECT_EQ(later.main_function()->value, later.module()->getFunction("main__i__v"));
}

TEST(WaitingNatives, ADeclarationAfterTheBuiltinsComesAfterTheirs) {
    // The first own declaration makes the waiting ones first, so a name it shares with a native is
    // the native's function, as when they were declared at once.
    for (Types::NativeDeclarations when : {Types::NativeDeclarations::NOW, Types::NativeDeclarations::ON_FIRST_CODE}) {
        Types types;
        types.register_builtins(when);
        ValueRecord* own = types.declare_function(nullptr, nullptr, "length", false, TYPE_INT32, {TYPE_MAP}, nullptr);
        EXPECT_EQ(types.waiting_native_count(), 0u);
        ASSERT_NE(own->value, nullptr);
        EXPECT_EQ(own->value->getName(), "length__i__PZ3map");
        EXPECT_EQ(types.module()->getFunction("length__i__PZ3map.1"), nullptr) << "no second function of the name";
        TypeRecord* native = types.type_record(types.functions_named("length").front());
        EXPECT_EQ(native->function, own->value);
    }
}

}  // namespace
