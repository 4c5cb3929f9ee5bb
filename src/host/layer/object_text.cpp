/*
 * Builds the text that names an object in dumps: the type comes from its layer's registry, the
 * name from the symbol table, each with a fallback.
 */
#include "host/layer/object_text.h"

#include "compiler/registry/types.h"
#include "support/core/symbol_names.h"

std::string object_name_text(const object* obj) {
    if (!obj || obj->NAMEREF < 0) return "(null)";
    return symbol_name(obj->NAMEREF);
}

void object_print_type_and_name(std::ostream& out, const object* obj) {
    // A null object skips the registry lookup, so it prints as "unknown (null)".
    const Types* registry = obj ? types_of(obj->LAYER) : nullptr;
    const TypeRecord* r = registry ? registry->type_record(obj->type) : nullptr;
    if (r) out << r->name << " ";
    else out << "unknown ";
    out << object_name_text(obj);
}
