// Every natives table that gives script names reaches scripts: each export is declared under its
// script name, with the signature its export name spells, and bound to the library's function.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builtins/builtin_library.h"
#include "compiler/registry/types.h"

namespace {

// Looks up hand-written pairs of script name and export name in a registry filled with the
// builtins. An overloaded script name has one row per overload, so a row passes when one of the
// functions sharing its script name matches its export name too. The fixture fills the registry,
// reaches_scripts judges a single row, and the test at the end runs it over the three tables.
struct NativeRow {
    const char* script_name;
    const char* export_name;
};

// The collector and memory functions.
const std::vector<NativeRow> kCollectorRows = {
    {"gc_collect", "gc_collect__v__v"}, {"gc_collect_a_little", "gc_collect_a_little__v__v"},
    {"gc_enable", "gc_enable__v__v"}, {"gc_disable", "gc_disable__v__v"}, {"gc_bytes", "gc_bytes__x__v"},
    {"private_bytes", "private_bytes__x__v"}, {"pagefile_usage_bytes", "pagefile_usage_bytes__x__v"},
};

// The name "to" stands here five times, and just the types in the export name tell those
// conversions apart.
const std::vector<NativeRow> kDatetimeRows = {
    {"format", "format__PZ6string__Z8datetimei"}, {"to", "to__PZ6string__Z8datetime"},
    {"typeof", "typeof__PZ6string__Z8datetime"}, {"to", "to__Z8datetime__PZ6string"},
    {"to", "to__PZ3var__Z8datetime"}, {"now", "now__Z8datetime__v"}, {"now_gmt", "now_gmt__Z8datetime__v"},
    {"today", "today__Z8datetime__v"}, {"today_gmt", "today_gmt__Z8datetime__v"},
    {"date", "date__Z8datetime__iii"}, {"time", "time__Z8datetime__iii"}, {"year", "year__i__Z8datetime"},
    {"month", "month__i__Z8datetime"}, {"day", "day__i__Z8datetime"}, {"hour", "hour__i__Z8datetime"},
    {"minute", "minute__i__Z8datetime"}, {"second", "second__i__Z8datetime"},
    {"weekday", "weekday__i__Z8datetime"}, {"yearday", "yearday__i__Z8datetime"},
    {"time_t", "time_t__x__Z8datetime"}, {"time_t_gmt", "time_t_gmt__x__Z8datetime"},
    {"to", "to__Z9time_unix__Z8datetime"}, {"to", "to__Z8datetime__Z9time_unix"},
};

// The conversions between datetime and time_unix are in the table above and are not repeated here.
const std::vector<NativeRow> kTimeUnixRows = {
    {"format", "format__PZ6string__Z9time_unixi"}, {"to", "to__PZ6string__Z9time_unix"},
    {"typeof", "typeof__PZ6string__Z9time_unix"}, {"to", "to__Z9time_unix__PZ6string"},
    {"to", "to__PZ3var__Z9time_unix"}, {"to", "to__Z9time_unix__x"}, {"year", "year__i__Z9time_unix"},
    {"month", "month__i__Z9time_unix"}, {"day", "day__i__Z9time_unix"}, {"hour", "hour__i__Z9time_unix"},
    {"minute", "minute__i__Z9time_unix"}, {"second", "second__i__Z9time_unix"},
    {"weekday", "weekday__i__Z9time_unix"}, {"yearday", "yearday__i__Z9time_unix"},
};

class NativeTables : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so the registry has to be filled again
    // before each body runs.
    void SetUp() override { types.register_builtins(); }

    // Whether a global function of the script name has the export's name and a native behind it.
    bool reaches_scripts(const NativeRow& row) {
        // One script name can give several ids, so the search goes on past overloads that do not
        // fit.
        for (int32_t id : types.functions_named(row.script_name)) {
            const TypeRecord* f = types.type_record(id);
            // A function with an owner is a method and does not count as global. The registry's
            // mangled name goes through builtin_export_name before it is compared with the row's
            // spelling.
            if (f && !f->owner && f->native_address && builtin_export_name(f->mangled) == row.export_name) return true;
        }
        // An unknown script name also ends here, as its list of ids is empty.
        return false;
    }

    Types types;
};

TEST_F(NativeTables, EveryRowIsDeclaredUnderItsScriptName) {
    // The list holds pointers, so the tables are not copied. A failed row does not stop the loop,
    // and both names are printed because "to" alone would be ambiguous.
    for (const auto* table : {&kCollectorRows, &kDatetimeRows, &kTimeUnixRows})
        for (const NativeRow& row : *table) EXPECT_TRUE(reaches_scripts(row)) << row.script_name << " " << row.export_name;
}

}  // namespace
