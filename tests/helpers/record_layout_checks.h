// Checks that a host record mirrors the layout the registry gives a built-in class's declared
// members: compiled code and the natives then read the same bytes for every member.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "builtins/declaration_types.h"
#include "compiler/registry/types.h"

struct DeclaredMember {
    const char* name;
    const char* type;  // notation
    int64_t offset;    // of the C++ struct
};

// Own members start at field 1 (field 0 is the base record); names and types as declared, and the
// whole record's size.
inline void expect_declared_members(Types& types, int32_t class_id, const std::vector<DeclaredMember>& members,
                                    size_t size) {
    const TypeRecord* record = types.type_record(class_id);
    ASSERT_GE(record->members.size(), members.size()) << class_id;
    for (size_t i = 0; i < members.size(); ++i) {
        EXPECT_EQ(types.field_offset(class_id, static_cast<int32_t>(i + 1)), members[i].offset) << members[i].name;
        EXPECT_EQ(record->members[i]->name, members[i].name);
        EXPECT_EQ(record->members[i]->type, resolve_type_notation(types, members[i].type)) << members[i].name;
    }
    EXPECT_EQ(types.size_of(class_id), static_cast<int64_t>(size)) << class_id;
}

#define RECORD_OFFSET(record, member) static_cast<int64_t>(offsetof(record, member))
