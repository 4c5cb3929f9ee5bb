// The native window, menu and movie records agree with the layout the registry gives the declared
// members: compiled code and the host read the same bytes for every member.
#include <gtest/gtest.h>

#include "compiler/registry/types.h"
#include "helpers/record_layout_checks.h"
#include "objects/nativewin/native_video_object.h"
#include "objects/nativewin/native_window_object.h"

namespace {

TEST(NativeWindowLayout, WindowMenuAndMovieMatchTheirRecords) {
    // Built from the built-in class declarations alone, without a script. Registration has to come
    // first, because the layouts are computed from the classes registered by then.
    Types types;
    types.register_builtins();
    types.build_all_class_layouts(false);
    // Each row pairs a member's declared name and type with the offset the host compiler gave it.
    // Moving, resizing or retyping a member on one side only therefore shows up here, and the
    // record size is compared as well.
    expect_declared_members(types, TYPE_NATIVE_WINDOW,
                   {
                       {"OLD_X", "int32", RECORD_OFFSET(native_window, OLD_X)},
                       {"OLD_Y", "int32", RECORD_OFFSET(native_window, OLD_Y)},
                       {"OLD_W", "int32", RECORD_OFFSET(native_window, OLD_W)},
                       {"OLD_H", "int32", RECORD_OFFSET(native_window, OLD_H)},
                       {"decorations", "int32", RECORD_OFFSET(native_window, decorations)},
                       {"OLD_VISIBLE", "bool", RECORD_OFFSET(native_window, OLD_VISIBLE)},
                       {"HWND", "int32", RECORD_OFFSET(native_window, HWND)},
                       {"OLD_WNDPROC", "void*", RECORD_OFFSET(native_window, OLD_WNDPROC)},
                   },
                   sizeof(native_window));
    // The two bools sit side by side with the same type, so swapping them would leave the size
    // unchanged; their offsets are what tells them apart.
    expect_declared_members(types, TYPE_NATIVE_MENU_ITEM,
                   {
                       {"text", "string", RECORD_OFFSET(native_menu_item, text)},
                       {"checked", "bool", RECORD_OFFSET(native_menu_item, checked)},
                       {"disabled", "bool", RECORD_OFFSET(native_menu_item, disabled)},
                   },
                   sizeof(native_menu_item));
    expect_declared_members(types, TYPE_NATIVE_MENU, {{"options", "int32", RECORD_OFFSET(native_menu, options)}}, sizeof(native_menu));
    // The video tests read and write these members directly through the host struct, while scripts
    // use the registry's offsets. A disagreement would make the two sides see different values in
    // the same object.
    expect_declared_members(types, TYPE_NATIVE_VIDEO,
                   {
                       {"filename", "string", RECORD_OFFSET(native_video, filename)},
                       {"MEDIA", "void*", RECORD_OFFSET(native_video, MEDIA)},
                       {"state", "int32", RECORD_OFFSET(native_video, state)},
                       {"volume", "real32", RECORD_OFFSET(native_video, volume)},
                       {"looping", "bool", RECORD_OFFSET(native_video, looping)},
                   },
                   sizeof(native_video));
}

}  // namespace
