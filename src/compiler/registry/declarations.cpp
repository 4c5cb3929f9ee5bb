// Declarations that other subsystems call: classes, members, properties, natives, constructors
// and destructors.
#include <cctype>

#include "compiler/registry/types.h"

namespace {

std::string upper_case(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The ids before the terminator (0) or the variadic marker (-163); sets *varargs at the marker.
std::vector<int32_t> ids_until_marker(const std::vector<int32_t>& list, bool* varargs) {
    std::vector<int32_t> ids;
    *varargs = false;
    for (int32_t id : list) {
        if (id == 0) break;
        if (id == TYPE_VARIADIC) {
            *varargs = true;
            break;
        }
        ids.push_back(id);
    }
    return ids;
}

}  // namespace

TypeRecord* Types::declare_builtin_class(int32_t id, const std::string& name, int32_t base_id, bool upper) {
    TypeRecord* base = base_id != 0 ? type_record(base_id) : nullptr;
    return new_class_record_with_id(id, upper ? upper_case(name) : name, base);
}

TypeRecord* Types::declare_script_class(const void* declaring_node, const std::string& name, TypeRecord* base) {
    // A named instance gets a class of its own that carries its class's name. The name goes on
    // meaning the class: a later instance or derived class must not inherit this instance's methods.
    const bool instance_class = base && base->name == name;
    auto named = instance_class ? class_names_.find(base->symbol) : class_names_.end();
    const int32_t class_id = named != class_names_.end() ? named->second : 0;
    // A built-in class's name: the script's class would take the built-in's mangled names (its
    // constructor first), which only the linker would notice.
    TypeRecord* held = instance_class ? nullptr : class_record_by_name(name);
    const bool builtin_name = held && (held->id < 0 || held->id < first_own_id_);
    TypeRecord* r = new_class_record(name, nullptr);
    if (class_id != 0) class_names_[base->symbol] = class_id;
    if (builtin_name) builtin_named_classes_.insert(r);
    r->declaring_node = declaring_node;
    r->base = base;
    return r;
}

MemberRecord* Types::declare_member(const void* declared_type_node, TypeRecord* klass, const std::string& name) {
    MemberRecord& m = member_store_.emplace_back();
    m.name = name;
    m.symbol = intern_name(name);
    m.declared_type_node = declared_type_node;
    klass->members.push_back(&m);
    note_change();
    return &m;
}

MemberRecord* Types::declare_pointer_member(TypeRecord* klass, const std::string& name, TypeRecord* target) {
    MemberRecord* m = declare_member(nullptr, klass, name);
    m->type = pointer_type_of_record(target);
    m->pointer_member = true;
    return m;
}

MemberRecord* Types::declare_property(TypeRecord* klass, const std::string& name, int32_t type, void* setter,
                                      void* getter) {
    MemberRecord* m = declare_member(nullptr, klass, name);
    m->type = type;
    int32_t self = pointer_type_of_record(klass);
    if (setter) m->setter = register_native_list(setter, "on_set_" + name, TYPE_VOID, {self, 0});
    if (getter) m->getter = register_native_list(getter, "on_get_" + name, TYPE_VOID, {self, 0});
    return m;
}

MemberRecord* Types::declare_property_of_record(TypeRecord* klass, const std::string& name, TypeRecord* type,
                                                void* setter, void* getter) {
    return declare_property(klass, name, type ? type->id : TYPE_UNKNOWN, setter, getter);
}

MemberRecord* Types::declare_generated_member(TypeRecord* klass, const std::string& name, int32_t type,
                                              MemberGenerator address_generator, MemberGenerator value_generator) {
    MemberRecord& m = member_store_.emplace_back();
    m.name = name;
    m.symbol = intern_name(name);
    m.type = type;
    m.address_generator = address_generator;
    m.value_generator = value_generator;
    klass->aliases.push_back(&m);
    return &m;
}

MemberRecord* Types::declare_member_with_types(TypeRecord* klass, const std::string& name, int32_t type,
                                               const std::vector<int32_t>& path) {
    MemberRecord& m = member_store_.emplace_back();
    m.name = name;
    m.symbol = intern_name(name);
    m.type = type;
    m.index_path = path;
    klass->aliases.push_back(&m);
    return &m;
}

ValueRecord* Types::register_native(void* address, const char* name, int32_t return_type, ...) {
    std::vector<int32_t> list;
    va_list ap;
    va_start(ap, return_type);
    for (;;) {
        int32_t id = va_arg(ap, int32_t);
        list.push_back(id);
        if (id == 0 || id == TYPE_VARIADIC) break;
    }
    va_end(ap);
    return register_native_list(address, name, return_type, list);
}

ValueRecord* Types::register_native_list(void* address, const std::string& name, int32_t return_type,
                                         const std::vector<int32_t>& args_with_marker) {
    bool varargs = false;
    std::vector<int32_t> args = ids_until_marker(args_with_marker, &varargs);
    return declare_function(nullptr, address, name, varargs, return_type, args, nullptr);
}

ValueRecord* Types::declare_class_native(TypeRecord* klass, void* address, const std::string& name,
                                         int32_t return_type, const std::vector<int32_t>& args_with_marker) {
    if (name == "C1" && klass->constructor) return klass->constructor;
    if (name == "D1" && klass->destructor) return klass->destructor;
    ValueRecord* fn = register_native_list(address, name, return_type, args_with_marker);
    if (TypeRecord* record = type_record(fn->type)) record->owner = klass;
    if (name == "C1") {
        klass->constructor = fn;
    } else if (name == "D1") {
        klass->destructor = fn;
        klass->finalizer_native = address;
    } else if (name == "sF") {
        klass->focus_gained_native = address;
    } else if (name == "cF") {
        klass->focus_lost_native = address;
    } else {
        MemberRecord* m = declare_member(nullptr, klass, name);
        m->type = pointer_type_of(fn->type);
    }
    return fn;
}

ValueRecord* Types::set_constructor(TypeRecord* klass, void* address) {
    return declare_class_native(klass, address, "C1", TYPE_VOID, {pointer_type_of_record(klass), 0});
}

ValueRecord* Types::set_destructor(TypeRecord* klass, void* address) {
    return declare_class_native(klass, address, "D1", TYPE_VOID, {pointer_type_of_record(klass), 0});
}
