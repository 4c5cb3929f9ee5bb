// Entry table of layer.
#include "builtins/layer_class_declarations.h"

#include "builtins/entry_builders.h"
#include "objects/visual/layer_object.h"
#include "support/core/builtin_class_ids.h"

#define N(function) native_address(function)

namespace {

const std::vector<BuiltinEntry>& layer_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_int_constant("playing", LAYER_OBJECT_PLAYING),
        entry_int_constant("stopped", LAYER_OBJECT_STOPPED),
        entry_property("filename", "string", N(on_set_filename__v__PZ5layer)),
        entry_property("state", "int32"),
        entry_property("active", "bool", N(on_set_active__v__PZ5layer)),
        entry_property("async", "bool"),
        entry_property("CONTAINED_LAYER", "void*"),
        entry_method("play", "void", "", N(play__v__PZ5layer)),
        entry_method("stop", "void", "", N(stop__v__PZ5layer)),
        entry_method("children", "&object[]", "", N(children__PA_PZ6object__PZ5layer)),
        entry_method("children_if_nameof", "&object[]", "string", N(children_if_nameof__PA_PZ6object__PZ5layerPZ6string)),
        entry_method("children_if_typeof", "&object[]", "string", N(children_if_typeof__PA_PZ6object__PZ5layerPZ6string)),
        entry_method("siblings", "&object[]", "", N(siblings__PA_PZ6object__PZ5layer)),
        entry_method("siblings_if_nameof", "&object[]", "string", N(siblings_if_nameof__PA_PZ6object__PZ5layerPZ6string)),
        entry_method("siblings_if_typeof", "&object[]", "string", N(siblings_if_typeof__PA_PZ6object__PZ5layerPZ6string)),
        entry_method("hit", "&object[]", "vec2", N(hit__PA_PZ6object__PZ5layerZ4vec2)),
        entry_method("hit", "&object[]", "real32 real32", N(hit__PA_PZ6object__PZ5layerff)),
        entry_method("eval", "int32", "string", N(eval__i__PZ5layerPZ6string)),
        entry_constructor(N(C1__v__PZ5layer)),
        entry_destructor(N(D1__v__PZ5layer)),
    };
    return entries;
}

}  // namespace

std::vector<ClassDeclaration> layer_class_declarations() { return {{"layer", TYPE_LAYER, layer_entries}}; }
