// Declaring one class's entries, and the list of class declarations.
#include "builtins/class_declarations.h"

#include <mutex>
#include <sstream>
#include <unordered_map>

#include "builtins/audio3d_class_declarations.h"
#include "builtins/audio_class_declarations.h"
#include "builtins/browser_class_declarations.h"
#include "builtins/data_class_declarations.h"
#include "builtins/database_class_declarations.h"
#include "builtins/image_class_declarations.h"
#include "builtins/layer_class_declarations.h"
#include "builtins/mesh_class_declarations.h"
#include "builtins/midi_class_declarations.h"
#include "builtins/native_window_class_declarations.h"
#include "builtins/network_class_declarations.h"
#include "builtins/object_class_declarations.h"
#include "builtins/primitive_class_declarations.h"
#include "builtins/scene3d_class_declarations.h"
#include "builtins/shape_class_declarations.h"
#include "builtins/system_class_declarations.h"
#include "builtins/text_class_declarations.h"
#include "builtins/value_type_declarations.h"
#include "builtins/video_class_declarations.h"
#include "builtins/visual_class_declarations.h"
#include "builtins/web_server_class_declarations.h"

namespace {

struct Kept {
    TypeRecord* record = nullptr;
    uint64_t registry_serial = 0;
};

std::mutex g_kept_lock;
std::unordered_map<const ClassDeclaration*, Kept>& kept_records() {
    static auto* kept = new std::unordered_map<const ClassDeclaration*, Kept>();
    return *kept;
}

std::vector<int32_t> index_path(const char* text) {
    std::vector<int32_t> path;
    std::istringstream in(text ? text : "");
    for (int32_t i; in >> i;) path.push_back(i);
    return path;
}

}  // namespace

const std::vector<ClassDeclaration>& class_declarations() {
    // The declarations join, family by family, as the natives of their classes arrive in the library.
    static const std::vector<ClassDeclaration> declarations = [] {
        std::vector<ClassDeclaration> all;
        for (const ClassDeclaration& d : value_type_declarations()) all.push_back(d);
        for (const ClassDeclaration& d : object_class_declarations()) all.push_back(d);
        for (const ClassDeclaration& d : system_class_declarations()) all.push_back(d);
        for (const ClassDeclaration& d : data_class_declarations()) all.push_back(d);
        for (const ClassDeclaration& d : database_class_declarations()) all.push_back(d);
        for (const ClassDeclaration& d : image_class_declarations()) all.push_back(d);
        for (const ClassDeclaration& d : network_class_declarations()) all.push_back(d);
        for (const ClassDeclaration& d : web_server_class_declarations()) all.push_back(d);
        for (const ClassDeclaration& d : visual_class_declarations()) all.push_back(d);
        for (const ClassDeclaration& d : layer_class_declarations()) all.push_back(d);
        for (const ClassDeclaration& d : text_class_declarations()) all.push_back(d);
        for (const ClassDeclaration& d : scene3d_class_declarations()) all.push_back(d);
        for (const ClassDeclaration& d : mesh_class_declarations()) all.push_back(d);
        for (const ClassDeclaration& d : primitive_class_declarations()) all.push_back(d);
        for (const ClassDeclaration& d : shape_class_declarations()) all.push_back(d);
        for (const ClassDeclaration& d : audio3d_class_declarations()) all.push_back(d);
        for (const ClassDeclaration& d : midi_class_declarations()) all.push_back(d);
        for (const ClassDeclaration& d : video_class_declarations()) all.push_back(d);
        for (const ClassDeclaration& d : browser_class_declarations()) all.push_back(d);
        for (const ClassDeclaration& d : native_window_class_declarations()) all.push_back(d);
        for (const ClassDeclaration& d : audio_class_declarations()) all.push_back(d);
        return all;
    }();
    return declarations;
}

const ClassDeclaration* find_class_declaration(const std::string& name) {
    for (const ClassDeclaration& d : class_declarations())
        if (name == d.name) return &d;
    return nullptr;
}

TypeRecord* declare_class(Types& registry, const ClassDeclaration& declaration) {
    {
        std::lock_guard<std::mutex> hold(g_kept_lock);
        Kept& kept = kept_records()[&declaration];
        if (kept.record && kept.registry_serial == registry.serial()) return kept.record;
    }
    TypeRecord* record = registry.type_record(declaration.id);
    if (!record) return nullptr;
    int32_t self = registry.pointer_type_of_record(record);
    for (const BuiltinEntry& e : declaration.entries()) {
        switch (e.kind) {
        case BuiltinEntry::PROPERTY:
            registry.declare_property(record, e.name, resolve_type_notation(registry, e.type), e.native, nullptr);
            break;
        case BuiltinEntry::ALIAS:
            registry.declare_member_with_types(record, e.name, resolve_type_notation(registry, e.type), index_path(e.args));
            break;
        case BuiltinEntry::CONSTANT:
            registry.declare_constant(record, e.name, resolve_type_notation(registry, e.type), e.value);
            break;
        case BuiltinEntry::METHOD: {
            int32_t result = resolve_type_notation(registry, e.type);
            std::vector<int32_t> args{self};
            for (int32_t a : resolve_argument_notations(registry, e.args ? e.args : "")) args.push_back(a);
            registry.register_native_list(e.native, e.name, result, args);
            break;
        }
        // A constructor or destructor whose native does not exist yet is left out: generated code
        // calls a class's constructor and destructor wherever it makes or drops an object.
        case BuiltinEntry::CONSTRUCTOR:
            if (e.native) registry.set_constructor(record, e.native);
            break;
        case BuiltinEntry::DESTRUCTOR:
            if (e.native) registry.set_destructor(record, e.native);
            break;
        case BuiltinEntry::FOCUS_GAINED: registry.declare_class_native(record, e.native, "sF", TYPE_VOID, {self, 0}); break;
        case BuiltinEntry::FOCUS_LOST: registry.declare_class_native(record, e.native, "cF", TYPE_VOID, {self, 0}); break;
        }
    }
    std::lock_guard<std::mutex> hold(g_kept_lock);
    kept_records()[&declaration] = {record, registry.serial()};
    return record;
}
