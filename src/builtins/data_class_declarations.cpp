// Entry tables of file_watcher and qrlfile.
#include "builtins/data_class_declarations.h"

#include "builtins/entry_builders.h"
#include "objects/system/file_watcher_object.h"
#include "objects/system/qrlfile_object.h"

#define N(function) native_address(function)

namespace {

// The class has no members: each object's watcher is kept by the natives, so its record is the
// object header.
const std::vector<BuiltinEntry>& file_watcher_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_method("add_path", "void", "string", N(add_path__v__PZ12file_watcherPZ6string)),
        entry_method("remove_path", "void", "string", N(remove_path__v__PZ12file_watcherPZ6string)),
        entry_constructor(N(C1__v__PZ12file_watcher)),
        entry_destructor(N(D1__v__PZ12file_watcher)),
    };
    return entries;
}

// Setting filename opens (or creates) the package the object writes; `Qrl` holds it. The constants
// are the flags a resource is added with: a load mode combined with compressed (and encrypted,
// which is carried but never applied).
const std::vector<BuiltinEntry>& qrlfile_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_int_constant("load_now", kQrlfileLoadNow),
        entry_int_constant("load_on_demand", kQrlfileLoadOnDemand),
        entry_int_constant("load_always_on_demand", kQrlfileLoadAlwaysOnDemand),
        entry_int_constant("load_first", kQrlfileLoadFirst),
        entry_int_constant("compressed", kQrlfileCompressed),
        entry_int_constant("encrypted", kQrlfileEncrypted),
        entry_property("filename", "string", N(on_set_filename__v__PZ7qrlfile)),
        entry_property("key", "string"),
        entry_property("Qrl", "void*"),
        entry_method("add_file_source", "void", "string", N(add_file_source__v__PZ7qrlfilePZ6string)),
        entry_method("add_resource", "void", "int32 string", N(add_resource__v__PZ7qrlfileiPZ6string)),
        entry_method("add_resource_file", "void", "int32 string string",
                     N(add_resource_file__v__PZ7qrlfileiPZ6stringPZ6string)),
        entry_method("add_resource_string", "void", "int32 string string",
                     N(add_resource_string__v__PZ7qrlfileiPZ6stringPZ6string)),
        entry_method("add_resource_from", "void", "int32 &object", N(add_resource_from__v__PZ7qrlfileiPZ6object)),
        entry_method("do_thumbnail", "void", "string", N(do_thumbnail__v__PZ7qrlfilePZ6string)),
        entry_method("do_keyword", "void", "string", N(do_keyword__v__PZ7qrlfilePZ6string)),
        entry_method("do_keywords", "void", "string ...", N(do_keywords__v__PZ7qrlfilePZ6stringz)),
        entry_method("remove_resource", "void", "string", N(remove_resource__v__PZ7qrlfilePZ6string)),
        entry_method("write", "void", "", N(write__v__PZ7qrlfile)),
        entry_method("close", "void", "", N(close__v__PZ7qrlfile)),
        entry_method("manifest", "string[]", "", N(manifest__PA_PZ6string__PZ7qrlfile)),
        entry_constructor(N(C1__v__PZ7qrlfile)),
        entry_destructor(N(D1__v__PZ7qrlfile)),
    };
    return entries;
}

}  // namespace

std::vector<ClassDeclaration> data_class_declarations() {
    return {
        {"file_watcher", TYPE_FILE_WATCHER, file_watcher_entries},
        {"qrlfile", TYPE_QRLFILE, qrlfile_entries},
    };
}
