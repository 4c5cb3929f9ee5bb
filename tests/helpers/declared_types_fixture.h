// DeclaredTypes: a registry with the built-in library declared and every class laid out, and the
// lookups the declaration tests share.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "builtins/builtin_library.h"
#include "compiler/registry/types.h"

class DeclaredTypes : public ::testing::Test {
protected:
    void SetUp() override {
        types.register_builtins();
        types.build_all_class_layouts(false);
    }
    // The second name of the class, or null.
    const MemberRecord* alias(int32_t class_id, const std::string& name) {
        for (const MemberRecord* a : types.type_record(class_id)->aliases)
            if (a->name == name) return a;
        return nullptr;
    }
    // The mangled names of the built-in functions declared, and of those bound to an export.
    std::set<std::string> declared_names() {
        std::set<std::string> declared;
        for (auto& [id, r] : types.records())
            if (r->kind == KIND_FUNCTION && id < types.first_own_id()) declared.insert(r->mangled);
        return declared;
    }
    std::set<std::string> bound_names() {
        std::set<std::string> bound;
        for (const std::string& name : builtin_export_names(types)) bound.insert(name);
        return bound;
    }
    Types types;
};
