// The function groups of the value types datetime and time_unix (see value_native_groups.h).
// A native declared here under its script name and signature gets exactly the export name the
// library defines it under, so a compiled program links to the same function the JIT calls.
#include "builtins/value_native_groups.h"

#include "builtins/declaration_types.h"
#include "compiler/registry/types.h"
#include "support/time/datetime.h"

#define N(function) native_address(function)

void declare_datetime_functions(Types& registry) {
    static const std::vector<BuiltinFunction> functions = {
        {"format", "string", "datetime int32", N(format__PZ6string__Z8datetimei)},
        {"to", "string", "datetime", N(to__PZ6string__Z8datetime)},
        {"typeof", "string", "datetime", N(typeof__PZ6string__Z8datetime)},
        {"to", "datetime", "string", N(to__Z8datetime__PZ6string)},
        {"to", "var", "datetime", N(to__PZ3var__Z8datetime)},
        {"now", "datetime", "", N(now__Z8datetime__v)},
        {"now_gmt", "datetime", "", N(now_gmt__Z8datetime__v)},
        {"today", "datetime", "", N(today__Z8datetime__v)},
        {"today_gmt", "datetime", "", N(today_gmt__Z8datetime__v)},
        {"date", "datetime", "int32 int32 int32", N(date__Z8datetime__iii)},
        {"time", "datetime", "int32 int32 int32", N(time__Z8datetime__iii)},
        {"year", "int32", "datetime", N(year__i__Z8datetime)},
        {"month", "int32", "datetime", N(month__i__Z8datetime)},
        {"day", "int32", "datetime", N(day__i__Z8datetime)},
        {"hour", "int32", "datetime", N(hour__i__Z8datetime)},
        {"minute", "int32", "datetime", N(minute__i__Z8datetime)},
        {"second", "int32", "datetime", N(second__i__Z8datetime)},
        {"weekday", "int32", "datetime", N(weekday__i__Z8datetime)},
        {"yearday", "int32", "datetime", N(yearday__i__Z8datetime)},
        {"time_t", "int64", "datetime", N(time_t__x__Z8datetime)},
        {"time_t_gmt", "int64", "datetime", N(time_t_gmt__x__Z8datetime)},
        {"to", "time_unix", "datetime", N(to__Z9time_unix__Z8datetime)},
        {"to", "datetime", "time_unix", N(to__Z8datetime__Z9time_unix)},
    };
    declare_function_group(registry, functions);
}

void declare_time_unix_functions(Types& registry) {
    static const std::vector<BuiltinFunction> functions = {
        {"format", "string", "time_unix int32", N(format__PZ6string__Z9time_unixi)},
        {"to", "string", "time_unix", N(to__PZ6string__Z9time_unix)},
        {"typeof", "string", "time_unix", N(typeof__PZ6string__Z9time_unix)},
        {"to", "time_unix", "string", N(to__Z9time_unix__PZ6string)},
        {"to", "var", "time_unix", N(to__PZ3var__Z9time_unix)},
        {"to", "time_unix", "int64", N(to__Z9time_unix__x)},
        {"year", "int32", "time_unix", N(year__i__Z9time_unix)},
        {"month", "int32", "time_unix", N(month__i__Z9time_unix)},
        {"day", "int32", "time_unix", N(day__i__Z9time_unix)},
        {"hour", "int32", "time_unix", N(hour__i__Z9time_unix)},
        {"minute", "int32", "time_unix", N(minute__i__Z9time_unix)},
        {"second", "int32", "time_unix", N(second__i__Z9time_unix)},
        {"weekday", "int32", "time_unix", N(weekday__i__Z9time_unix)},
        {"yearday", "int32", "time_unix", N(yearday__i__Z9time_unix)},
    };
    declare_function_group(registry, functions);
}
