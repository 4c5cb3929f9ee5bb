#include "objects/system/program_object.h"

#include "support/core/library_globals.h"

#include "support/values/map_support.h"
#include "support/core/object.h"
#include "support/values/string_utils.h"
#include "support/core/type_queries.h"

namespace {

struct ProgramRecord {
    object base;
    string* exe;
    string* working_directory;
    MAP* args;
    MAP* manifest;
};

}  // namespace

int32_t program_object_size() { return static_cast<int32_t>(sizeof(ProgramRecord)); }

void program_object_init(object* program, Layer* layer) {
    if (!program) return;
    auto* record = reinterpret_cast<ProgramRecord*>(program);
    record->base = {-1, layer, TYPE_PROGRAM};
    record->exe = nullptr;
    record->working_directory = nullptr;
    record->args = nullptr;
    record->manifest = nullptr;
}

void program_object_fill(object* program, const std::u16string& exe, const std::u16string& folder,
                         const std::vector<std::u16string>& arguments) {
    if (!program) return;
    auto* record = reinterpret_cast<ProgramRecord*>(program);
    string_release(record->exe);
    record->exe = string_from_wstring(exe);
    string_release(record->working_directory);
    record->working_directory = string_from_wstring(folder);
    for (size_t i = 0; i < arguments.size(); ++i) {
        auto* slot = static_cast<string**>(
                i32_ix_create__Pv__PPZ3mapii(&record->args, TYPE_STRING, static_cast<int32_t>(i)));
        string_release(*slot);
        *slot = string_from_wstring(arguments[i]);
    }
}

std::u16string program_object_exe(const object* program) {
    return program ? string_to_wstring(reinterpret_cast<const ProgramRecord*>(program)->exe) : std::u16string();
}

std::u16string program_object_folder(const object* program) {
    return program ? string_to_wstring(reinterpret_cast<const ProgramRecord*>(program)->working_directory)
                   : std::u16string();
}

std::vector<std::u16string> program_object_args(const object* program) {
    std::vector<std::u16string> out;
    if (!program) return out;
    MAP* args = reinterpret_cast<const ProgramRecord*>(program)->args;
    for (int32_t i = 0, n = length__i__PZ3map(args); i < n; ++i) {
        auto* slot = static_cast<string**>(i32_ix__Pv__PPZ3mapii(&args, TYPE_STRING, i));
        out.push_back(string_to_wstring(*slot));
    }
    return out;
}

extern "C" void C1__v__PZ7PROGRAM(object* self) {
    if (self) program_object_init(self, current_layer());
}
