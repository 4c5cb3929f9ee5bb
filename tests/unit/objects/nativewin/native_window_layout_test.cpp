// The native window, menu and movie records agree with the layout the registry gives the declared
// members: compiled code and the host read the same bytes for every member.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "builtins/declaration_types.h"
#include "compiler/registry/types.h"
#include "objects/nativewin/native_video_object.h"
#include "objects/nativewin/native_window_object.h"

namespace {

struct Member {
    const char* name;
    const char* type;  // notation
    int64_t offset;    // of the C++ struct
};

// Own members start at field 1 (field 0 is the base record); names and types as declared.
void expect_members(Types& types, int32_t class_id, const std::vector<Member>& members, size_t size) {
    const TypeRecord* record = types.type_record(class_id);
    ASSERT_GE(record->members.size(), members.size()) << class_id;
    for (size_t i = 0; i < members.size(); ++i) {
        EXPECT_EQ(types.field_offset(class_id, static_cast<int32_t>(i + 1)), members[i].offset) << members[i].name;
        EXPECT_EQ(record->members[i]->name, members[i].name);
        EXPECT_EQ(record->members[i]->type, resolve_type_notation(types, members[i].type)) << members[i].name;
    }
    EXPECT_EQ(types.size_of(class_id), static_cast<int64_t>(size)) << class_id;
}

#define AT(record, member) static_cast<int64_t>(offsetof(record, member))

TEST(NativeWindowLayout, WindowMenuAndMovieMatchTheirRecords) {
    Types types;
    types.register_builtins();
    types.build_all_class_layouts(false);
    expect_members(types, TYPE_NATIVE_WINDOW,
                   {
                       {"OLD_X", "int32", AT(native_window, OLD_X)},
                       {"OLD_Y", "int32", AT(native_window, OLD_Y)},
                       {"OLD_W", "int32", AT(native_window, OLD_W)},
                       {"OLD_H", "int32", AT(native_window, OLD_H)},
                       {"decorations", "int32", AT(native_window, decorations)},
                       {"OLD_VISIBLE", "bool", AT(native_window, OLD_VISIBLE)},
                       {"HWND", "int32", AT(native_window, HWND)},
                       {"OLD_WNDPROC", "void*", AT(native_window, OLD_WNDPROC)},
                   },
                   sizeof(native_window));
    expect_members(types, TYPE_NATIVE_MENU_ITEM,
                   {
                       {"text", "string", AT(native_menu_item, text)},
                       {"checked", "bool", AT(native_menu_item, checked)},
                       {"disabled", "bool", AT(native_menu_item, disabled)},
                   },
                   sizeof(native_menu_item));
    expect_members(types, TYPE_NATIVE_MENU, {{"options", "int32", AT(native_menu, options)}}, sizeof(native_menu));
    expect_members(types, TYPE_NATIVE_VIDEO,
                   {
                       {"filename", "string", AT(native_video, filename)},
                       {"MEDIA", "void*", AT(native_video, MEDIA)},
                       {"state", "int32", AT(native_video, state)},
                       {"volume", "real32", AT(native_video, volume)},
                       {"looping", "bool", AT(native_video, looping)},
                   },
                   sizeof(native_video));
}

}  // namespace
