// Entry tables of the page and Flash classes: a page or a Flash movie drawn into the scene (browser,
// flash) or shown in a child window (native_browser, native_flash).
#include "builtins/browser_class_declarations.h"

#include "builtins/entry_builders.h"
#include "builtins/media_entry_helpers.h"
#include "objects/browser/browser_object.h"
#include "objects/browser/flash_objects.h"
#include "objects/browser/native_browser_object.h"

// Gives the untyped address of a native. The names carry the signature in their suffix, as the
// type strings beside them show: i stands for int32, j for uint32 and b for bool. Overloads of one
// script method are told apart by it.
#define N(function) native_address(function)

namespace {

// The natives one Flash class binds.
struct FlashNatives {
    // This struct is filled by position in flash_natives() and native_flash_natives(). A field
    // added, removed or moved here needs the same change in both initialisers. Neighbouring void*
    // fields can be swapped without a compile error.
    void* on_set_filename;
    void* on_set_volume;
    // Filled in the order down, up, move.
    MouseNatives mouse;
    void* set_var;
    void* put_vars;
    // Filled in the order length, play, rewind, stop, tell, seek.
    TransportNatives transport;
    void* call_actionscript;
};

// The movie methods of the two Flash classes, after their mouse methods.
void add_flash_methods(std::vector<BuiltinEntry>& list, const FlashNatives& natives) {
    // Both Flash classes take their methods from here, so they are declared in the same order in
    // each. A method added here needs a field in FlashNatives and a native for both classes.
    add_mouse_methods(list, natives.mouse);
    list.push_back(entry_method("set_var", "void", "string string", natives.set_var));
    list.push_back(entry_method("put_vars", "void", "string", natives.put_vars));
    add_transport_methods(list, natives.transport);
    list.push_back(entry_method("call_actionscript", "string", "string", natives.call_actionscript));
}

// The movie's file, what the host reports about the player, and the state the player is in.
void add_flash_members(std::vector<BuiltinEntry>& list, const FlashNatives& natives) {
    // Both Flash classes call this before adding properties of their own, so these six come first
    // in each, filename as number 0 and volume as number 5. Another member added here would shift
    // the class's own ones. Only filename and volume have a setter; the other four are declared
    // without one.
    list.push_back(entry_property("filename", "string", natives.on_set_filename));
    list.push_back(entry_property("installed_flash_version", "string"));
    list.push_back(entry_property("is_transparent_available", "bool"));
    list.push_back(entry_property("is_flash_installed", "bool"));
    list.push_back(entry_property("state", "int32"));
    list.push_back(entry_property("volume", "real32", natives.on_set_volume));
}

// Filled on the first call and shared after that, so flash_entries() can ask for it twice, once
// for the setters and once for the methods, and get the same set.
const FlashNatives& flash_natives() {
    static const FlashNatives natives = {
        N(on_set_filename__v__PZ5flash),
        N(on_set_volume__v__PZ5flash),
        {N(mouse_down__v__PZ5flashiii), N(mouse_up__v__PZ5flashiii), N(mouse_move__v__PZ5flashiii)},
        N(set_var__v__PZ5flashPZ6stringPZ6string),
        N(put_vars__v__PZ5flashPZ6string),
        {N(length__j__PZ5flash), N(play__v__PZ5flash), N(rewind__v__PZ5flash), N(stop__v__PZ5flash),
         N(tell__j__PZ5flash), N(seek__v__PZ5flashj)},
        N(call_actionscript__PZ6string__PZ5flashPZ6string),
    };
    return natives;
}

// The same set for the child-window class. Each name has to be the native_flash version: the
// addresses are untyped, so one left over from flash would compile and then be called with a
// record of the other class.
const FlashNatives& native_flash_natives() {
    static const FlashNatives natives = {
        N(on_set_filename__v__PZ12native_flash),
        N(on_set_volume__v__PZ12native_flash),
        {N(mouse_down__v__PZ12native_flashiii), N(mouse_up__v__PZ12native_flashiii),
         N(mouse_move__v__PZ12native_flashiii)},
        N(set_var__v__PZ12native_flashPZ6stringPZ6string),
        N(put_vars__v__PZ12native_flashPZ6string),
        {N(length__j__PZ12native_flash), N(play__v__PZ12native_flash), N(rewind__v__PZ12native_flash),
         N(stop__v__PZ12native_flash), N(tell__j__PZ12native_flash), N(seek__v__PZ12native_flashj)},
        N(call_actionscript__PZ6string__PZ12native_flashPZ6string),
    };
    return natives;
}

// A page drawn into a texture region of the scene; OLD_SIZE is the size the page was last laid out
// at. stop takes two int32 arguments.
const std::vector<BuiltinEntry>& browser_entries() {
    // Properties are appended first, then methods, then the constructor and destructor. The table
    // shares no code with native_browser's beyond the mouse helper, so a member wanted in both
    // classes has to be added to each table.
    static const std::vector<BuiltinEntry> entries = [] {
        std::vector<BuiltinEntry> list;
        // Changing agent or url from a script has a native bound to it; state, status and the
        // upper-case members have none.
        list.push_back(entry_property("agent", "string", N(on_set_agent__v__PZ7browser)));
        list.push_back(entry_property("url", "string", N(on_set_url__v__PZ7browser)));
        list.push_back(entry_property("state", "int32"));
        list.push_back(entry_property("status", "string"));
        list.push_back(entry_property("TAB", "void*"));
        list.push_back(entry_property("TEXTURE_CACHE_ENTRY", "void*"));
        list.push_back(entry_property("OLD_SIZE", "vec2"));
        list.push_back(entry_property("HAS_FOCUS", "bool"));
        // The three natives are matched by position: down, up, move. Each takes three int32
        // arguments.
        add_mouse_methods(list, {N(mouse_down__v__PZ7browseriii), N(mouse_up__v__PZ7browseriii),
                                 N(mouse_move__v__PZ7browseriii)});
        // The key methods have the same argument types, so a mix-up of their natives would not
        // show in the type strings, only in the names.
        list.push_back(entry_method("key_down", "void", "int32 int32", N(key_down__v__PZ7browserii)));
        list.push_back(entry_method("key_up", "void", "int32 int32", N(key_up__v__PZ7browserii)));
        list.push_back(entry_method("key_press", "void", "int32 int32", N(key_press__v__PZ7browserii)));
        list.push_back(entry_method("stop", "void", "int32 int32", N(stop__v__PZ7browserii)));
        // Moving through the history returns nothing; whether a move is possible is asked through
        // the two can_navigate methods, which return bool.
        list.push_back(entry_method("navigate_forward", "void", "", N(navigate_forward__v__PZ7browser)));
        list.push_back(entry_method("navigate_back", "void", "", N(navigate_back__v__PZ7browser)));
        list.push_back(entry_method("can_navigate_forward", "bool", "", N(can_navigate_forward__b__PZ7browser)));
        list.push_back(entry_method("can_navigate_back", "bool", "", N(can_navigate_back__b__PZ7browser)));
        list.push_back(entry_constructor(N(C1__v__PZ7browser)));
        list.push_back(entry_destructor(N(D1__v__PZ7browser)));
        return list;
    }();
    return entries;
}

// A movie drawn into a texture region; the upper-case members are the hidden player window and the
// region.
const std::vector<BuiltinEntry>& flash_entries() {
    static const std::vector<BuiltinEntry> entries = [] {
        std::vector<BuiltinEntry> list;
        // The state constants go in ahead of the properties in both Flash tables.
        add_state_constants(list);
        add_flash_members(list, flash_natives());
        // These two follow the six shared members, so they are properties 6 and 7 of the class.
        list.push_back(entry_property("G_HWNDFLASHPLAYERCONTROL", "void*"));
        list.push_back(entry_property("TEXTURE_CACHE_ENTRY", "void*"));
        // Must use the same set of natives as the add_flash_members call above, or the setters and
        // the methods would belong to different classes.
        add_flash_methods(list, flash_natives());
        list.push_back(entry_constructor(N(C1__v__PZ5flash)));
        list.push_back(entry_destructor(N(D1__v__PZ5flash)));
        return list;
    }();
    return entries;
}

// A page in a child window. tip_size and tip_position (own members 14 and 15) have a second name for
// each component; sF and cF are the class's focus hooks.
const std::vector<BuiltinEntry>& native_browser_entries() {
    // Put together in three steps: the properties with their aliases, the mouse methods from the
    // shared helper, then the remaining methods from a local array. The steps fix the order of the
    // finished list.
    static const std::vector<BuiltinEntry> entries = [] {
        // The alias strings hold a member number and a component number. Members are counted from
        // 0 at agent and aliases are left out: tip_default_mode is 13, tip_size 14, and
        // tip_position 15 although two aliases stand between them. So tip_height, "14 1", is the
        // second component of tip_size. A property added or removed before these two changes the
        // numbers, and all four alias strings must be changed with it.
        std::vector<BuiltinEntry> list = {
            entry_property("agent", "string", N(on_set_agent__v__PZ14native_browser)),
            entry_property("url", "string", N(on_set_url__v__PZ14native_browser)),
            entry_property("state", "int32"),
            entry_property("status", "string"),
            entry_property("OLD_IE_WNDPROC", "void*"),
            entry_property("TAB", "void*"),
            entry_property("allow_touch", "bool"),
            entry_property("allow_mouse", "bool"),
            entry_property("current_link", "int32"),
            entry_property("margin_top", "int32"),
            entry_property("margin_bottom", "int32"),
            entry_property("use_gestures", "bool", N(on_set_use_gestures__v__PZ14native_browser)),
            entry_property("tip_visible", "bool", N(on_set_tip_visible__v__PZ14native_browser)),
            entry_property("tip_default_mode", "int32", N(on_set_tip_default_mode__v__PZ14native_browser)),
            entry_property("tip_size", "vec2"),
            entry_alias("tip_width", "real32", "14 0"),
            entry_alias("tip_height", "real32", "14 1"),
            entry_property("tip_position", "vec2", N(on_set_tip_position__v__PZ14native_browser)),
            entry_alias("tip_x", "real32", "15 0"),
            entry_alias("tip_y", "real32", "15 1"),
        };
        // Has to come after the properties and before the insert below, which places the mouse
        // methods ahead of the class's other methods.
        add_mouse_methods(list, {N(mouse_down__v__PZ14native_browseriii), N(mouse_up__v__PZ14native_browseriii),
                                 N(mouse_move__v__PZ14native_browseriii)});
        // Some entries need care. key_press is declared twice and told apart by its arguments, two
        // int32 or one, with a native for each. stop takes no arguments here, unlike the one in
        // browser. has_scroll_bars is not a question in spite of its name: it takes a bool and
        // returns nothing. scroll, scroll_by and scroll_to share one signature, so only the
        // native's name shows which is bound. search takes no text, while find takes a string.
        // history returns an array of arrays of variants.
        const BuiltinEntry methods[] = {
            entry_method("reset", "void", "", N(reset__v__PZ14native_browser)),
            entry_method("key_press", "void", "int32 int32", N(key_press__v__PZ14native_browserii)),
            entry_method("key_press", "void", "int32", N(key_press__v__PZ14native_browseri)),
            entry_method("html", "void", "string", N(html__v__PZ14native_browserPZ6string)),
            entry_method("zoom", "void", "int32", N(zoom__v__PZ14native_browseri)),
            entry_method("pan", "void", "int32 int32", N(pan__v__PZ14native_browserii)),
            entry_method("get_pan_x", "int32", "", N(get_pan_x__i__PZ14native_browser)),
            entry_method("get_pan_y", "int32", "", N(get_pan_y__i__PZ14native_browser)),
            entry_method("get_scroll_x", "int32", "", N(get_scroll_x__i__PZ14native_browser)),
            entry_method("get_scroll_y", "int32", "", N(get_scroll_y__i__PZ14native_browser)),
            entry_method("get_scroll_width", "int32", "", N(get_scroll_width__i__PZ14native_browser)),
            entry_method("get_scroll_height", "int32", "", N(get_scroll_height__i__PZ14native_browser)),
            entry_method("active_element_inner_html", "string", "int32 int32", N(active_element_inner_html__PZ6string__PZ14native_browserii)),
            entry_method("active_element_position", "vec2", "int32 int32", N(active_element_position__Z4vec2__PZ14native_browserii)),
            entry_method("active_element_size", "vec2", "int32 int32", N(active_element_size__Z4vec2__PZ14native_browserii)),
            entry_method("active_element_scroll_into_view", "void", "int32 int32", N(active_element_scroll_into_view__v__PZ14native_browserii)),
            entry_method("stop", "void", "", N(stop__v__PZ14native_browser)),
            entry_method("navigate_forward", "void", "", N(navigate_forward__v__PZ14native_browser)),
            entry_method("navigate_back", "void", "", N(navigate_back__v__PZ14native_browser)),
            entry_method("can_navigate_forward", "bool", "", N(can_navigate_forward__b__PZ14native_browser)),
            entry_method("can_navigate_back", "bool", "", N(can_navigate_back__b__PZ14native_browser)),
            entry_method("refresh", "void", "", N(refresh__v__PZ14native_browser)),
            entry_method("history", "var[][]", "", N(history__PA_PA_PZ3var__PZ14native_browser)),
            entry_method("home", "void", "", N(home__v__PZ14native_browser)),
            entry_method("search", "void", "", N(search__v__PZ14native_browser)),
            entry_method("has_scroll_bars", "void", "bool", N(has_scroll_bars__v__PZ14native_browserb)),
            entry_method("scroll", "void", "int32 int32", N(scroll__v__PZ14native_browserii)),
            entry_method("scroll_by", "void", "int32 int32", N(scroll_by__v__PZ14native_browserii)),
            entry_method("scroll_to", "void", "int32 int32", N(scroll_to__v__PZ14native_browserii)),
            entry_method("find", "void", "string", N(find__v__PZ14native_browserPZ6string)),
            entry_method("links", "string[]", "", N(links__PA_PZ6string__PZ14native_browser)),
            entry_method("link_first", "void", "", N(link_first__v__PZ14native_browser)),
            entry_method("link_last", "void", "", N(link_last__v__PZ14native_browser)),
            entry_method("link_next", "void", "", N(link_next__v__PZ14native_browser)),
            entry_method("link_previous", "void", "", N(link_previous__v__PZ14native_browser)),
            entry_method("print_start", "void", "bool", N(print_start__v__PZ14native_browserb)),
            entry_method("print_cancel", "void", "", N(print_cancel__v__PZ14native_browser)),
            entry_method("print_preview", "void", "", N(print_preview__v__PZ14native_browser)),
            entry_method("page_setup", "void", "", N(page_setup__v__PZ14native_browser)),
            entry_method("page_properties", "void", "", N(page_properties__v__PZ14native_browser)),
            entry_method("paste", "void", "string", N(paste__v__PZ14native_browserPZ6string)),
            entry_method("copy", "string", "", N(copy__PZ6string__PZ14native_browser)),
            entry_method("set_active", "void", "int32 int32", N(set_active__v__PZ14native_browserii)),
            entry_method("link_at_position", "string", "int32 int32", N(link_at_position__PZ6string__PZ14native_browserii)),
            entry_method("clear_cache", "bool", "", N(clear_cache__b__PZ14native_browser)),
            entry_method("clear_history", "bool", "", N(clear_history__b__PZ14native_browser)),
            entry_focus_gained(N(sF__v__PZ14native_browser)),
            entry_focus_lost(N(cF__v__PZ14native_browser)),
            entry_constructor(N(C1__v__PZ14native_browser)),
            entry_destructor(N(D1__v__PZ14native_browser)),
        };
        // Copies the entries, so the list does not depend on the local array, which is gone once
        // the lambda returns.
        list.insert(list.end(), std::begin(methods), std::end(methods));
        return list;
    }();
    return entries;
}

// A movie in the player's own child window; cursor shows or hides the mouse pointer over it.
const std::vector<BuiltinEntry>& native_flash_entries() {
    // Runs in the same steps as flash_entries(), but with the natives of this class and with
    // cursor in place of the two pointer members.
    static const std::vector<BuiltinEntry> entries = [] {
        std::vector<BuiltinEntry> list;
        add_state_constants(list);
        add_flash_members(list, native_flash_natives());
        // Follows the six shared members, so it is property 6 here, where flash has its window
        // pointer. Code that goes by member number cannot treat the two classes alike from this
        // point on.
        list.push_back(entry_property("cursor", "bool", N(on_set_cursor__v__PZ12native_flash)));
        // Takes the methods from the set that also gave the setters above; the two calls have to
        // name the same function.
        add_flash_methods(list, native_flash_natives());
        list.push_back(entry_constructor(N(C1__v__PZ12native_flash)));
        list.push_back(entry_destructor(N(D1__v__PZ12native_flash)));
        return list;
    }();
    return entries;
}

}  // namespace

// Each row pairs a script name with its type id and its table function, and a wrong pairing would
// compile, since the table functions share one type. The functions are handed over uncalled, so
// each entry list is built at its first use and then kept.
std::vector<ClassDeclaration> browser_class_declarations() {
    return {
        {"browser", TYPE_BROWSER, browser_entries},
        {"flash", TYPE_FLASH, flash_entries},
        {"native_browser", TYPE_NATIVE_BROWSER, native_browser_entries},
        {"native_flash", TYPE_NATIVE_FLASH, native_flash_entries},
    };
}
