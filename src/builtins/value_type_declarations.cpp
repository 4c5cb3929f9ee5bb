// The entry tables of the value-like types and the registry's answer for named colours.
#include "builtins/value_type_declarations.h"

#include <string>

#include "compiler/registry/constant_reading.h"
#include "renderers/mesh_records.h"
#include "support/geometry/color_keywords.h"
#include "support/geometry/color.h"
#include "support/time/datetime.h"
#include "support/geometry/matrix.h"
#include "support/geometry/quat.h"
#include "support/geometry/record_lifecycle.h"
#include "support/geometry/records.h"
#include "support/geometry/vector.h"

#define N(function) native_address(function)

namespace {

using E = BuiltinEntry;

BuiltinEntry property(const char* name, const char* type) { return {E::PROPERTY, name, type, nullptr, nullptr, {}}; }
BuiltinEntry method(const char* name, const char* result, const char* args, void* native) {
    return {E::METHOD, name, result, args, native, {}};
}
BuiltinEntry constructor(void* native) { return {E::CONSTRUCTOR, "C1", "void", nullptr, native, {}}; }
BuiltinEntry destructor(void* native) { return {E::DESTRUCTOR, "D1", "void", nullptr, native, {}}; }

const std::vector<BuiltinEntry>& bone_entries() {
    static const std::vector<BuiltinEntry> entries = {
        property("name", "string"),
        property("parent_name", "string"),
        property("position", "vec3"),
        property("rotation", "quat"),  // embedded: four real32
        property("scale", "vec3"),
        property("position_track_count", "int32"),
        property("position_track", "&vec3_track"),
        property("rotation_track_count", "int32"),
        property("rotation_track", "&quat_track"),
        property("scale_track_count", "int32"),
        property("scale_track", "&vec3_track"),
        property("sibling", "&bone"),
        property("parent", "&bone"),
        property("children", "&bone"),
        property("base_matrix", "mat4"),
        property("matrix", "mat4"),
        property("position_bezier_x_count", "int32"),
        property("position_bezier_x", "&vec2"),
        property("position_bezier_y_count", "int32"),
        property("position_bezier_y", "&vec2"),
        property("position_bezier_z_count", "int32"),
        property("position_bezier_z", "&vec2"),
        property("rotation_bezier_x_count", "int32"),
        property("rotation_bezier_x", "&vec2"),
        property("rotation_bezier_y_count", "int32"),
        property("rotation_bezier_y", "&vec2"),
        property("rotation_bezier_z_count", "int32"),
        property("rotation_bezier_z", "&vec2"),
        property("rotation_bezier_w_count", "int32"),
        property("rotation_bezier_w", "&vec2"),
        property("scale_bezier_x_count", "int32"),
        property("scale_bezier_x", "&vec2"),
        property("scale_bezier_y_count", "int32"),
        property("scale_bezier_y", "&vec2"),
        property("scale_bezier_z_count", "int32"),
        property("scale_bezier_z", "&vec2"),
        method("typeof", "string", "", N(typeof__PZ6string__PZ4bone)),
        method("aS", "void", "&bone", N(aS__v__PZ4bonePZ4bone)),
        constructor(N(C1__v__PZ4bone)),
        destructor(N(D1__v__PZ4bone)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& bone_weight_entries() {
    static const std::vector<BuiltinEntry> entries = {
        property("index", "uint16"),
        property("weight", "real32"),
        property("next", "&bone_weight"),
        method("typeof", "string", "", N(typeof__PZ6string__PZ11bone_weight)),
        method("aS", "void", "&bone_weight", N(aS__v__PZ11bone_weightPZ11bone_weight)),
        constructor(N(C1__v__PZ11bone_weight)),
        destructor(N(D1__v__PZ11bone_weight)),
    };
    return entries;
}

// The copy is declared as OP_ASSIGN, a name no export has: it is bound to the native exported as
// aS__v__PZ14mesh_componentPZ14mesh_component, so only code compiled at run time can call it.
const std::vector<BuiltinEntry>& mesh_component_entries() {
    static const std::vector<BuiltinEntry> entries = {
        property("centre", "vec3"),
        property("native", "vec3"),
        property("material", "material"),  // embedded: the whole material record
        property("primitive_type", "int32"),
        property("vertex_count", "int32"),
        property("index_count", "int32"),
        property("vertices", "&vertex"),
        property("indices", "&int32"),  // holds uint16 indices
        property("bone_weights", "&&bone_weight"),
        property("VBO", "void*"),
        property("owner", "void*"),
        property("vertex_buffer", "void*"),
        property("index_buffer", "void*"),
        property("last_vertex_length", "int32"),
        property("last_index_length", "int32"),
        property("is_static", "bool"),
        property("opc_tree", "void*"),
        property("opc_mesh", "void*"),
        property("opc_temporal_cache", "int32"),
        method("typeof", "string", "", N(typeof__PZ6string__PZ14mesh_component)),
        method("OP_ASSIGN", "void", "&mesh_component", N(aS__v__PZ14mesh_componentPZ14mesh_component)),
        constructor(N(C1__v__PZ14mesh_component)),
        destructor(N(D1__v__PZ14mesh_component)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& quat_entries() {
    static const std::vector<BuiltinEntry> entries = {
        property("x", "real32"),
        property("y", "real32"),
        property("z", "real32"),
        property("w", "real32"),
        method("typeof", "string", "", N(typeof__PZ6string__PZ4quat)),
        method("pl", "&quat", "&quat", N(pl__PZ4quat__PZ4quatPZ4quat)),
        method("mi", "&quat", "&quat", N(mi__PZ4quat__PZ4quatPZ4quat)),
        method("ml", "&quat", "&quat", N(ml__PZ4quat__PZ4quatPZ4quat)),
        method("eq", "bool", "&quat", N(eq__b__PZ4quatPZ4quat)),
        method("ne", "bool", "&quat", N(ne__b__PZ4quatPZ4quat)),
        method("ng", "&quat", "", N(ng__PZ4quat__PZ4quat)),
        method("nt", "bool", "", N(nt__b__PZ4quat)),
        method("aS", "void", "&quat", N(aS__v__PZ4quatPZ4quat)),
        method("aS", "void", "&vec3", N(aS__v__PZ4quatPZ4vec3)),
        method("aS", "void", "&mat4", N(aS__v__PZ4quatPZ4mat4)),
        method("pL", "void", "&quat", N(pL__v__PZ4quatPZ4quat)),
        method("mI", "void", "&quat", N(mI__v__PZ4quatPZ4quat)),
        method("mL", "void", "&quat", N(mL__v__PZ4quatPZ4quat)),
        method("normalize", "void", "", N(normalize__v__PZ4quat)),
        method("inverse", "void", "", N(inverse__v__PZ4quat)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& quat_track_entries() {
    static const std::vector<BuiltinEntry> entries = {
        property("frame", "int32"),
        property("value", "quat"),  // embedded: four real32
        method("typeof", "string", "", N(typeof__PZ6string__PZ10quat_track)),
        method("aS", "void", "&quat_track", N(aS__v__PZ10quat_trackPZ10quat_track)),
        constructor(N(C1__v__PZ10quat_track)),
        destructor(N(D1__v__PZ10quat_track)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& color_entries() {
    static const std::vector<BuiltinEntry> entries = [] {
        std::vector<BuiltinEntry> list;
        const ColorKeyword* keywords = color_keywords();
        for (size_t i = 0; i < kColorKeywordCount; ++i)
            list.push_back({E::CONSTANT, keywords[i].name, "color", nullptr, nullptr,
                            ConstantInput::integer(keywords[i].value)});
        list.push_back(method("to", "string", "", N(to__PZ6string__PZ5color)));
        list.push_back(method("typeof", "string", "", N(typeof__PZ6string__PZ5color)));
        list.push_back(method("to", "uint32", "", N(to__j__PZ5color)));
        list.push_back(method("aS", "void", "color", N(aS__v__PZ5colorZ5color)));
        return list;
    }();
    return entries;
}

const std::vector<BuiltinEntry>& datetime_entries() {
    static const std::vector<BuiltinEntry> entries = {
        method("aS", "void", "datetime", N(aS__v__PZ8datetimeZ8datetime)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& time_unix_entries() {
    static const std::vector<BuiltinEntry> entries = {
        method("aS", "void", "time_unix", N(aS__v__PZ9time_unixZ9time_unix)),
    };
    return entries;
}

// Each element's setter clears the known-identity flag, which a product may have set.
const std::vector<BuiltinEntry>& mat4_entries() {
    static const std::vector<BuiltinEntry> entries = {
        {E::PROPERTY, "m0", "real32", nullptr, N(on_set_m0__v__PZ4mat4), {}},
        {E::PROPERTY, "m1", "real32", nullptr, N(on_set_m1__v__PZ4mat4), {}},
        {E::PROPERTY, "m2", "real32", nullptr, N(on_set_m2__v__PZ4mat4), {}},
        {E::PROPERTY, "m3", "real32", nullptr, N(on_set_m3__v__PZ4mat4), {}},
        {E::PROPERTY, "m4", "real32", nullptr, N(on_set_m4__v__PZ4mat4), {}},
        {E::PROPERTY, "m5", "real32", nullptr, N(on_set_m5__v__PZ4mat4), {}},
        {E::PROPERTY, "m6", "real32", nullptr, N(on_set_m6__v__PZ4mat4), {}},
        {E::PROPERTY, "m7", "real32", nullptr, N(on_set_m7__v__PZ4mat4), {}},
        {E::PROPERTY, "m8", "real32", nullptr, N(on_set_m8__v__PZ4mat4), {}},
        {E::PROPERTY, "m9", "real32", nullptr, N(on_set_m9__v__PZ4mat4), {}},
        {E::PROPERTY, "m10", "real32", nullptr, N(on_set_m10__v__PZ4mat4), {}},
        {E::PROPERTY, "m11", "real32", nullptr, N(on_set_m11__v__PZ4mat4), {}},
        {E::PROPERTY, "m12", "real32", nullptr, N(on_set_m12__v__PZ4mat4), {}},
        {E::PROPERTY, "m13", "real32", nullptr, N(on_set_m13__v__PZ4mat4), {}},
        {E::PROPERTY, "m14", "real32", nullptr, N(on_set_m14__v__PZ4mat4), {}},
        {E::PROPERTY, "m15", "real32", nullptr, N(on_set_m15__v__PZ4mat4), {}},
        method("typeof", "string", "", N(typeof__PZ6string__PZ4mat4)),
        method("aS", "void", "&quat", N(aS__v__PZ4mat4PZ4quat)),
        method("pl", "&mat4", "&mat4", N(pl__PZ4mat4__PZ4mat4PZ4mat4)),
        method("mi", "&mat4", "&mat4", N(mi__PZ4mat4__PZ4mat4PZ4mat4)),
        method("ml", "&mat4", "&mat4", N(ml__PZ4mat4__PZ4mat4PZ4mat4)),
        method("eq", "bool", "&mat4", N(eq__b__PZ4mat4PZ4mat4)),
        method("ne", "bool", "&mat4", N(ne__b__PZ4mat4PZ4mat4)),
        method("ng", "&mat4", "", N(ng__PZ4mat4__PZ4mat4)),
        method("nt", "bool", "", N(nt__b__PZ4mat4)),
        method("aS", "void", "&mat4", N(aS__v__PZ4mat4PZ4mat4)),
        method("pL", "void", "&mat4", N(pL__v__PZ4mat4PZ4mat4)),
        method("mI", "void", "&mat4", N(mI__v__PZ4mat4PZ4mat4)),
        method("mL", "void", "&mat4", N(mL__v__PZ4mat4PZ4mat4)),
    };
    return entries;
}

// The vector operators from typeof to the assignment of the same type, then (after the
// assignments from the other vector types) from pL to length. V is the type's name.
#define VECTOR_OPERATORS(V)                                                       \
    method("typeof", "string", "", N(typeof__PZ6string__PZ4##V)),                \
    method("pl", "&" #V, "&" #V, N(pl__PZ4##V##__PZ4##V##PZ4##V)),                \
    method("dv", "&" #V, "&" #V, N(dv__PZ4##V##__PZ4##V##PZ4##V)),                \
    method("mi", "&" #V, "&" #V, N(mi__PZ4##V##__PZ4##V##PZ4##V)),                \
    method("ml", "&" #V, "&" #V, N(ml__PZ4##V##__PZ4##V##PZ4##V)),                \
    method("eq", "bool", "&" #V, N(eq__b__PZ4##V##PZ4##V)),                        \
    method("ne", "bool", "&" #V, N(ne__b__PZ4##V##PZ4##V)),                        \
    method("lt", "bool", "&" #V, N(lt__b__PZ4##V##PZ4##V)),                        \
    method("le", "bool", "&" #V, N(le__b__PZ4##V##PZ4##V)),                        \
    method("gt", "bool", "&" #V, N(gt__b__PZ4##V##PZ4##V)),                        \
    method("ge", "bool", "&" #V, N(ge__b__PZ4##V##PZ4##V)),                        \
    method("ng", "&" #V, "", N(ng__PZ4##V##__PZ4##V)),                             \
    method("nt", "bool", "", N(nt__b__PZ4##V)),                                    \
    method("aS", "void", "&" #V, N(aS__v__PZ4##V##PZ4##V))
#define VECTOR_UPDATES(V)                                                         \
    method("pL", "void", "&" #V, N(pL__v__PZ4##V##PZ4##V)),                        \
    method("dV", "void", "&" #V, N(dV__v__PZ4##V##PZ4##V)),                        \
    method("mI", "void", "&" #V, N(mI__v__PZ4##V##PZ4##V)),                        \
    method("mL", "void", "&" #V, N(mL__v__PZ4##V##PZ4##V)),                        \
    method("dot_product", "real32", "&" #V, N(dot_product__f__PZ4##V##PZ4##V)),    \
    method("distance", "real32", "&" #V, N(distance__f__PZ4##V##PZ4##V)),          \
    method("distance_squared", "real32", "&" #V, N(distance_squared__f__PZ4##V##PZ4##V)), \
    method("normalize", "void", "", N(normalize__v__PZ4##V)),                      \
    method("length", "real32", "", N(length__f__PZ4##V))

const std::vector<BuiltinEntry>& vec2_entries() {
    static const std::vector<BuiltinEntry> entries = {
        property("x", "real32"),
        property("y", "real32"),
        VECTOR_OPERATORS(vec2),
        method("aS", "void", "&vec3", N(aS__v__PZ4vec2PZ4vec3)),
        method("aS", "void", "&vec4", N(aS__v__PZ4vec2PZ4vec4)),
        VECTOR_UPDATES(vec2),
    };
    return entries;
}

const std::vector<BuiltinEntry>& vec3_entries() {
    static const std::vector<BuiltinEntry> entries = {
        property("x", "real32"),
        property("y", "real32"),
        property("z", "real32"),
        VECTOR_OPERATORS(vec3),
        method("aS", "void", "&vec2", N(aS__v__PZ4vec3PZ4vec2)),
        method("aS", "void", "&vec4", N(aS__v__PZ4vec3PZ4vec4)),
        VECTOR_UPDATES(vec3),
        method("cross_product", "&vec3", "&vec3", N(cross_product__PZ4vec3__PZ4vec3PZ4vec3)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& vec4_entries() {
    static const std::vector<BuiltinEntry> entries = {
        property("x", "real32"),
        property("y", "real32"),
        property("z", "real32"),
        property("w", "real32"),
        VECTOR_OPERATORS(vec4),
        method("aS", "void", "&vec2", N(aS__v__PZ4vec4PZ4vec2)),
        method("aS", "void", "&vec3", N(aS__v__PZ4vec4PZ4vec3)),
        VECTOR_UPDATES(vec4),
    };
    return entries;
}

#undef VECTOR_OPERATORS
#undef VECTOR_UPDATES

const std::vector<BuiltinEntry>& vec3_track_entries() {
    static const std::vector<BuiltinEntry> entries = {
        property("frame", "int32"),
        property("value", "vec3"),
        method("typeof", "string", "", N(typeof__PZ6string__PZ10vec3_track)),
        method("aS", "void", "&vec3_track", N(aS__v__PZ10vec3_trackPZ10vec3_track)),
        constructor(N(C1__v__PZ10vec3_track)),
        destructor(N(D1__v__PZ10vec3_track)),
    };
    return entries;
}

// The value of a colour constant declared in the layer's registry. A registry whose colour type has
// no constants yet (its built-ins are not declared) leaves the answer to the keyword table.
bool registry_color_constant(Layer* layer, std::string_view name, uint32_t* value) {
    const Types* registry = types_of(layer);
    const TypeRecord* color = registry->type_record(TYPE_COLOR);
    if (!color || color->constants.empty()) return color_keyword_value(name, value);
    for (const ConstantRecord* c : color->constants) {
        if (c->name != name) continue;
        ConstantReading reading = read_constant(*registry, c->value);
        if (reading.kind != ConstantReading::INTEGER) return false;
        *value = static_cast<uint32_t>(reading.integer);
        return true;
    }
    return false;
}

}  // namespace

std::vector<ClassDeclaration> value_type_declarations() {
    return {
        {"bone", TYPE_BONE, bone_entries},
        {"bone_weight", TYPE_BONE_WEIGHT, bone_weight_entries},
        {"mesh_component", TYPE_MESH_COMPONENT, mesh_component_entries},
        {"quat", TYPE_QUAT, quat_entries},
        {"quat_track", TYPE_QUAT_TRACK, quat_track_entries},
        {"color", TYPE_COLOR, color_entries},
        {"datetime", TYPE_DATETIME, datetime_entries},
        {"time_unix", TYPE_TIME_UNIX, time_unix_entries},
        {"mat4", TYPE_MAT4, mat4_entries},
        {"vec2", TYPE_VEC2, vec2_entries},
        {"vec3", TYPE_VEC3, vec3_entries},
        {"vec4", TYPE_VEC4, vec4_entries},
        {"vec3_track", TYPE_VEC3_TRACK, vec3_track_entries},
    };
}

void install_color_constant_lookup() { set_color_constant_lookup(registry_color_constant); }
