// The order of the built-in declarations, the printed declarations and the export names.
#include "builtins/builtin_library.h"

#include <cctype>
#include <cstring>

#include "builtins/audio_functions.h"
#include "builtins/class_declarations.h"
#include "builtins/class_table.h"
#include "builtins/global_functions.h"
#include "builtins/native_groups.h"
#include "builtins/runtime_groups.h"
#include "builtins/value_native_groups.h"
#include "builtins/value_type_declarations.h"
#include "compiler/registry/types.h"
#include "host/layer/layer_natives.h"
#include "objects/core/object_exports.h"
#include "objects/meshes/material_presets.h"

void declare_builtin_library(Types& registry) {
    declare_builtin_classes(registry);
    install_color_constant_lookup();  // colour texts now read the registry's colour constants
    // The native groups of the audio globals, colours, mat4 fields and materials run here once
    // their natives can be called with the values scripts pass.
    register_audio_functions(registry);
    register_object_focus_functions(registry);
    register_visobj_2d_mouse_functions(registry);
    register_material_presets(registry);  // the material class is declared by now
    declare_gc_functions(registry);
    declare_global_functions(registry);
    // After the global functions: where a conversion finds several "to" natives of equal cost, the
    // first declared wins, and that stays the general one (the variant's).
    declare_datetime_functions(registry);
    declare_time_unix_functions(registry);
    declare_tween_functions(registry);
    declare_registration_natives(registry);
    declare_variant_checks(registry);
}

namespace {

bool has_upper_case(const char* name) {
    for (const char* c = name; *c; ++c)
        if (std::isupper(static_cast<unsigned char>(*c))) return true;
    return false;
}

void print_class(std::string& out, const char* name, const char* base, const ClassDeclaration* declaration) {
    out += "define ";
    if (base) out += std::string(base) + " ";
    out += std::string(name) + "\n";
    if (declaration) {
        for (const BuiltinEntry& e : declaration->entries()) {
            if (has_upper_case(e.name)) continue;
            switch (e.kind) {
            case BuiltinEntry::PROPERTY:
                out += "    property " + printed_type_word(e.type) + " " + e.name + "\n    end\n";
                break;
            case BuiltinEntry::CONSTANT:
                out += "    constant " + printed_type_word(e.type) + " " + e.name + " = 0\n";
                break;
            case BuiltinEntry::METHOD:
                out += std::string("    method ") + e.name + "()";
                if (std::strcmp(e.type, "void") != 0) out += " returns " + printed_type_word(e.type);
                out += "\n    end\n";
                break;
            default:
                break;  // aliases, constructors, destructors and focus handlers are not printed
            }
        }
    }
    out += "end\n\n";
}

}  // namespace

std::string builtin_declarations_text() {
    // Classes without base and value types with declarations come first and last around the
    // derived classes; hidden classes are never printed.
    static const char* const kLeading[] = {"bone", "bone_weight", "color", "datetime", "mat4", "mesh_component", "object"};
    static const char* const kTrailing[] = {"quat", "quat_track", "time_unix", "vec2", "vec3", "vec3_track", "vec4"};
    std::string out;
    auto print_baseless = [&](const char* name) {
        const BuiltinClassRow* row = builtin_class_row(name);
        const ClassDeclaration* declaration = find_class_declaration(name);
        if (row ? !row->hidden : declaration != nullptr) print_class(out, name, nullptr, declaration);
    };
    for (const char* name : kLeading) print_baseless(name);
    size_t count = 0;
    const BuiltinClassRow* rows = builtin_class_rows(&count);
    for (size_t i = 0; i < count; ++i) {
        if (rows[i].hidden || rows[i].base == 0) continue;
        print_class(out, rows[i].name, builtin_class_row_by_id(rows[i].base)->name, find_class_declaration(rows[i].name));
    }
    for (const char* name : kTrailing) print_baseless(name);
    return out;
}

std::vector<std::string> builtin_export_names(const Types& registry) {
    std::vector<std::string> names;
    for (auto& [id, record] : registry.records()) {
        if (registry.first_own_id() >= 0 && id >= registry.first_own_id()) break;
        if (record->kind != KIND_FUNCTION || !record->native_address) continue;
        std::string name = builtin_export_name(record->mangled);
        if (!name.empty()) names.push_back(name);
    }
    return names;
}

std::string builtin_export_name(const std::string& mangled) {
    // Second names of window methods and the shape's edit_on (the setter of outlines), bound to
    // another name's native, and the editable text's focus handlers, whose natives carry the static
    // text's names: they have no export of their own.
    static const char* const kUnexported[] = {"glass_margins__v__PZ6WINDOWiiii", "to_frontmost__v__PZ6WINDOW",
                                              "sF__v__PZ16text_editable_2d", "cF__v__PZ16text_editable_2d",
                                              "edit_on__v__PZ5shape"};
    for (const char* name : kUnexported)
        if (mangled == name) return {};
    static const std::string kAssignDeclared = "OP_ASSIGN__";
    if (mangled.compare(0, kAssignDeclared.size(), kAssignDeclared) == 0)
        return "aS__" + mangled.substr(kAssignDeclared.size());
    return mangled;
}
