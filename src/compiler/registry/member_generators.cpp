// Code generators of the built-in members of maps, fixed arrays and colours.
#include <llvm/IR/Function.h>
#include <llvm/IR/Module.h>

#include <cassert>

#include "compiler/registry/llvm_state.h"
#include "compiler/registry/member_generators.h"
#include "compiler/registry/types.h"

namespace {

Types& registry() {
    Types* t = building_types();
    assert(t && "member generators run while a layer is being built");
    return *t;
}

llvm::IRBuilder<>& builder(Types& t) { return *t.llvm_state().builder; }

ValueRecord* call_native(Types& t, const char* mangled, int32_t result_type, std::vector<llvm::Value*> args) {
    llvm::Function* fn = t.module()->getFunction(mangled);
    assert(fn && "the map natives are declared by register_builtins");
    return t.make_value(result_type, builder(t).CreateCall(fn, args));
}

// The element type of the map that a map reference points to.
int32_t map_element(Types& t, const ValueRecord* map_ref) {
    return t.element_type(t.element_type(map_ref->type, 0), 0);
}

// The type a map's indexers yield: a fixed-array element is reached through a pointer to it.
int32_t indexed_item(Types& t, int32_t element) {
    return t.is_array(element) ? t.pointer_type_of(element) : element;
}

ValueRecord* index(const std::vector<ValueRecord*>& args, const char* native, bool creating) {
    Types& t = registry();
    int32_t element = map_element(t, args[0]);
    int32_t item = indexed_item(t, element);
    llvm::Value* type_id = t.const_int32(item)->value;  // a value-element map is typed by the block pointer
    ValueRecord* slot = call_native(t, native, TYPE_VOID_POINTER, {args[0]->value, type_id, args[1]->value});
    // A record element lives in a block of its own, which the map makes for a read as well: both
    // indexers give its address, the form every record value takes in generated code.
    if (t.is_record(item)) return t.make_value(t.pointer_type_of(item), builder(t).CreateLoad(t.llvm_state().ptr, slot->value));
    if (creating) return t.make_value(t.pointer_type_of(item), slot->value);
    return t.make_value(item, builder(t).CreateLoad(t.llvm_type(item), slot->value));
}

ValueRecord* color_address(ValueRecord* color, uint64_t byte) {
    Types& t = registry();
    llvm::IRBuilder<>& b = builder(t);
    llvm::Value* at = b.CreateConstGEP1_64(b.getInt8Ty(), color->value, byte);
    return t.make_value(t.pointer_type_of(TYPE_UINT8), at);
}

ValueRecord* color_value(ValueRecord* color, uint64_t shift) {
    Types& t = registry();
    llvm::IRBuilder<>& b = builder(t);
    llvm::Value* word = color->value;
    if (color->type != TYPE_COLOR) word = b.CreateLoad(b.getInt32Ty(), word);  // a colour reference
    llvm::Value* channel = b.CreateTrunc(b.CreateLShr(word, shift), b.getInt8Ty());
    return t.make_value(TYPE_UINT8, channel);
}

}  // namespace

ValueRecord* generate_map_length(const std::vector<ValueRecord*>& args) {
    return call_native(registry(), "length__i__PZ3map", TYPE_INT32, {args[0]->value});
}
ValueRecord* generate_map_clear(const std::vector<ValueRecord*>& args) {
    return call_native(registry(), "clear__v__PZ3map", TYPE_VOID, {args[0]->value});
}
ValueRecord* generate_map_keys(const std::vector<ValueRecord*>& args) {
    return call_native(registry(), "keys__PZ3map__PZ3map", TYPE_MAP, {args[0]->value});
}
ValueRecord* generate_map_values(const std::vector<ValueRecord*>& args) {
    return call_native(registry(), "values__PZ3map__PZ3map", TYPE_MAP, {args[0]->value});
}
ValueRecord* generate_map_int_read(const std::vector<ValueRecord*>& args) {
    return index(args, "i32_ix__Pv__PPZ3mapii", false);
}
ValueRecord* generate_map_int_create(const std::vector<ValueRecord*>& args) {
    return index(args, "i32_ix_create__Pv__PPZ3mapii", true);
}
ValueRecord* generate_map_string_read(const std::vector<ValueRecord*>& args) {
    return index(args, "str_ix__Pv__PPZ3mapiPZ6string", false);
}
ValueRecord* generate_map_string_create(const std::vector<ValueRecord*>& args) {
    return index(args, "str_ix_create__Pv__PPZ3mapiPZ6string", true);
}

ValueRecord* generate_array_clear(const std::vector<ValueRecord*>& args) {
    Types& t = registry();
    int32_t array = t.element_type(args[0]->type, 0);
    builder(t).CreateMemSet(args[0]->value, builder(t).getInt8(0), static_cast<uint64_t>(t.size_of(array)),
                            llvm::MaybeAlign());
    return t.make_value(TYPE_VOID, nullptr);
}

ValueRecord* generate_array_length(const std::vector<ValueRecord*>& args) {
    Types& t = registry();
    TypeRecord* array = t.type_record(t.element_type(args[0]->type, 0));
    return t.const_int32(array ? array->count : 0);
}

ValueRecord* generate_color_r_address(ValueRecord* color) { return color_address(color, 3); }
ValueRecord* generate_color_g_address(ValueRecord* color) { return color_address(color, 2); }
ValueRecord* generate_color_b_address(ValueRecord* color) { return color_address(color, 1); }
ValueRecord* generate_color_alpha_address(ValueRecord* color) { return color_address(color, 0); }
ValueRecord* generate_color_r_value(ValueRecord* color) { return color_value(color, 24); }
ValueRecord* generate_color_g_value(ValueRecord* color) { return color_value(color, 16); }
ValueRecord* generate_color_b_value(ValueRecord* color) { return color_value(color, 8); }
ValueRecord* generate_color_alpha_value(ValueRecord* color) { return color_value(color, 0); }
