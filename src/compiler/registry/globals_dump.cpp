// The dump of the program's global variables at shutdown.
#include <llvm/IR/GlobalVariable.h>

#include <cinttypes>
#include <vector>

#include "compiler/registry/code_engine.h"
#include "compiler/registry/types.h"
#include "support/core/symbol_names.h"
#include "support/values/map_support.h"
#include "support/core/error_log.h"
#include "support/core/text_format.h"
#include "support/values/var_utils.h"

namespace {

void line(const std::string& text) { log_printf(LOG_DEBUG1, "%s", text.c_str()); }

const char* plural(int64_t n) { return n == 1 ? "" : "s"; }

std::string slot_text(int32_t type, const int64_t* slot) {
    const void* at = slot;
    switch (type) {
    case TYPE_UINT8: return format_text("%u", static_cast<unsigned>(*static_cast<const uint8_t*>(at)));
    case TYPE_UINT16: return format_text("%u", static_cast<unsigned>(*static_cast<const uint16_t*>(at)));
    case TYPE_UINT32: return format_text("%u", *static_cast<const uint32_t*>(at));
    case TYPE_UINT64: return format_text("%" PRIu64, *static_cast<const uint64_t*>(at));
    case TYPE_INT8: return format_text("%d", *static_cast<const int8_t*>(at));
    case TYPE_INT16: return format_text("%d", *static_cast<const int16_t*>(at));
    case TYPE_INT32: return format_text("%d", *static_cast<const int32_t*>(at));
    case TYPE_BOOL: return format_text("%d", *static_cast<const uint8_t*>(at) ? 1 : 0);
    case TYPE_INT64: return format_text("%" PRId64, *static_cast<const int64_t*>(at));
    case TYPE_REAL32: return format_text("%.7g", static_cast<double>(*static_cast<const float*>(at)));
    case TYPE_REAL64: return format_text("%.15g", *static_cast<const double*>(at));
    default: return std::string();
    }
}

}  // namespace

void Types::dump_globals() {
    if (scopes_.empty()) return;
    const SymbolTable& globals = scopes_.front();
    for (size_t i = 0; i < globals.names.size(); ++i) {
        ValueRecord* v = globals.values[i];
        auto* g = v ? llvm::dyn_cast_or_null<llvm::GlobalVariable>(v->value) : nullptr;
        if (!g || v->type == TYPE_UNKNOWN) continue;
        std::string name = symbol_name(globals.names[i]);
        int32_t type = element_type(v->type, 0);
        TypeRecord* t = type_record(type);
        if (!t) continue;
        const void* storage = engine_ ? engine_->address_of(g->getName().str()) : nullptr;
        std::vector<unsigned char> zeros;
        if (!storage) {  // never placed by the engine: its initial value, which is always zero
            zeros.assign(static_cast<size_t>(std::max<int64_t>(size_of(type), 8)), 0);
            storage = zeros.data();
        }
        std::string header = name;
        TypeRecord* e = t;
        while (e && (e->kind == KIND_ARRAY || e->kind == KIND_MAP)) {
            header += e->kind == KIND_ARRAY && e->count ? "[" + std::to_string(e->count) + "]" : "[]";
            e = e->elements[0];
        }
        if (t->kind == KIND_MAP)
            dump_map_variable(e, name, header, *static_cast<void* const*>(storage));
        else if (t->kind == KIND_ARRAY)
            dump_array_variable(e, name, header, storage, type);
        else
            line(t->name + " " + name + " = " + format_typed_value(type, storage, 0));
    }
}

void Types::dump_map_variable(TypeRecord* element, const std::string& path, const std::string& header,
                              const void* map) {
    std::string type_name = element ? element->name : std::string("?");
    if (!map) {
        line(type_name + " " + header + " is empty.");
        return;
    }
    int32_t n = length__i__PZ3map(static_cast<const MAP*>(map));
    if (n > 0) {
        line(format_text("%s %s contains %d element%s.", type_name.c_str(), header.c_str(), n, plural(n)));
        dump_map_contents(path, map);
    } else {
        line(type_name + " " + header + " is empty");
    }
}

void Types::dump_array_variable(TypeRecord* element, const std::string& path, const std::string& header,
                                const void* storage, int32_t array_type) {
    std::string type_name = element ? element->name : std::string("?");
    if (!storage) {
        line(type_name + " " + header + " = (null).");
        return;
    }
    int64_t n = 1;
    for (TypeRecord* a = type_record(array_type); a && a->kind == KIND_ARRAY; a = a->elements[0]) n *= a->count;
    line(format_text("%s %s contains %d element%s.", type_name.c_str(), header.c_str(), static_cast<int>(n), plural(n)));
    dump_array_contents(path, storage, array_type);
}

void Types::dump_array_contents(const std::string& path, const void* storage, int32_t array_type) {
    TypeRecord* a = type_record(array_type);
    if (!a || a->kind != KIND_ARRAY) return;
    TypeRecord* e = a->elements[0];
    int64_t width = size_of(e->id);
    const auto* bytes = static_cast<const unsigned char*>(storage);
    for (int32_t i = 0; i < a->count; ++i) {
        std::string label = path + "[" + std::to_string(i) + "]";
        if (e->kind == KIND_ARRAY)
            dump_array_contents(label, bytes + i * width, e->id);
        else if (e->kind == KIND_MAP)
            dump_map_contents(label, static_cast<void* const*>(storage)[i]);
        else
            line(format_text("   %s[%d] = %s", path.c_str(), i, format_typed_value(e->id, storage, i).c_str()));
    }
}

void Types::dump_map_contents(const std::string& path, const void* map_pointer) {
    const MAP* map = static_cast<const MAP*>(map_pointer);
    if (length__i__PZ3map(map) == 0) {
        line("   " + path + " is empty.");
        return;
    }
    TypeRecord* element = type_record(map->element_type);
    auto element_line = [&](const std::string& label, const int64_t* slot) {
        if (!element) return;
        int32_t type = element->id;
        const void* held = reinterpret_cast<const void*>(static_cast<uintptr_t>(*slot));
        if (type == TYPE_VAR) {
            line("   " + label + " = " + format_typed_value(TYPE_VAR, slot, 0));
        } else if (type == TYPE_STRING) {
            line("   " + label + " = '" + string_to_utf8(static_cast<const string*>(held)) + "'");
        } else if (element->kind == KIND_POINTER && element->elements[0]->kind == KIND_ARRAY) {
            if (held) dump_array_contents(label, held, element->elements[0]->id);
        } else if (element->kind == KIND_MAP) {
            dump_map_contents(label, held);
        } else {
            std::string text = slot_text(type, slot);
            if (!text.empty()) line("   " + label + " = " + text);
        }
    };
    if (map->int_map)
        for (auto& [key, slot] : *map->int_map) element_line(path + "[" + std::to_string(key) + "]", &slot);
    if (map->str_map)
        for (auto& [key, slot] : *map->str_map) element_line(path + "['" + string_to_utf8(key) + "']", &slot);
}
