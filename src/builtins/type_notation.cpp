// Reading the type notations of the declaration tables.
#include <string>
#include <unordered_map>

#include "builtins/class_table.h"
#include "builtins/declaration_types.h"

namespace {

int32_t builtin_type_id(const std::string& name) {
    static const std::unordered_map<std::string, int32_t> ids = {
        {"void", TYPE_VOID}, {"void*", TYPE_VOID_POINTER}, {"bool", TYPE_BOOL}, {"uint8", TYPE_UINT8},
        {"uint16", TYPE_UINT16}, {"uint32", TYPE_UINT32}, {"uint64", TYPE_UINT64}, {"int8", TYPE_INT8},
        {"int16", TYPE_INT16}, {"int32", TYPE_INT32}, {"int64", TYPE_INT64}, {"real32", TYPE_REAL32},
        {"real64", TYPE_REAL64}, {"color", TYPE_COLOR}, {"datetime", TYPE_DATETIME}, {"time_unix", TYPE_TIME_UNIX},
        {"cstr", TYPE_CSTR}, {"string", TYPE_STRING}, {"var", TYPE_VAR}, {"vec2", TYPE_VEC2}, {"vec3", TYPE_VEC3},
        {"vec4", TYPE_VEC4}, {"mat3", TYPE_MAT3}, {"mat4", TYPE_MAT4}, {"vertex", TYPE_VERTEX},
        {"angle32", TYPE_ANGLE32}, {"vec3_track", TYPE_VEC3_TRACK}, {"map", TYPE_MAP},
    };
    auto it = ids.find(name);
    if (it != ids.end()) return it->second;
    const BuiltinClassRow* row = builtin_class_row(name);
    return row ? row->id : TYPE_UNKNOWN;
}

}  // namespace

int32_t resolve_type_notation(Types& registry, const std::string& notation) {
    std::string name = notation;
    int references = 0;
    while (!name.empty() && name[0] == '&') {
        name.erase(0, 1);
        ++references;
    }
    int maps = 0;
    while (name.size() > 2 && name.compare(name.size() - 2, 2, "[]") == 0) {
        name.resize(name.size() - 2);
        ++maps;
    }
    int32_t id = builtin_type_id(name);
    if (id == TYPE_UNKNOWN) return id;
    for (int i = 0; i < references; ++i) id = registry.pointer_type_of(id);
    for (int i = 0; i < maps; ++i) id = registry.map_type_of(id);
    return id;
}

std::vector<int32_t> resolve_argument_notations(Types& registry, const std::string& args) {
    // The words between white space, split by hand: a string stream per native (some 1,500 of them
    // at every start) cost more than resolving the words.
    static const char* const kSpace = " \t\n\v\f\r";
    std::vector<int32_t> ids;
    for (size_t at = args.find_first_not_of(kSpace); at != std::string::npos; at = args.find_first_not_of(kSpace, at)) {
        size_t end = args.find_first_of(kSpace, at);
        std::string word = args.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end;
        if (word == "...") {
            ids.push_back(TYPE_VARIADIC);
            return ids;
        }
        ids.push_back(resolve_type_notation(registry, word));
    }
    ids.push_back(0);
    return ids;
}

std::string printed_type_word(const std::string& notation) {
    std::string word = notation.substr(notation.find_first_not_of('&'));
    size_t brackets = word.find("[]");
    std::string base = word.substr(0, brackets);
    std::string suffix = brackets == std::string::npos ? "" : word.substr(brackets);
    if (base == "var") base = "variant";
    if (base == "void*") base = "void";
    return base + suffix;
}

void declare_function_group(Types& registry, const std::vector<BuiltinFunction>& functions) {
    for (const BuiltinFunction& f : functions) {
        int32_t result = resolve_type_notation(registry, f.result);
        registry.register_native_list(f.native, f.name, result, resolve_argument_notations(registry, f.args));
    }
}
