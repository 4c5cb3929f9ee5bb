// Entry tables of object, drag_n_drop_helper, key, timer, timer_oneshot and timer_periodic.
#include "builtins/object_class_declarations.h"

#include "builtins/entry_builders.h"
#include "objects/core/object_exports.h"
#include "objects/system/timer_object.h"

#define N(function) native_address(function)

namespace {

const std::vector<BuiltinEntry>& object_entries() {
    static const std::vector<BuiltinEntry> entries = {
        // The object header every object begins with.
        entry_property("NAMEREF", "int32"),
        entry_property("LAYER", "void*"),
        entry_property("type", "int32"),
        entry_method("nameof", "string", "", N(nameof__PZ6string__PZ6object)),
        entry_method("typeof", "string", "", N(typeof__PZ6string__PZ6object)),
        entry_method("rename", "void", "string", N(rename__v__PZ6objectPZ6string)),
        entry_method("rename", "void", "cstr", N(rename__v__PZ6objectPKc)),
        entry_method("set_ty", "void", "int32", N(set_ty__v__PZ6objecti)),
        entry_method("delete", "void", "", N(delete__v__PZ6object)),
        entry_method("Attach", "void", "&object", N(Attach__v__PZ6objectPZ6object)),
        entry_method("add", "void", "&object", N(add__v__PZ6objectPZ6object)),
        entry_method("set_parent", "void", "&object", N(set_parent__v__PZ6objectPZ6object)),
        entry_method("remove", "void", "&object", N(remove__v__PZ6objectPZ6object)),
        entry_method("remove", "void", "", N(remove__v__PZ6object)),
        entry_method("parent", "&object", "", N(parent__PZ6object__PZ6object)),
        entry_method("child_first", "&object", "", N(child_first__PZ6object__PZ6object)),
        entry_method("child_last", "&object", "", N(child_last__PZ6object__PZ6object)),
        entry_method("sibling_first", "&object", "", N(sibling_first__PZ6object__PZ6object)),
        entry_method("sibling_last", "&object", "", N(sibling_last__PZ6object__PZ6object)),
        entry_method("sibling_next", "&object", "", N(sibling_next__PZ6object__PZ6object)),
        entry_method("sibling_previous", "&object", "", N(sibling_previous__PZ6object__PZ6object)),
        entry_method("bring_forward", "void", "", N(bring_forward__v__PZ6object)),
        entry_method("send_backward", "void", "", N(send_backward__v__PZ6object)),
        entry_method("bring_to_front", "void", "", N(bring_to_front__v__PZ6object)),
        entry_method("send_to_back", "void", "", N(send_to_back__v__PZ6object)),
        entry_method("grab_focus", "void", "", N(grab_focus__v__PZ6object)),
        entry_method("children", "&object[]", "", N(children__PA_PZ6object__PZ6object)),
        entry_method("children_if_nameof", "&object[]", "string", N(children_if_nameof__PA_PZ6object__PZ6objectPZ6string)),
        entry_method("children_if_typeof", "&object[]", "string", N(children_if_typeof__PA_PZ6object__PZ6objectPZ6string)),
        entry_method("siblings", "&object[]", "", N(siblings__PA_PZ6object__PZ6object)),
        entry_method("siblings_if_nameof", "&object[]", "string", N(siblings_if_nameof__PA_PZ6object__PZ6objectPZ6string)),
        entry_method("siblings_if_typeof", "&object[]", "string", N(siblings_if_typeof__PA_PZ6object__PZ6objectPZ6string)),
        entry_method("properties", "var[]", "", N(properties__PA_PZ3var__PZ6object)),
        entry_constructor(N(C1__v__PZ6object)),
        entry_destructor(N(D1__v__PZ6object)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& drag_n_drop_helper_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("format", "string"),
        entry_property("contents", "string"),
        entry_property("drop_text", "string"),
        entry_property("supported", "bool"),
        entry_constructor(N(C1__v__PZ18drag_n_drop_helper)),
        entry_destructor(N(D1__v__PZ18drag_n_drop_helper)),
    };
    return entries;
}

// The key codes after undo, from 322 on, in code order.
const char* const kExtendedKeys[] = {
    "browser_back", "browser_forward", "browser_refresh", "browser_stop", "browser_search", "browser_favorites",
    "browser_home", "volume_mute", "volume_down", "volume_up", "media_next_track", "media_prev_track",
    "media_stop", "media_play_pause", "launch_mail", "launch_media_select", "launch_app1", "launch_app2",
    "bass_boost", "bass_down", "bass_up", "close", "correction_list", "media_channel_down",
    "media_channel_up", "media_fast_forward", "media_pause", "media_play", "media_record", "media_rewind",
    "mic_on_off", "mic_mute", "mic_down", "mic_up", "new", "open", "redo", "treble_down", "treble_up",
    "find", "mail_forward", "mail_reply", "save", "mail_send", "spell_check", "vosk_home", "red", "green",
    "yellow", "blue", "teletext", "info",
};
static_assert(sizeof kExtendedKeys / sizeof kExtendedKeys[0] == 373 - 322 + 1, "codes 322 to 373");

const char* const kKeypadDigits[] = {"keypad_0", "keypad_1", "keypad_2", "keypad_3", "keypad_4",
                                     "keypad_5", "keypad_6", "keypad_7", "keypad_8", "keypad_9"};
const char* const kFunctionKeys[] = {"f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8",
                                     "f9", "f10", "f11", "f12", "f13", "f14", "f15"};

const std::vector<BuiltinEntry>& key_entries() {
    static const std::vector<BuiltinEntry> entries = [] {
        std::vector<BuiltinEntry> e = {
            entry_int_constant("backspace", 8), entry_int_constant("copy", 3), entry_int_constant("tab", 9),
            entry_int_constant("clear", 12), entry_int_constant("return", 13), entry_int_constant("pause", 19),
            entry_int_constant("paste", 22), entry_int_constant("cut", 24), entry_int_constant("escape", 27),
            entry_int_constant("space", 32), entry_int_constant("delete", 127),
        };
        for (int i = 0; i < 10; ++i) e.push_back(entry_int_constant(kKeypadDigits[i], 256 + i));
        const BuiltinEntry navigation[] = {
            entry_int_constant("keypad_period", 266), entry_int_constant("keypad_divide", 267),
            entry_int_constant("keypad_multiply", 268), entry_int_constant("keypad_minus", 269),
            entry_int_constant("keypad_plus", 270), entry_int_constant("enter", 271),
            entry_int_constant("keypad_equals", 272), entry_int_constant("up", 273), entry_int_constant("down", 274),
            entry_int_constant("right", 275), entry_int_constant("left", 276), entry_int_constant("insert", 277),
            entry_int_constant("home", 278), entry_int_constant("end", 279), entry_int_constant("page_up", 280),
            entry_int_constant("page_down", 281),
        };
        e.insert(e.end(), std::begin(navigation), std::end(navigation));
        for (int i = 0; i < 15; ++i) e.push_back(entry_int_constant(kFunctionKeys[i], 282 + i));
        // One code stands for either shift key.
        const BuiltinEntry modifiers[] = {
            entry_int_constant("numlock", 300), entry_int_constant("caps_lock", 301),
            entry_int_constant("scroll_lock", 302), entry_int_constant("shift", 303),
            entry_int_constant("right_shift", 303), entry_int_constant("left_shift", 303),
            entry_int_constant("right_ctrl", 304), entry_int_constant("left_ctrl", 305),
            entry_int_constant("right_alt", 306), entry_int_constant("left_alt", 307),
            entry_int_constant("right_meta", 308), entry_int_constant("left_meta", 309),
            entry_int_constant("left_super", 310), entry_int_constant("right_super", 311),
            entry_int_constant("mode", 312), entry_int_constant("compose", 313), entry_int_constant("help", 314),
            entry_int_constant("print_screen", 315), entry_int_constant("sys_req", 316),
            entry_int_constant("break", 317), entry_int_constant("menu", 318), entry_int_constant("power", 319),
            entry_int_constant("euro", 320), entry_int_constant("undo", 321),
        };
        e.insert(e.end(), std::begin(modifiers), std::end(modifiers));
        for (int i = 0; i <= 373 - 322; ++i) e.push_back(entry_int_constant(kExtendedKeys[i], 322 + i));
        e.push_back(entry_constructor(N(C1__v__PZ3key)));
        e.push_back(entry_destructor(N(D1__v__PZ3key)));
        return e;
    }();
    return entries;
}

const std::vector<BuiltinEntry>& timer_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_int_constant("stopped", 0),
        entry_int_constant("started", 1),
        entry_property("TIMER_TYPE", "int32"),
        entry_property("state", "int32"),
        entry_property("interval", "uint32", N(on_set_interval__v__PZ5TIMER)),
        entry_property("trigger_time", "uint32"),
        entry_method("start", "void", "", N(start__v__PZ5TIMER)),
        entry_method("stop", "void", "", N(stop__v__PZ5TIMER)),
        entry_constructor(N(C1__v__PZ5TIMER)),
        entry_destructor(N(D1__v__PZ5TIMER)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& timer_oneshot_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_constructor(N(C1__v__PZ13timer_oneshot)),
        entry_destructor(N(D1__v__PZ13timer_oneshot)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& timer_periodic_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_constructor(N(C1__v__PZ14timer_periodic)),
        entry_destructor(N(D1__v__PZ14timer_periodic)),
    };
    return entries;
}

}  // namespace

std::vector<ClassDeclaration> object_class_declarations() {
    return {
        {"object", TYPE_OBJECT, object_entries},
        {"drag_n_drop_helper", TYPE_DRAG_N_DROP_HELPER, drag_n_drop_helper_entries},
        {"key", TYPE_KEY, key_entries},
        {"timer", TYPE_TIMER, timer_entries},
        {"timer_oneshot", TYPE_TIMER_ONESHOT, timer_oneshot_entries},
        {"timer_periodic", TYPE_TIMER_PERIODIC, timer_periodic_entries},
    };
}
