// The built-in types of every registry and the order in which register_builtins fills it.
#include <llvm/IR/DerivedTypes.h>

#include <atomic>
#include <cassert>

#include "compiler/registry/llvm_state.h"
#include "compiler/registry/member_generators.h"
#include "compiler/registry/native_address.h"
#include "compiler/registry/types.h"
#include "support/values/map_support.h"
#include "support/core/gc.h"
#include "support/core/local_blocks.h"

namespace {

// Process-wide and null until set, in which case step 6 of register_builtins is skipped. Step 6
// loads the pointer once into a local, so the test and the call see the same function even when
// another thread stores a new one in between.
std::atomic<BuiltinLibraryDeclarer> g_library_declarer{nullptr};

}  // namespace

// Takes effect only for registries that reach step 6 after the store; one already filled keeps
// what it has. Passing null turns the library off for later ones.
void set_builtin_library_declarer(BuiltinLibraryDeclarer declarer) { g_library_declarer.store(declarer); }

// Fills an empty registry from top to bottom. Later steps use the records and type numbers of
// earlier ones (vertex_ needs vec2_ and vec3_, the map natives need map_), so a line can move up
// only if everything it names is already made.
void Types::register_builtins(NativeDeclarations when) {
    assert(first_own_id_ == -1 && "register_builtins runs once per registry");
    // Set before the first register_native and cleared in step 7, so it covers every native
    // declared here, including those of the library declarer.
    natives_wait_ = when == NativeDeclarations::ON_FIRST_CODE;
    LlvmState& l = llvm_state();
    llvm::LLVMContext& c = l.ctx();
    // StructType::create makes a new, distinct LLVM type at each call, even for equal names and
    // fields. A structure nested in another must therefore come from its record's llvm_type, as
    // vertex does with vec3_, not from a second call.
    auto named_struct = [&](const char* name, std::vector<llvm::Type*> fields) {
        return llvm::StructType::create(c, fields, name);
    };

    // 1. The built-in types, in a fixed order; the structures build on the records made before them.
    void_ = new_type_record("void", "v", TYPE_VOID, l.void_type);
    // Shares the script name "void" with the record above; the mangled name "Pv" and the type
    // number tell the two apart.
    void_pointer_ = new_type_record("void", "Pv", TYPE_VOID_POINTER, l.ptr);
    bool_ = new_type_record("bool", "b", TYPE_BOOL, l.i1);
    // LLVM integers carry no sign, so uint8 and int8 are both i8 and differ only in type number
    // and mangled letter. The letters are those of the Itanium C++ ABI: h is unsigned char, t
    // unsigned short, j unsigned int, y unsigned long long.
    uint8_ = new_type_record("uint8", "h", TYPE_UINT8, l.i8);
    uint16_ = new_type_record("uint16", "t", TYPE_UINT16, l.i16);
    uint32_ = new_type_record("uint32", "j", TYPE_UINT32, l.i32);
    uint64_ = new_type_record("uint64", "y", TYPE_UINT64, l.i64);
    int8_ = new_type_record("int8", "c", TYPE_INT8, l.i8);
    int16_ = new_type_record("int16", "s", TYPE_INT16, l.i16);
    int32_ = new_type_record("int32", "i", TYPE_INT32, l.i32);
    int64_ = new_type_record("int64", "x", TYPE_INT64, l.i64);
    real32_ = new_type_record("real32", "f", TYPE_REAL32, l.f32);
    real64_ = new_type_record("real64", "d", TYPE_REAL64, l.f64);
    // Named types are mangled as Z, the length of the name, then the name: "color" has 5 letters,
    // hence Z5color, and "vec3_track" has 10, hence Z10vec3_track. A leading P marks a type
    // handled by pointer.
    color_ = new_type_record("color", "Z5color", TYPE_COLOR, l.i32);
    // 2. The colour channels, aliases into the colour's 32 bits.
    declare_generated_member(color_, "r", TYPE_UINT8, generate_color_r_address, generate_color_r_value);
    declare_generated_member(color_, "g", TYPE_UINT8, generate_color_g_address, generate_color_g_value);
    declare_generated_member(color_, "b", TYPE_UINT8, generate_color_b_address, generate_color_b_value);
    declare_generated_member(color_, "alpha", TYPE_UINT8, generate_color_alpha_address, generate_color_alpha_value);
    new_type_record("datetime", "Z8datetime", TYPE_DATETIME, l.i64);
    time_unix_ = new_type_record("time_unix", "Z9time_unix", TYPE_TIME_UNIX, l.i64);
    cstr_ = new_type_record("cstr", "PKc", TYPE_CSTR, l.ptr);
    string_ = new_type_record("string", "PZ6string", TYPE_STRING, l.ptr);
    // The call is made for its effect on the LLVM context, where the layout is entered as "var";
    // the record below is a plain pointer and does not carry it. With 8-byte aligned i64, the i32
    // is at offset 0 and the inner structure at 8, 16 bytes in all.
    named_struct("var", {l.i32, llvm::StructType::get(c, llvm::ArrayRef<llvm::Type*>{l.i64})});
    var_ = new_type_record("var", "PZ3var", TYPE_VAR, l.ptr);
    vec2_ = new_type_record("vec2", "Z4vec2", TYPE_VEC2, named_struct("vec2", {l.f32, l.f32}));
    vec3_ = new_type_record("vec3", "Z4vec3", TYPE_VEC3, named_struct("vec3", {l.f32, l.f32, l.f32}));
    vec4_ = new_type_record("vec4", "Z4vec4", TYPE_VEC4, named_struct("vec4", {l.f32, l.f32, l.f32, l.f32}));
    // The flag comes after the floats so that they start at offset 0: 9 floats take 36 bytes,
    // which puts the mat3 flag at byte 36, and 16 floats put the mat4 flag at byte 64.
    std::vector<llvm::Type*> mat3_fields(9, l.f32);
    mat3_fields.push_back(l.i1);  // set while the matrix is known to be the identity
    mat3_ = new_type_record("mat3", "Z4mat3", TYPE_MAT3, named_struct("mat3", mat3_fields));
    std::vector<llvm::Type*> mat4_fields(16, l.f32);
    mat4_fields.push_back(l.i1);
    mat4_ = new_type_record("mat4", "Z4mat4", TYPE_MAT4, named_struct("mat4", mat4_fields));
    llvm::Type* vec3 = vec3_->llvm_type;
    // Position, uv, normal, tangent, binormal, then the colour as the last word, as the renderers and
    // the model code lay out their vertices.
    vertex_ = new_type_record("vertex", "Z6vertex", TYPE_VERTEX,
                              named_struct("vertex", {vec3, vec2_->llvm_type, vec3, vec3, vec3, l.i32}));
    angle32_ = new_type_record("angle32", "Z7angle32", TYPE_ANGLE32, l.f32);
    vec3_track_ = new_type_record("vec3_track", "Z10vec3_track", TYPE_VEC3_TRACK, named_struct("vec3_track", {l.i32, vec3}));
    // 3. The code units of the two text types.
    string_->elements.push_back(uint16_);
    cstr_->elements.push_back(uint8_);
    map_ = new_type_record("map", "PZ3map", TYPE_MAP, l.ptr);

    // 4. The natives behind the members of every map type.
    register_native(native_address(length__i__PZ3map), "length", TYPE_INT32, TYPE_MAP, 0);
    // The arguments are host address, script name, result type and parameter types, closed by a 0.
    // They must agree with the symbol, which spells the result and then the parameters:
    // clear__v__PZ3map returns void and takes a map.
    register_native(native_address(clear__v__PZ3map), "clear", TYPE_VOID, TYPE_MAP, 0);
    register_native(native_address(keys__PZ3map__PZ3map), "keys", TYPE_MAP, TYPE_MAP, 0);
    register_native(native_address(values__PZ3map__PZ3map), "values", TYPE_MAP, TYPE_MAP, 0);
    // A map value is already a pointer (PZ3map), so this is the type of a pointer to a map
    // reference, PPZ3map. In i32_ix__Pv__PPZ3mapii it is the first parameter, followed by two
    // int32.
    int32_t map_ref = pointer_type_of_record(map_);
    register_native(native_address(i32_ix__Pv__PPZ3mapii), "i32_ix", TYPE_VOID_POINTER, map_ref, TYPE_INT32, TYPE_INT32, 0);
    register_native(native_address(str_ix__Pv__PPZ3mapiPZ6string), "str_ix", TYPE_VOID_POINTER, map_ref, TYPE_INT32,
                    TYPE_STRING, 0);
    register_native(native_address(i32_ix_create__Pv__PPZ3mapii), "i32_ix_create", TYPE_VOID_POINTER, map_ref, TYPE_INT32,
                    TYPE_INT32, 0);
    register_native(native_address(str_ix_create__Pv__PPZ3mapiPZ6string), "str_ix_create", TYPE_VOID_POINTER, map_ref,
                    TYPE_INT32, TYPE_STRING, 0);

    // 5. The runtime functions generated code refers to.
    main_ = register_native(nullptr, "main", TYPE_INT32, 0);
    types_init_ = register_native(nullptr, "typesInit", TYPE_VOID, 0);
    // int8 has the letter c, so this is the Pc of the symbols below; gcfree takes one level more,
    // PPc, the address of the pointer.
    int32_t bytes = pointer_type_of_record(int8_);
    gcroot_ = register_native(native_address(gcroot__v__Pci), "gcroot", TYPE_VOID, bytes, TYPE_INT32, 0);
    gcmalloc_ = register_native(native_address(gcmalloc__Pc__i), "gcmalloc", bytes, TYPE_INT32, 0);
    gcfree_ = register_native(native_address(gcfree__v__PPc), "gcfree", TYPE_VOID, pointer_type_of(bytes), 0);
    eval_ = register_native(nullptr, "eval", TYPE_INT32, 0);
    local_block_ = register_native(native_address(local_block__Pv__x), "local_block", TYPE_VOID_POINTER, TYPE_INT64, 0);
    local_data_block_ =
        register_native(native_address(local_data_block__Pv__x), "local_data_block", TYPE_VOID_POINTER, TYPE_INT64, 0);

    // 6. The built-in library: classes, natives of the value types, global functions, registration.
    if (BuiltinLibraryDeclarer declarer = g_library_declarer.load()) declarer(*this);

    // 7. Everything from here on belongs to the program.
    natives_wait_ = false;
    // Must follow the library declarer: whatever raises counter_ after this line counts as the
    // program's own. Leaving -1 behind also makes the assertion at the top catch a second run.
    first_own_id_ = counter_;
    note_change();
}
