// Entry tables of database, database_sqlite and xml_node.
#include "builtins/database_class_declarations.h"

#include "builtins/entry_builders.h"
#include "objects/core/object_exports.h"
#include "objects/data/database_object.h"
#include "objects/data/xml_node_object.h"

#define N(function) native_address(function)

namespace {

// Hidden: scripts use database_sqlite. The time-out (timeout_ms when set, else timeout seconds)
// bounds each call's wait for a busy database.
const std::vector<BuiltinEntry>& database_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("timeout", "uint32"),
        entry_property("timeout_ms", "uint32"),
        entry_constructor(N(C1__v__PZ8DATABASE)),
        entry_destructor(N(D1__v__PZ8DATABASE)),
    };
    return entries;
}

// filename names the file; the hidden SQLITE_DB holds the open connection; the error members tell
// how the last exec, select or tables call ended. exec and select with an array bind its values to
// the text's placeholders.
const std::vector<BuiltinEntry>& database_sqlite_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("filename", "string"),
        entry_property("SQLITE_DB", "void*"),
        entry_property("error_code", "int32"),
        entry_property("error_message", "string"),
        entry_property("error_locked", "bool"),
        entry_method("open", "void", "", N(open__v__PZ15database_sqlite)),
        entry_method("close", "void", "", N(close__v__PZ15database_sqlite)),
        entry_method("file_replaced", "bool", "", N(file_replaced__b__PZ15database_sqlite)),
        entry_method("exec", "void", "string", N(exec__v__PZ15database_sqlitePZ6string)),
        entry_method("select", "var[][]", "string", N(select__PA_PA_PZ3var__PZ15database_sqlitePZ6string)),
        entry_method("tables", "string[]", "", N(tables__PA_PZ6string__PZ15database_sqlite)),
        entry_method("exec", "void", "string var[]", N(exec__v__PZ15database_sqlitePZ6stringPA_PZ3var)),
        entry_method("select", "var[][]", "string var[]",
                     N(select__PA_PA_PZ3var__PZ15database_sqlitePZ6stringPA_PZ3var)),
        entry_constructor(N(C1__v__PZ15database_sqlite)),
        entry_destructor(N(D1__v__PZ15database_sqlite)),
    };
    return entries;
}

// load and load_string read a document into the node as a tree of child nodes.
const std::vector<BuiltinEntry>& xml_node_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("attributes", "string[]"),
        entry_property("has_attributes", "bool"),
        entry_property("xml", "string"),
        entry_property("text", "string"),
        entry_property("node_type", "string"),
        entry_method("load", "bool", "string", N(load__b__PZ8xml_nodePZ6string)),
        entry_method("load_string", "bool", "string", N(load_string__b__PZ8xml_nodePZ6string)),
        entry_method("get_elements_by_tagname", "&xml_node[]", "string",
                     N(get_elements_by_tagname__PA_PZ8xml_node__PZ8xml_nodePZ6string)),
        entry_method("get_attribute", "string", "string", N(get_attribute__PZ6string__PZ8xml_nodePZ6string)),
        entry_method("has_attribute", "bool", "string", N(has_attribute__b__PZ8xml_nodePZ6string)),
        entry_constructor(N(C1__v__PZ8xml_node)),
        entry_destructor(N(D1__v__PZ8xml_node)),
    };
    return entries;
}

}  // namespace

std::vector<ClassDeclaration> database_class_declarations() {
    return {
        {"database", TYPE_DATABASE, database_entries},
        {"database_sqlite", TYPE_DATABASE_SQLITE, database_sqlite_entries},
        {"xml_node", TYPE_XML_NODE, xml_node_entries},
    };
}
