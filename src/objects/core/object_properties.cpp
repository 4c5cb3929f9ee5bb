// object: the reflective `properties` query, the object's scalar members and aliases as variants.
//
// Members are read in place at the byte positions the registry's layout of the class gives them
// (the base class's record first); an alias is followed along its index path into a member (a
// component of a vector, or a member of an embedded record). Classes are visited from the object's
// own class up to `object`, members last-declared first and then aliases, so a name a class shares
// with one of its bases ends up holding the base's value.
#include <cctype>

#include "host/layer/quorel_layer.h"
#include "support/values/map_support.h"
#include "objects/core/object_exports.h"
#include "support/values/var_utils.h"

namespace {

bool is_scalar(int32_t type) {
    switch (type) {
    case TYPE_BOOL: case TYPE_INT8: case TYPE_INT16: case TYPE_INT32: case TYPE_INT64:
    case TYPE_UINT8: case TYPE_UINT16: case TYPE_UINT32: case TYPE_UINT64:
    case TYPE_REAL32: case TYPE_REAL64: case TYPE_COLOR: case TYPE_STRING:
        return true;
    default:
        return false;
    }
}

bool is_visible_name(const std::string& name) {
    return !name.empty() && std::islower(static_cast<unsigned char>(name[0]));
}

// The field number of a record's own member `index`: a class's base record is its field 0.
int32_t field_of(const TypeRecord* record, int32_t index) {
    return index + (record->kind == KIND_CLASS && record->base ? 1 : 0);
}

// Follows one index into a value of the given type: a member of a record with members, or a
// component of a vector. False when the type has no such part or is not laid out.
bool step_into(Layer& registry, int32_t* type, int64_t* offset, int32_t index) {
    const TypeRecord* record = registry.type_record(*type);
    if (!record || index < 0) return false;
    int32_t part_type;
    if (!record->members.empty()) {
        if (static_cast<size_t>(index) >= record->members.size()) return false;
        part_type = record->members[index]->type;
    } else if (*type == TYPE_VEC2 || *type == TYPE_VEC3 || *type == TYPE_VEC4) {
        part_type = TYPE_REAL32;
    } else {
        return false;
    }
    int64_t part_offset = registry.field_offset(*type, field_of(record, index));
    if (part_offset < 0) return false;
    *offset += part_offset;
    *type = part_type;
    return true;
}

// A variant of the scalar type holding a copy of the value at address (a string is copied).
VAR* variant_of(int32_t type, const unsigned char* address) {
    VAR* v = var_alloc(type);
    v->payload.u64 = 0;
    switch (type) {
    case TYPE_BOOL: v->payload.b = *reinterpret_cast<const bool*>(address); break;
    case TYPE_INT8: case TYPE_UINT8: v->payload.u8 = *address; break;
    case TYPE_INT16: case TYPE_UINT16: v->payload.u16 = *reinterpret_cast<const uint16_t*>(address); break;
    case TYPE_INT32: case TYPE_UINT32: case TYPE_REAL32: case TYPE_COLOR:
        v->payload.u32 = *reinterpret_cast<const uint32_t*>(address);
        break;
    case TYPE_STRING: v->payload.str = string_copy(*reinterpret_cast<string* const*>(address)); break;
    default: v->payload.u64 = *reinterpret_cast<const uint64_t*>(address); break;
    }
    return v;
}

void store(MAP** result, const std::string& name, VAR* value) {
    string* key = string_from_std_string(name);
    auto* slot = static_cast<VAR**>(str_ix_create__Pv__PPZ3mapiPZ6string(result, TYPE_VAR, key));
    string_release(key);
    var_release(*slot);
    *slot = value;
}

}  // namespace

extern "C" {

MAP* properties__PA_PZ3var__PZ6object(object* self) {
    if (!self || !layer_is_live(self->LAYER)) return nullptr;
    Layer& registry = *self->LAYER;
    TypeRecord* klass = registry.type_record(self->type);
    if (!klass || klass->kind != KIND_CLASS) return nullptr;
    if (registry.field_offset(klass->id, 0) < 0) registry.build_all_class_layouts(false);

    const auto* bytes = reinterpret_cast<const unsigned char*>(self);
    MAP* result = nullptr;
    for (TypeRecord* c = klass; c; c = c->base) {
        for (size_t i = c->members.size(); i-- > 0;) {
            const MemberRecord* m = c->members[i];
            if (!is_visible_name(m->name) || !is_scalar(m->type)) continue;
            int64_t offset = registry.field_offset(c->id, field_of(c, static_cast<int32_t>(i)));
            if (offset >= 0) store(&result, m->name, variant_of(m->type, bytes + offset));
        }
        for (size_t i = c->aliases.size(); i-- > 0;) {
            const MemberRecord* a = c->aliases[i];
            if (!is_visible_name(a->name) || !is_scalar(a->type) || a->index_path.empty()) continue;
            int32_t type = c->id;
            int64_t offset = 0;
            bool found = true;
            for (int32_t index : a->index_path) found = found && step_into(registry, &type, &offset, index);
            if (found && type == a->type) store(&result, a->name, variant_of(a->type, bytes + offset));
        }
    }
    return result;
}

}
