// Function groups whose natives live with the layer and the object classes: tween natives, object
// focus and hit natives, the 2D objects' mouse natives.
#include "builtins/native_groups.h"

#include "builtins/declaration_types.h"
#include "host/layer/layer_natives.h"
#include "objects/core/object_exports.h"
#include "objects/visual/visual_objects.h"

void declare_tween_functions(Types& registry) {
    static const std::vector<BuiltinFunction> functions = {
        {"ticks", "uint32", "", native_address(ticks__j__v)},
        {"in", "void", "int32 &bool bool uint32 uint32", native_address(in__v__iPbbjj)},
        {"in", "void", "int32 &int8 int8 uint32 uint32", native_address(in__v__iPccjj)},
        {"in", "void", "int32 &uint8 uint8 uint32 uint32", native_address(in__v__iPhhjj)},
        {"in", "void", "int32 &int16 int16 uint32 uint32", native_address(in__v__iPssjj)},
        {"in", "void", "int32 &uint16 uint16 uint32 uint32", native_address(in__v__iPttjj)},
        {"in", "void", "int32 &int32 int32 uint32 uint32", native_address(in__v__iPiijj)},
        {"in", "void", "int32 &uint32 uint32 uint32 uint32", native_address(in__v__iPjjjj)},
        {"in", "void", "int32 &int64 int64 uint32 uint32", native_address(in__v__iPxxjj)},
        {"in", "void", "int32 &uint64 uint64 uint32 uint32", native_address(in__v__iPyyjj)},
        {"in", "void", "int32 &real32 real32 uint32 uint32", native_address(in__v__iPffjj)},
        {"in", "void", "int32 &real64 real64 uint32 uint32", native_address(in__v__iPddjj)},
        {"in", "void", "int32 &angle32 angle32 uint32 uint32", native_address(in__v__iPZ7angle32Z7angle32jj)},
        {"in", "void", "int32 &color color uint32 uint32", native_address(in__v__iPZ5colorZ5colorjj)},
    };
    declare_function_group(registry, functions);
}

void register_object_focus_functions(Types& registry) {
    static const std::vector<BuiltinFunction> functions = {
        {"grab_focus", "void", "", native_address(grab_focus__v__v)},
        {"focus", "&object", "", native_address(focus__PZ6object__v)},
        {"clear_focus", "void", "", native_address(clear_focus__v__v)},
        {"lose_focus", "void", "", native_address(lose_focus__v__v)},
        {"hit", "&object[]", "vec2", native_address(hit__PA_PZ6object__Z4vec2)},
        {"hit", "&object[]", "real32 real32", native_address(hit__PA_PZ6object__ff)},
    };
    declare_function_group(registry, functions);
}

void register_visobj_2d_mouse_functions(Types& registry) {
    static const std::vector<BuiltinFunction> functions = {
        {"mouse_capture", "void", "", native_address(mouse_capture__v__v)},
        {"mouse_trap", "void", "", native_address(mouse_trap__v__v)},
        {"mouse_release", "void", "", native_address(mouse_release__v__v)},
    };
    declare_function_group(registry, functions);
}
