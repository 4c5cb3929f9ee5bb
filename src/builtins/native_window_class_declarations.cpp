// Entry tables of the native window classes: the pop-up menu classes and the hidden window base
// (stored as NATIVE_WINDOW) with native_video, a movie in a child window.
#include "builtins/native_window_class_declarations.h"

#include "builtins/entry_builders.h"
#include "builtins/media_entry_helpers.h"
#include "objects/nativewin/native_video_object.h"
#include "objects/nativewin/native_window_object.h"

#define N(function) native_address(function)

namespace {

constexpr void* kLater = nullptr;  // a native that does not exist in the library yet

// One entry of a pop-up menu; the menu is shown by making it visible.
const std::vector<BuiltinEntry>& native_menu_item_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("text", "string"),
        entry_property("checked", "bool"),
        entry_property("disabled", "bool"),
        entry_constructor(N(C1__v__PZ16native_menu_item)),
        entry_destructor(N(D1__v__PZ16native_menu_item)),
    };
    return entries;
}

// options is kept for scripts; the runtime does not read it.
const std::vector<BuiltinEntry>& native_menu_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("options", "int32"),
        entry_constructor(N(C1__v__PZ11native_menu)),
        entry_destructor(N(D1__v__PZ11native_menu)),
    };
    return entries;
}

// The child window's last placement and visibility, its handle and the window procedure it had
// before the runtime's was installed.
const std::vector<BuiltinEntry>& native_window_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("OLD_X", "int32"),
        entry_property("OLD_Y", "int32"),
        entry_property("OLD_W", "int32"),
        entry_property("OLD_H", "int32"),
        entry_property("decorations", "int32", N(on_set_decorations__v__PZ13NATIVE_WINDOW)),
        entry_property("OLD_VISIBLE", "bool"),
        entry_property("HWND", "int32"),
        entry_property("OLD_WNDPROC", "void*"),
        entry_constructor(N(C1__v__PZ13NATIVE_WINDOW)),
        entry_destructor(N(D1__v__PZ13NATIVE_WINDOW)),
    };
    return entries;
}

// A movie shown by a media player in a child window.
const std::vector<BuiltinEntry>& native_video_entries() {
    static const std::vector<BuiltinEntry> entries = [] {
        std::vector<BuiltinEntry> list;
        add_state_constants(list);
        list.push_back(entry_property("filename", "string", N(on_set_filename__v__PZ12native_video)));
        list.push_back(entry_property("MEDIA", "void*"));
        list.push_back(entry_property("state", "int32"));
        list.push_back(entry_property("volume", "real32", N(on_set_volume__v__PZ12native_video)));
        list.push_back(entry_property("looping", "bool", N(on_set_looping__v__PZ12native_video)));
        TransportNatives transport;
        transport.length = N(length__j__PZ12native_video);
        transport.play = N(play__v__PZ12native_video);
        transport.rewind = N(rewind__v__PZ12native_video);
        transport.stop = N(stop__v__PZ12native_video);
        transport.tell = N(tell__j__PZ12native_video);
        transport.seek = N(seek__v__PZ12native_videoj);
        add_transport_methods(list, transport);
        list.push_back(entry_constructor(N(C1__v__PZ12native_video)));
        list.push_back(entry_destructor(N(D1__v__PZ12native_video)));
        return list;
    }();
    return entries;
}

}  // namespace

std::vector<ClassDeclaration> native_window_class_declarations() {
    return {
        {"native_menu_item", TYPE_NATIVE_MENU_ITEM, native_menu_item_entries},
        {"native_menu", TYPE_NATIVE_MENU, native_menu_entries},
        {"native_window", TYPE_NATIVE_WINDOW, native_window_entries},
        {"native_video", TYPE_NATIVE_VIDEO, native_video_entries},
    };
}
