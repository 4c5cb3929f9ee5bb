// Entry tables of the page and Flash classes: a page or a Flash movie drawn into the scene (browser,
// flash) or shown in a child window (native_browser, native_flash).
#include "builtins/browser_class_declarations.h"

#include "builtins/entry_builders.h"
#include "builtins/media_entry_helpers.h"

namespace {

constexpr void* kLater = nullptr;  // a native that does not exist in the library yet

// The movie methods of the two Flash classes, after their mouse methods.
void add_flash_methods(std::vector<BuiltinEntry>& list) {
    add_mouse_methods(list, {});
    list.push_back(entry_method("set_var", "void", "string string", kLater));
    list.push_back(entry_method("put_vars", "void", "string", kLater));
    add_transport_methods(list, {});
    list.push_back(entry_method("call_actionscript", "string", "string", kLater));
}

// The movie's file, what the host reports about the player, and the state the player is in.
void add_flash_members(std::vector<BuiltinEntry>& list) {
    list.push_back(entry_property("filename", "string"));
    list.push_back(entry_property("installed_flash_version", "string"));
    list.push_back(entry_property("is_transparent_available", "bool"));
    list.push_back(entry_property("is_flash_installed", "bool"));
    list.push_back(entry_property("state", "int32"));
    list.push_back(entry_property("volume", "real32"));
}

// A page drawn into a texture region of the scene; OLD_SIZE is the size the page was last laid out
// at. stop takes two int32 arguments.
const std::vector<BuiltinEntry>& browser_entries() {
    static const std::vector<BuiltinEntry> entries = [] {
        std::vector<BuiltinEntry> list;
        list.push_back(entry_property("agent", "string"));
        list.push_back(entry_property("url", "string"));
        list.push_back(entry_property("state", "int32"));
        list.push_back(entry_property("status", "string"));
        list.push_back(entry_property("TAB", "void*"));
        list.push_back(entry_property("TEXTURE_CACHE_ENTRY", "void*"));
        list.push_back(entry_property("OLD_SIZE", "vec2"));
        list.push_back(entry_property("HAS_FOCUS", "bool"));
        add_mouse_methods(list, {});
        list.push_back(entry_method("key_down", "void", "int32 int32", kLater));
        list.push_back(entry_method("key_up", "void", "int32 int32", kLater));
        list.push_back(entry_method("key_press", "void", "int32 int32", kLater));
        list.push_back(entry_method("stop", "void", "int32 int32", kLater));
        list.push_back(entry_method("navigate_forward", "void", "", kLater));
        list.push_back(entry_method("navigate_back", "void", "", kLater));
        list.push_back(entry_method("can_navigate_forward", "bool", "", kLater));
        list.push_back(entry_method("can_navigate_back", "bool", "", kLater));
        return list;
    }();
    return entries;
}

// A movie drawn into a texture region; the upper-case members are the hidden player window and the
// region.
const std::vector<BuiltinEntry>& flash_entries() {
    static const std::vector<BuiltinEntry> entries = [] {
        std::vector<BuiltinEntry> list;
        add_state_constants(list);
        add_flash_members(list);
        list.push_back(entry_property("G_HWNDFLASHPLAYERCONTROL", "void*"));
        list.push_back(entry_property("TEXTURE_CACHE_ENTRY", "void*"));
        add_flash_methods(list);
        return list;
    }();
    return entries;
}

// A page in a child window. tip_size and tip_position (own members 14 and 15) have a second name for
// each component; sF and cF are the class's focus hooks.
const std::vector<BuiltinEntry>& native_browser_entries() {
    static const std::vector<BuiltinEntry> entries = [] {
        std::vector<BuiltinEntry> list = {
            entry_property("agent", "string"),
            entry_property("url", "string"),
            entry_property("state", "int32"),
            entry_property("status", "string"),
            entry_property("OLD_IE_WNDPROC", "void*"),
            entry_property("TAB", "void*"),
            entry_property("allow_touch", "bool"),
            entry_property("allow_mouse", "bool"),
            entry_property("current_link", "int32"),
            entry_property("margin_top", "int32"),
            entry_property("margin_bottom", "int32"),
            entry_property("use_gestures", "bool"),
            entry_property("tip_visible", "bool"),
            entry_property("tip_default_mode", "int32"),
            entry_property("tip_size", "vec2"),
            entry_alias("tip_width", "real32", "14 0"),
            entry_alias("tip_height", "real32", "14 1"),
            entry_property("tip_position", "vec2"),
            entry_alias("tip_x", "real32", "15 0"),
            entry_alias("tip_y", "real32", "15 1"),
        };
        add_mouse_methods(list, {});
        const BuiltinEntry methods[] = {
            entry_method("reset", "void", "", kLater),
            entry_method("key_press", "void", "int32 int32", kLater),
            entry_method("key_press", "void", "int32", kLater),
            entry_method("html", "void", "string", kLater),
            entry_method("zoom", "void", "int32", kLater),
            entry_method("pan", "void", "int32 int32", kLater),
            entry_method("get_pan_x", "int32", "", kLater),
            entry_method("get_pan_y", "int32", "", kLater),
            entry_method("get_scroll_x", "int32", "", kLater),
            entry_method("get_scroll_y", "int32", "", kLater),
            entry_method("get_scroll_width", "int32", "", kLater),
            entry_method("get_scroll_height", "int32", "", kLater),
            entry_method("active_element_inner_html", "string", "int32 int32", kLater),
            entry_method("active_element_position", "vec2", "int32 int32", kLater),
            entry_method("active_element_size", "vec2", "int32 int32", kLater),
            entry_method("active_element_scroll_into_view", "void", "int32 int32", kLater),
            entry_method("stop", "void", "", kLater),
            entry_method("navigate_forward", "void", "", kLater),
            entry_method("navigate_back", "void", "", kLater),
            entry_method("can_navigate_forward", "bool", "", kLater),
            entry_method("can_navigate_back", "bool", "", kLater),
            entry_method("refresh", "void", "", kLater),
            entry_method("history", "var[][]", "", kLater),
            entry_method("home", "void", "", kLater),
            entry_method("search", "void", "", kLater),
            entry_method("has_scroll_bars", "void", "bool", kLater),
            entry_method("scroll", "void", "int32 int32", kLater),
            entry_method("scroll_by", "void", "int32 int32", kLater),
            entry_method("scroll_to", "void", "int32 int32", kLater),
            entry_method("find", "void", "string", kLater),
            entry_method("links", "string[]", "", kLater),
            entry_method("link_first", "void", "", kLater),
            entry_method("link_last", "void", "", kLater),
            entry_method("link_next", "void", "", kLater),
            entry_method("link_previous", "void", "", kLater),
            entry_method("print_start", "void", "bool", kLater),
            entry_method("print_cancel", "void", "", kLater),
            entry_method("print_preview", "void", "", kLater),
            entry_method("page_setup", "void", "", kLater),
            entry_method("page_properties", "void", "", kLater),
            entry_method("paste", "void", "string", kLater),
            entry_method("copy", "string", "", kLater),
            entry_method("set_active", "void", "int32 int32", kLater),
            entry_method("link_at_position", "string", "int32 int32", kLater),
            entry_method("clear_cache", "bool", "", kLater),
            entry_method("clear_history", "bool", "", kLater),
            entry_focus_gained(kLater),
            entry_focus_lost(kLater),
        };
        list.insert(list.end(), std::begin(methods), std::end(methods));
        return list;
    }();
    return entries;
}

// A movie in the player's own child window; cursor shows or hides the mouse pointer over it.
const std::vector<BuiltinEntry>& native_flash_entries() {
    static const std::vector<BuiltinEntry> entries = [] {
        std::vector<BuiltinEntry> list;
        add_state_constants(list);
        add_flash_members(list);
        list.push_back(entry_property("cursor", "bool"));
        add_flash_methods(list);
        return list;
    }();
    return entries;
}

}  // namespace

std::vector<ClassDeclaration> browser_class_declarations() {
    return {
        {"browser", TYPE_BROWSER, browser_entries},
        {"flash", TYPE_FLASH, flash_entries},
        {"native_browser", TYPE_NATIVE_BROWSER, native_browser_entries},
        {"native_flash", TYPE_NATIVE_FLASH, native_flash_entries},
    };
}
