// The runtime's mangling of functions and globals: the names under which natives are exported and
// compiled programs link to them.
#include "compiler/registry/types.h"

std::string Types::mangle_function_name(const std::string& name, bool varargs, int32_t return_type,
                                        const std::vector<int32_t>& args) const {
    std::string out = name + "__";
    const TypeRecord* ret = type_record(return_type);
    out += ret ? ret->mangled : std::string("v");
    out += "__";
    if (args.empty()) return out + (varargs ? "z" : "v");
    for (int32_t a : args) {
        const TypeRecord* r = type_record(a);
        if (r) out += r->mangled;
    }
    if (varargs) out += "z";
    return out;
}

std::string Types::mangle_function_name_varargs(const std::string& name, bool varargs, int32_t return_type,
                                                ...) const {
    std::vector<int32_t> args;
    va_list ap;
    va_start(ap, return_type);
    for (int32_t a = va_arg(ap, int32_t); a != 0; a = va_arg(ap, int32_t)) args.push_back(a);
    va_end(ap);
    return mangle_function_name(name, varargs, return_type, args);
}

std::string Types::mangle_global_name(const std::string& name, int32_t type) {
    const TypeRecord* ref = type_record(pointer_type_of(type));
    return "G__" + name + "__" + (ref ? ref->mangled : std::string());
}
