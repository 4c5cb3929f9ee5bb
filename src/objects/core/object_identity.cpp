// object: the header, the type id, the name and deletion.
#include "host/layer/quorel_layer.h"
#include "objects/core/object_exports.h"
#include "support/core/library_globals.h"
#include "support/core/gc.h"
#include "support/core/deleted_objects.h"
#include "support/core/symbol_names.h"

void object_construct(object* obj) {
    obj->NAMEREF = -1;
    obj->LAYER = current_layer();
    obj->type = TYPE_UNKNOWN;
}

extern "C" {

void C1__v__PZ6object(object* self) {
    if (self) object_construct(self);
}

void set_ty__v__PZ6objecti(object* self, int32_t type) {
    if (self) self->type = type;
}

string* typeof__PZ6string__PZ6object(object* self) {
    // A deleted object reads as no object through whichever reference still holds it.
    if (!self || object_is_deleted(self)) return string_from_utf8("(null)");
    // A header whose layer is no layer cannot be looked up: the reference is not a valid object.
    if (self->LAYER && !layer_is_live(self->LAYER)) return string_from_utf8("(garbage)");
    const Types* registry = static_cast<const Types*>(self->LAYER);
    const TypeRecord* r = registry ? registry->type_record(self->type) : nullptr;
    return string_from_utf8(r ? r->name.c_str() : "(unknown)");
}

void* var_as__Pv__PZ3vari(const VAR* v, int32_t type) {
    if (!v || !v->payload.obj) return nullptr;
    if (v->type == type) return v->payload.obj;
    // Only a class id names an object payload: numbers and strings are never read as pointers.
    Layer* layer = current_layer();
    if (layer && layer->is_kind_of(type, v->type)) return v->payload.obj;
    return nullptr;
}

void rename__v__PZ6objectPZ6string(object* self, string* name) {
    if (self) self->NAMEREF = symbol_id(string_to_utf8(name).c_str());
}

void rename__v__PZ6objectPKc(object* self, const char* name) {
    if (self) self->NAMEREF = symbol_id(name ? name : "");
}

string* nameof__PZ6string__PZ6object(object* self) {
    if (!self || self->NAMEREF < 0) return string_from_utf8("(null)");
    const std::string& text = symbol_name(self->NAMEREF);
    return text.empty() ? nullptr : string_from_utf8(text.c_str());
}

void delete__v__PZ6object(object* self) {
    // A reference of its own: the script's variable keeps its value.
    char* reference = reinterpret_cast<char*>(self);
    gcfree__v__PPc(&reference);
}

}  // extern "C"
