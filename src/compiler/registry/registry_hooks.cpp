// The registry behind the runtime's type queries and class finalisers.
#include "compiler/registry/registry_hooks.h"

#include "compiler/registry/types.h"
#include "support/core/object.h"
#include "support/core/deleted_objects.h"
#include "support/core/fault_guard.h"

namespace {

bool type_name(Layer* layer, int32_t type_id, std::string* out) {
    const Types* t = types_of(layer);
    const TypeRecord* r = t ? t->type_record(type_id) : nullptr;
    if (!r) return false;
    *out = r->name;
    return true;
}

// Map elements that live in a block of their own, the slot holding its address: fixed arrays (the
// type is the pointer to the array) and records such as vectors and matrices, most of which are
// wider than a slot.
bool value_element_size(Layer* layer, int32_t type_id, int32_t* size) {
    const Types* t = types_of(layer);
    const TypeRecord* r = t ? t->type_record(type_id) : nullptr;
    if (!r) return false;
    if (r->kind == KIND_POINTER && !r->elements.empty() && r->elements[0]->kind == KIND_ARRAY) {
        *size = static_cast<int32_t>(t->size_of(r->elements[0]->id));
        return true;
    }
    if (!t->is_record(type_id)) return false;
    *size = static_cast<int32_t>(t->size_of(type_id));
    return true;
}

int32_t pointer_type(Layer* layer, int32_t type_id) {
    Types* t = types_of(layer);
    return t ? t->pointer_type_of(type_id) : type_id;
}

}  // namespace

TypeQueries registry_type_queries() { return {type_name, value_element_size, pointer_type}; }

void* class_finalizer(const Types* registry, const object* obj) {
    if (!registry || !obj) return nullptr;
    // A deleted object is finalised as the class it was made as.
    for (const TypeRecord* r = registry->type_record(object_class_id(obj)); r; r = r->base)
        if (r->kind == KIND_CLASS && r->finalizer_native) return r->finalizer_native;
    return nullptr;
}

void run_class_finalizer(Layer* layer, object* obj) {
    // A script class's finaliser is generated code: a fault in it ends that finaliser only.
    if (void* native = class_finalizer(types_of(layer), obj))
        run_guarded("finalizer", [native, obj] { reinterpret_cast<void (*)(object*)>(native)(obj); });
}
