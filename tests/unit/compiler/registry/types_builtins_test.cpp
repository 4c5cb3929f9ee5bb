// The declarative built-in library: the class table, the export names bound to natives, the
// per-class declaration machinery and the printed declarations.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <set>

#include "builtins/builtin_library.h"
#include "builtins/class_declarations.h"
#include "builtins/class_table.h"
#include "compiler/registry/types.h"

namespace {

// Fills fresh registries with the built-in declarations and compares the outcome with the static
// class table, with the symbols the shared library exports and with the printed declaration text.
// The first three tests each register the built-ins in a registry of their own and walk its
// records. The probe table in the middle then sends one small class declaration through
// declare_class, twice in one registry and once in a second, to show that the records belong to a
// registry and not to the process. The last test reads only the printed text, whose class order
// and blank lines it compares exactly.
TEST(BuiltinLibrary, ClassTableRowsAreDeclaredWithTheirBases) {
    size_t count = 0;
    const BuiltinClassRow* rows = builtin_class_rows(&count);
    EXPECT_EQ(count, 111u);
    Types types;
    types.register_builtins();
    std::set<int32_t> ids;
    for (size_t i = 0; i < count; ++i) {
        // insert reports false for an id already in the set, so two rows with the same id fail
        // here.
        EXPECT_TRUE(ids.insert(rows[i].id).second) << rows[i].name;
        const TypeRecord* r = types.type_record(rows[i].id);
        ASSERT_NE(r, nullptr) << rows[i].name;
        EXPECT_EQ(r->kind, KIND_CLASS);
        // A row without a base carries 0, so a record whose base pointer is null is compared as 0.
        EXPECT_EQ(r->base ? r->base->id : 0, rows[i].base) << rows[i].name;
        // The set holds only the rows read so far, so a base placed further down the table fails.
        if (rows[i].base) { EXPECT_TRUE(ids.count(rows[i].base)) << rows[i].name << ": base declared earlier"; }
    }
    EXPECT_EQ(types.type_record(TYPE_WINDOW)->name, "WINDOW");
    EXPECT_EQ(types.type_record(TYPE_DATABASE_SQLITE)->name, "database_sqlite");
}

TEST(BuiltinLibrary, EveryBoundExportIsTheLibrarysSymbolOfThatName) {
    Types types;
    types.register_builtins();
    std::vector<std::string> names = builtin_export_names(types);
    EXPECT_GT(names.size(), 100u);
    // RTLD_NOLOAD gives a handle only if the library is already loaded, so the lookups below see
    // the copy this process runs and never a fresh one. The handle still counts as a reference,
    // which dlclose gives back.
    void* lib = dlopen(QUOREL_LIBRARY_PATH, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(lib, nullptr) << dlerror();
    for (auto& [id, r] : types.records()) {
        // Only built-in functions with a native take part; ids from first_own_id on belong to
        // later declarations.
        if (r->kind != KIND_FUNCTION || !r->native_address || id >= types.first_own_id()) continue;
        std::string name = builtin_export_name(r->mangled);
        if (name.empty()) continue;  // a second name bound to another name's native
        EXPECT_EQ(dlsym(lib, name.c_str()), r->native_address) << r->mangled;
    }
    dlclose(lib);
    std::set<std::string> unique(names.begin(), names.end());
    EXPECT_TRUE(unique.count("ge__b__PZ6stringPZ6string"));
    EXPECT_TRUE(unique.count("eval__i__PZ6string") == 0) << "not bound until the native exists";
    // The name reads as function, result code and argument codes: d returned, one d taken, and z
    // for the variadic tail.
    EXPECT_TRUE(unique.count("max__d__dz"));
    EXPECT_TRUE(unique.count("AddFunctor__v__iPKcbiiPiPv"));
    EXPECT_TRUE(unique.count("to__PZ3var__PZ6object"));
}

TEST(BuiltinLibrary, GlobalFunctionsKeepTheirExportNamesWhenUnbound) {
    Types types;
    types.register_builtins();
    // Takes in functions whether or not a native is bound to them, unlike the test above, which
    // skips those without an address.
    std::set<std::string> all;
    for (auto& [id, r] : types.records())
        if (r->kind == KIND_FUNCTION) all.insert(r->mangled);
    for (const char* name : {"print__v__PZ6stringz", "ix__Pt__PZ6stringi", "raise__PZ3var__PKcPZ3varz",
                             "aS__v__PPZ6stringPZ6string", "json__PA_PZ3var__PZ6string",
                             "csv__PA_PA_PZ6string__PZ6stringb", "set_drag_image__i__PZ12image_source",
                             "le__b__PZ6stringPZ6string", "gc_collect__v__v"})
        EXPECT_TRUE(all.count(name)) << name;
}

// A class declaration of the shape the family declarations use.
void probe_setter(void*) {}
// Only the addresses of the two probes matter; no test calls them, so their bodies stay empty.
void probe_method(void*, int32_t) {}
const std::vector<BuiltinEntry>& probe_entries() {
    static const std::vector<BuiltinEntry> entries = {
        {BuiltinEntry::CONSTANT, "limit", "int32", nullptr, nullptr, ConstantInput::integer(4)},
        {BuiltinEntry::PROPERTY, "interval", "uint32", nullptr, native_address(probe_setter), {}},
        {BuiltinEntry::PROPERTY, "NATIVE", "void*", nullptr, nullptr, {}},
        {BuiltinEntry::ALIAS, "first", "uint32", "0", nullptr, {}},
        {BuiltinEntry::METHOD, "start", "void", "int32", native_address(probe_method), {}},
        {BuiltinEntry::METHOD, "names", "var[][]", "", nullptr, {}},
        {BuiltinEntry::CONSTRUCTOR, "C1", "void", nullptr, native_address(probe_setter), {}},
        {BuiltinEntry::DESTRUCTOR, "D1", "void", nullptr, native_address(probe_setter), {}},
    };
    return entries;
}
// Holds the function probe_entries itself, not its result, so the table is built at the first call
// and the static inside keeps it alive afterwards.
const ClassDeclaration kProbe{"timer_periodic", TYPE_TIMER_PERIODIC, probe_entries};

TEST(BuiltinLibrary, ClassDeclarationRunsOncePerRegistry) {
    Types first;
    first.register_builtins();
    TypeRecord* r = declare_class(first, kProbe);
    ASSERT_NE(r, nullptr);
    // interval and NATIVE become members, first goes to the aliases and limit to the constants,
    // which gives 2, 1 and 1.
    EXPECT_EQ(r->members.size(), 2u);
    EXPECT_EQ(r->aliases.size(), 1u);
    EXPECT_EQ(r->constants.size(), 1u);
    ASSERT_NE(r->members[0]->setter, nullptr);
    // A setter is named on_set_ plus the property and takes a pointer to the class; 14 is the
    // length of timer_periodic.
    EXPECT_EQ(first.type_record(r->members[0]->setter->type)->mangled, "on_set_interval__v__PZ14timer_periodic");
    ASSERT_NE(r->constructor, nullptr);
    EXPECT_EQ(first.type_record(r->destructor->type)->mangled, "D1__v__PZ14timer_periodic");
    // New records take their ids from this counter, so an unchanged value after the second call
    // shows that nothing was added.
    int32_t next = first.next_id();
    EXPECT_EQ(declare_class(first, kProbe), r);
    EXPECT_EQ(first.next_id(), next) << "nothing declared twice";
    // An exact int32 call and an int8 call that needs a conversion must both reach the one start
    // method.
    EXPECT_EQ(first.resolve_function("start", false, TYPE_VOID, {first.pointer_type_of(TYPE_TIMER_PERIODIC), TYPE_INT32}, false)->type,
              first.resolve_function("start", false, TYPE_ANY_RETURN, {first.pointer_type_of(TYPE_TIMER_PERIODIC), TYPE_INT8}, false)->type);

    Types second;
    second.register_builtins();
    TypeRecord* again = declare_class(second, kProbe);
    // The first registry is still alive here, so a different address means a different record and
    // not reused memory.
    EXPECT_NE(again, r);
    EXPECT_EQ(again->members.size(), 2u) << "a second registry gets its own declarations";
}

TEST(BuiltinLibrary, PrintedDeclarationsLeaveOutHiddenClasses) {
    std::string text = builtin_declarations_text();
    // rfind with position 0 can match only at the start, so this tests the beginning of the text.
    EXPECT_EQ(text.rfind("define bone\n    property string name\n    end\n", 0), 0u) << text.substr(0, 200);
    EXPECT_NE(text.find("define database database_sqlite\n    property string filename\n"), std::string::npos);
    EXPECT_NE(text.find("define object animation\n"), std::string::npos);
    // The newline matters: the class itself would print its name at the end of the line, while the
    // derived class above prints its base first and then its own name.
    EXPECT_EQ(text.find("define database\n"), std::string::npos);
    EXPECT_EQ(text.find("define io\n"), std::string::npos);
    EXPECT_EQ(text.find("IO"), std::string::npos);
    // The inner end closes the method and the outer one the class, and a blank line parts it from
    // the next class.
    EXPECT_NE(text.find("    method inverse()\n    end\nend\n\ndefine quat_track\n"), std::string::npos);
}

}  // namespace
