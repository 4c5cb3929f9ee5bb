// The nine registration exports, each one registry operation on the layer being built.
#include "host/registration/registration_exports.h"

#include <utility>
#include <vector>

#include "compiler/registry/types.h"

namespace {

bool is_valid_id(Types* t, int32_t id) { return t->type_record(id) != nullptr; }

// Classes whose base is registered after them: a program may build an instance of a class it
// defines further down, and the instance's class then comes first in id order. Each waits here,
// for the registry being built (told apart by its serial), until its base's id is made.
struct LaterBases {
    uint64_t registry = 0;
    std::vector<std::pair<TypeRecord*, int32_t>> waiting;  // class, its base's id
};
LaterBases g_later_bases;

// Gives every class waiting for made its base.
void settle_later_bases(Types* t, TypeRecord* made) {
    if (g_later_bases.registry != t->serial()) return;
    std::vector<std::pair<TypeRecord*, int32_t>>& waiting = g_later_bases.waiting;
    for (auto it = waiting.begin(); it != waiting.end();) {
        if (it->second != made->id) {
            ++it;
            continue;
        }
        it->first->base = made;
        it = waiting.erase(it);
    }
}

}  // namespace

extern "C" {

void AddObjectNoC1__v__iPKci(int32_t, const char* class_name, int32_t base_id) {
    Types* t = building_types();
    if (!t || !class_name) return;
    TypeRecord* base = t->type_record(base_id);
    TypeRecord* made = t->new_class_record(class_name, base);
    if (!base && base_id > made->id) {
        if (g_later_bases.registry != t->serial()) g_later_bases = LaterBases{t->serial(), {}};
        g_later_bases.waiting.emplace_back(made, base_id);
    }
    settle_later_bases(t, made);
}

void AddObject__v__iPKciiPv(int32_t id, const char* class_name, int32_t base_id, int32_t, void*) {
    AddObjectNoC1__v__iPKci(id, class_name, base_id);
}

void AddPointer__v__iPKci(int32_t, const char*, int32_t target_id) {
    Types* t = building_types();
    if (t && is_valid_id(t, target_id)) t->pointer_type_of(target_id);
}

void AddArray__v__iPKcii(int32_t, const char*, int32_t element_id, int32_t count) {
    Types* t = building_types();
    if (t && is_valid_id(t, element_id)) t->array_type_of(element_id, count);
}

void AddMap__v__iPKci(int32_t, const char*, int32_t element_id) {
    Types* t = building_types();
    if (t && is_valid_id(t, element_id)) t->map_type_of(element_id);
}

void AddFunctor__v__iPKcbiiPiPv(int32_t, const char* name, bool varargs, int32_t return_type, int32_t count,
                                const int32_t* argument_ids, void* code) {
    Types* t = building_types();
    if (!t || !name) return;
    std::vector<int32_t> args;
    if (count > 0 && argument_ids) args.assign(argument_ids, argument_ids + count);
    TypeRecord* f = t->type_record(t->new_function_id(name, varargs, return_type, args, nullptr));
    f->native_address = code;
    f->function = nullptr;  // the program's code, not code of this registry
    t->note_change();
}

void AddProperty__v__iPKci(int32_t class_id, const char* name, int32_t type_id) {
    Types* t = building_types();
    if (!t || !name) return;
    TypeRecord* klass = t->type_record(class_id);
    if (klass && klass->kind == KIND_CLASS) t->declare_property(klass, name, type_id, nullptr, nullptr);
}

void AddPropertyOnSet__v__iPKciiPv(int32_t, const char*, int32_t, int32_t, void*) {}

void AddMockProperty__v__iPKciPi(int32_t, const char*, int32_t, const int32_t*) {}

}  // extern "C"
