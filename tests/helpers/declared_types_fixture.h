// DeclaredTypes: a registry with the built-in library declared and every class laid out, and the
// lookups the declaration tests share.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "builtins/builtin_library.h"
#include "compiler/registry/types.h"

// A class's own member as the host's record holds it: index among the class's own members, name and
// the byte offset of the host's field.
struct DeclaredField {
    int32_t type;
    int32_t index;
    const char* name;
    int64_t offset;
};
// A second name and the index path it must name (member, then component).
struct DeclaredAlias {
    int32_t type;
    const char* name;
    std::vector<int32_t> path;
};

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
    // Each field lies where the host's record has it and carries its name. Field 0 of a class's
    // record is its base, so own member i is field i + 1.
    void expect_fields(const std::vector<DeclaredField>& fields) {
        for (const DeclaredField& f : fields) {
            EXPECT_EQ(types.field_offset(f.type, f.index + 1), f.offset) << f.name;
            EXPECT_EQ(types.type_record(f.type)->members[f.index]->name, f.name);
        }
    }
    // Each second name exists and names its path.
    void expect_aliases(const std::vector<DeclaredAlias>& aliases) {
        for (const DeclaredAlias& a : aliases) {
            const MemberRecord* found = alias(a.type, a.name);
            ASSERT_NE(found, nullptr) << a.name;
            EXPECT_EQ(found->index_path, a.path) << a.name;
        }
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
