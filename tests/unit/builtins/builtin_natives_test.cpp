// Every built-in declaration reaches a native of the library: a call that generated code makes to a
// built-in function or method never stays unresolved (which refuses the whole script), and never
// lands on a same-named function of another shape.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "builtins/class_declarations.h"
#include "compiler/registry/types.h"

namespace {

// Declarations whose natives live above the built-in library and are reached by their export name
// alone (the loader links them by name, jitted or compiled ahead of time).
const std::set<std::string> kBoundByName = {"eval__i__PZ6string"};

TEST(BuiltinNatives, EveryDeclarationResolvesToANative) {
    Types types;
    types.register_builtins();
    // Class members are declared on a class's first use: every class is used here.
    for (const ClassDeclaration& declaration : class_declarations()) ASSERT_NE(declare_class(types, declaration), nullptr);
    void* lib = dlopen(QUOREL_LIBRARY_PATH, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(lib, nullptr) << dlerror();
    // The module's own entry functions get their bodies from each program.
    const std::set<int32_t> generated = {types.main_function()->type, types.types_init_function()->type,
                                         types.eval_function()->type};
    size_t checked = 0;
    for (auto& [id, r] : types.records()) {
        if (r->kind != KIND_FUNCTION || r->inline_generator || generated.count(id)) continue;
        ++checked;
        if (r->native_address) continue;
        // Unbound: the name alone finds the code, and that must be a native made for this declaration.
        EXPECT_TRUE(kBoundByName.count(r->mangled)) << r->mangled << ": declared without a native";
        EXPECT_NE(dlsym(lib, r->mangled.c_str()), nullptr) << r->mangled << ": no export of that name";
    }
    EXPECT_GT(checked, 1000u);
    dlclose(lib);
}

// The group of the global mouse functions is part of the library, each bound to its own export.
TEST(BuiltinNatives, GlobalMouseFunctionsAreDeclared) {
    Types types;
    types.register_builtins();
    for (const char* name : {"mouse_capture", "mouse_trap", "mouse_release"}) {
        const ValueRecord* f = types.resolve_function(name, false, TYPE_VOID, {}, false);
        ASSERT_NE(f, nullptr) << name;
        const TypeRecord* r = types.type_record(f->type);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->mangled, std::string(name) + "__v__v");
        EXPECT_NE(r->native_address, nullptr) << name;
    }
}

}  // namespace
