// The native groups the runtime core and the host give every registry: the collector functions,
// the natives behind the registration exports and the object header.
#include "builtins/runtime_groups.h"

#include "builtins/declaration_types.h"
#include "compiler/registry/types.h"
#include "host/registration/registration_exports.h"
#include "objects/core/object_exports.h"
#include "support/core/gc.h"
#include "support/values/var_utils.h"

#define N(function) native_address(function)

void declare_gc_functions(Types& registry) {
    static const std::vector<BuiltinFunction> functions = {
        {"gc_collect", "void", "", N(gc_collect__v__v)},
        {"gc_collect_a_little", "void", "", N(gc_collect_a_little__v__v)},
        {"gc_enable", "void", "", N(gc_enable__v__v)},
        {"gc_disable", "void", "", N(gc_disable__v__v)},
        {"gc_bytes", "int64", "", N(gc_bytes__x__v)},
        {"private_bytes", "int64", "", N(private_bytes__x__v)},
        {"pagefile_usage_bytes", "int64", "", N(pagefile_usage_bytes__x__v)},
    };
    declare_function_group(registry, functions);
}

void declare_registration_natives(Types& registry) {
    static const std::vector<BuiltinFunction> functions = {
        {"AddPointer", "void", "int32 cstr int32", N(AddPointer__v__iPKci)},
        {"AddObjectNoC1", "void", "int32 cstr int32", N(AddObjectNoC1__v__iPKci)},
        {"AddObject", "void", "int32 cstr int32 int32 void*", N(AddObject__v__iPKciiPv)},
        {"AddFunctor", "void", "int32 cstr bool int32 int32 &int32 void*", N(AddFunctor__v__iPKcbiiPiPv)},
        {"AddArray", "void", "int32 cstr int32 int32", N(AddArray__v__iPKcii)},
        {"AddMap", "void", "int32 cstr int32", N(AddMap__v__iPKci)},
        {"AddProperty", "void", "int32 cstr int32", N(AddProperty__v__iPKci)},
        {"AddPropertyOnSet", "void", "int32 cstr int32 int32 void*", N(AddPropertyOnSet__v__iPKciiPv)},
        {"AddMockProperty", "void", "int32 cstr int32 &int32", N(AddMockProperty__v__iPKciPi)},
    };
    declare_function_group(registry, functions);
}

void declare_object_header(Types& t) {
    TypeRecord* object = t.type_record(TYPE_OBJECT);
    if (!object->members.empty()) return;
    t.declare_property(object, "NAMEREF", TYPE_INT32, nullptr, nullptr);
    t.declare_property(object, "LAYER", TYPE_VOID_POINTER, nullptr, nullptr);
    t.declare_property(object, "type", TYPE_INT32, nullptr, nullptr);
}

void declare_variant_checks(Types& t) {
    // The run-time check behind every conversion of a variant to a class reference, map or array.
    t.register_native(N(var_as__Pv__PZ3vari), "var_as", TYPE_VOID_POINTER, TYPE_VAR, TYPE_INT32, 0);
    // The variants a raise hands maps, records and fixed-size arrays over in.
    t.register_native(N(var_holding__PZ3var__iPv), "var_holding", TYPE_VAR, TYPE_INT32, TYPE_VOID_POINTER, 0);
    t.register_native(N(var_holding_copy__PZ3var__iPvi), "var_holding_copy", TYPE_VAR, TYPE_INT32,
                      TYPE_VOID_POINTER, TYPE_INT32, 0);
}
