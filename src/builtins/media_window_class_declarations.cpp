// Entry tables of the moving-picture, page and native-window classes.
//
// Every native is still to come: methods are declared without an address (a program that calls one
// is refused when its code is linked, since no symbol of that name exists) and members that will
// have a setter are plain members until it exists. The "playing" and "stopped" state constants are
// shared by every class that plays something.
#include "builtins/media_window_class_declarations.h"

#include "builtins/entry_builders.h"

namespace {

constexpr void* kLater = nullptr;  // a native that does not exist in the library yet

void add_state_constants(std::vector<BuiltinEntry>& list) {
    list.push_back(entry_int_constant("playing", 1));
    list.push_back(entry_int_constant("stopped", 2));
}

// The six transport methods of the movie players: length and position in milliseconds.
void add_transport_methods(std::vector<BuiltinEntry>& list) {
    list.push_back(entry_method("length", "uint32", "", kLater));
    list.push_back(entry_method("play", "void", "", kLater));
    list.push_back(entry_method("rewind", "void", "", kLater));
    list.push_back(entry_method("stop", "void", "", kLater));
    list.push_back(entry_method("tell", "uint32", "", kLater));
    list.push_back(entry_method("seek", "void", "uint32", kLater));
}

// Mouse input forwarded to a hosted page or movie: x, y and the button.
void add_mouse_methods(std::vector<BuiltinEntry>& list) {
    list.push_back(entry_method("mouse_down", "void", "int32 int32 int32", kLater));
    list.push_back(entry_method("mouse_up", "void", "int32 int32 int32", kLater));
    list.push_back(entry_method("mouse_move", "void", "int32 int32 int32", kLater));
}

// The movie methods of the two Flash classes, after their mouse methods.
void add_flash_methods(std::vector<BuiltinEntry>& list) {
    add_mouse_methods(list);
    list.push_back(entry_method("set_var", "void", "string string", kLater));
    list.push_back(entry_method("put_vars", "void", "string", kLater));
    add_transport_methods(list);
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

const std::vector<BuiltinEntry>& video_source_entries() {
    static const std::vector<BuiltinEntry> entries = [] {
        std::vector<BuiltinEntry> list;
        add_state_constants(list);
        list.push_back(entry_property("MEDIA", "void*"));
        list.push_back(entry_property("filename", "string"));
        list.push_back(entry_property("state", "int32"));
        list.push_back(entry_property("volume", "real32"));
        list.push_back(entry_property("looping", "bool"));
        add_transport_methods(list);
        return list;
    }();
    return entries;
}

// The camera is chosen by index; there is no file and no position to seek.
const std::vector<BuiltinEntry>& webcam_source_entries() {
    static const std::vector<BuiltinEntry> entries = [] {
        std::vector<BuiltinEntry> list;
        add_state_constants(list);
        list.push_back(entry_property("MEDIA", "void*"));
        list.push_back(entry_property("index", "int32"));
        list.push_back(entry_property("state", "int32"));
        list.push_back(entry_property("volume", "real32"));
        list.push_back(entry_method("play", "void", "", kLater));
        list.push_back(entry_method("stop", "void", "", kLater));
        return list;
    }();
    return entries;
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
        add_mouse_methods(list);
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

// One entry of a pop-up menu; the menu is shown by making it visible.
const std::vector<BuiltinEntry>& native_menu_item_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("text", "string"),
        entry_property("checked", "bool"),
        entry_property("disabled", "bool"),
    };
    return entries;
}

// options is kept for scripts; the runtime does not read it.
const std::vector<BuiltinEntry>& native_menu_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("options", "int32"),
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
        entry_property("decorations", "int32"),
        entry_property("OLD_VISIBLE", "bool"),
        entry_property("HWND", "int32"),
        entry_property("OLD_WNDPROC", "void*"),
    };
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
        add_mouse_methods(list);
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

// A movie shown by a media player in a child window.
const std::vector<BuiltinEntry>& native_video_entries() {
    static const std::vector<BuiltinEntry> entries = [] {
        std::vector<BuiltinEntry> list;
        add_state_constants(list);
        list.push_back(entry_property("filename", "string"));
        list.push_back(entry_property("MEDIA", "void*"));
        list.push_back(entry_property("state", "int32"));
        list.push_back(entry_property("volume", "real32"));
        list.push_back(entry_property("looping", "bool"));
        add_transport_methods(list);
        return list;
    }();
    return entries;
}

// A movie drawn into a texture region; VIDEO_FRAME_UPDATED stamps the frame last uploaded.
const std::vector<BuiltinEntry>& video_entries() {
    static const std::vector<BuiltinEntry> entries = [] {
        std::vector<BuiltinEntry> list;
        add_state_constants(list);
        list.push_back(entry_property("filename", "string"));
        list.push_back(entry_property("MEDIA", "void*"));
        list.push_back(entry_property("TEXTURE_CACHE_ENTRY", "void*"));
        list.push_back(entry_property("VIDEO_FRAME_UPDATED", "uint32"));
        list.push_back(entry_property("state", "int32"));
        list.push_back(entry_property("volume", "real32"));
        list.push_back(entry_property("looping", "bool"));
        add_transport_methods(list);
        return list;
    }();
    return entries;
}

// A camera's picture drawn into a texture region; WEBCAM_FRAME_UPDATED stamps the frame last
// uploaded.
const std::vector<BuiltinEntry>& webcam_entries() {
    static const std::vector<BuiltinEntry> entries = [] {
        std::vector<BuiltinEntry> list;
        add_state_constants(list);
        list.push_back(entry_property("index", "int32"));
        list.push_back(entry_property("MEDIA", "void*"));
        list.push_back(entry_property("TEXTURE_CACHE_ENTRY", "void*"));
        list.push_back(entry_property("WEBCAM_FRAME_UPDATED", "uint32"));
        list.push_back(entry_property("state", "int32"));
        list.push_back(entry_property("volume", "real32"));
        list.push_back(entry_method("play", "void", "", kLater));
        list.push_back(entry_method("stop", "void", "", kLater));
        return list;
    }();
    return entries;
}

}  // namespace

std::vector<ClassDeclaration> media_window_class_declarations() {
    return {
        {"video_source", TYPE_VIDEO_SOURCE, video_source_entries},
        {"webcam_source", TYPE_WEBCAM_SOURCE, webcam_source_entries},
        {"browser", TYPE_BROWSER, browser_entries},
        {"flash", TYPE_FLASH, flash_entries},
        {"native_menu_item", TYPE_NATIVE_MENU_ITEM, native_menu_item_entries},
        {"native_menu", TYPE_NATIVE_MENU, native_menu_entries},
        {"native_window", TYPE_NATIVE_WINDOW, native_window_entries},
        {"native_browser", TYPE_NATIVE_BROWSER, native_browser_entries},
        {"native_flash", TYPE_NATIVE_FLASH, native_flash_entries},
        {"native_video", TYPE_NATIVE_VIDEO, native_video_entries},
        {"video", TYPE_VIDEO, video_entries},
        {"webcam", TYPE_WEBCAM, webcam_entries},
    };
}
