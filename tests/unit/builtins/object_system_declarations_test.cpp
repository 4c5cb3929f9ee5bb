// The declarations of the object and system classes: the records compiled code lays out match the
// host's own records, constants and aliases land where they should, and second names stay unexported.
#include <gtest/gtest.h>

#include <set>

#include "helpers/declared_types_fixture.h"
#include "host/layer/timer_record.h"
#include "host/startup/startup_exports.h"
#include "objects/system/program_object.h"
#include "objects/system/qrlfile_object.h"
#include "objects/system/service_manager_object.h"
#include "objects/system/tuning_object.h"
#include "objects/system/window_object.h"

namespace {

using ObjectSystemDeclarations = DeclaredTypes;

// Checks the registry's view of the object and system classes against host structs, size functions
// and constants, then follows second names through their index paths, and last compares the
// declared export names with the bound ones. Two ways of counting meet here: field_offset counts
// the base as field 0, while the members list starts at the class's own first member. A member's
// field number is therefore one higher than its place in members.
TEST_F(ObjectSystemDeclarations, DeclaredRecordsMatchTheHostRecords) {
    struct Row {
        int32_t id;
        int64_t size;
    };
    // Both timer classes are held to the size of the one host record TIMER, so a field added to it
    // has to appear in both declarations.
    const Row rows[] = {
        {TYPE_OBJECT, int64_t(sizeof(object))},
        {TYPE_IO, sizeOfIO()},
        {TYPE_SYSTEM, sizeOfSYSTEM()},
        {TYPE_PROGRAM, program_object_size()},
        {TYPE_WINDOW, int64_t(kWindowDeclaredSize)},
        {TYPE_GEOMETRY, int64_t(sizeof(GEOMETRY))},
        {TYPE_TUNING, int64_t(sizeof(TUNING))},
        {TYPE_TIMER, int64_t(sizeof(TIMER))},
        {TYPE_TIMER_PERIODIC, int64_t(sizeof(TIMER))},
        {TYPE_SERVICE_MANAGER, int64_t(sizeof(object))},  // the native keeps its own fields behind it
        {TYPE_QRLFILE, int64_t(sizeof(qrlfile))},
        {TYPE_FILE_WATCHER, int64_t(sizeof(object))},  // its watcher is kept by the natives
    };
    for (const Row& row : rows) EXPECT_EQ(types.size_of(row.id), row.size) << types.type_record(row.id)->name;
    // Field 3 is own member 2, the same interval whose setter is checked through members[2] in the
    // next test.
    EXPECT_EQ(types.field_offset(TYPE_TIMER, 3), int64_t(offsetof(TIMER, interval)));
    EXPECT_EQ(types.field_offset(TYPE_WINDOW, 17), int64_t(offsetof(WINDOW, stay_on_top)));
    EXPECT_EQ(types.field_offset(TYPE_TUNING, 10), int64_t(offsetof(TUNING, audio_number_of_dsp_buffers)));
    // Pins sid as the last own member, so appending a member after it fails here.
    EXPECT_EQ(types.type_record(TYPE_SYSTEM)->members.back()->name, "sid");
}

TEST_F(ObjectSystemDeclarations, AliasesConstantsAndSetters) {
    const MemberRecord* location = alias(TYPE_SYSTEM, "geographical_location");
    // Stops the test when the alias is missing, since the next line reads through the pointer.
    ASSERT_NE(location, nullptr);
    // The first step, 15, is an index into the members of the system class. The second step counts
    // the base as field 0, so 2 means members[1] of the locale record, as the two checks below
    // confirm. The parentheses keep the comma inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(location->index_path, (std::vector<int32_t>{15, 2})) << "the friendly_name of the embedded locale_info";
    EXPECT_EQ(types.type_record(TYPE_SYSTEM)->members[15]->name, "locale_info");
    EXPECT_EQ(types.type_record(TYPE_LOCALE_INFO)->members[1]->name, "friendly_name");
    ASSERT_NE(alias(TYPE_SYSTEM, "path_desktop"), nullptr);
    EXPECT_EQ(alias(TYPE_SYSTEM, "path_desktop")->index_path, std::vector<int32_t>{26});
    EXPECT_EQ(types.type_record(TYPE_SYSTEM)->members[26]->name, "path_my_desktop");
    EXPECT_EQ(alias(TYPE_WINDOW, "height")->index_path, (std::vector<int32_t>{1, 1}));

    // interval and trigger_time are neighbours, so an index that is off by one would make this
    // pair of checks fail.
    EXPECT_NE(types.type_record(TYPE_TIMER)->members[2]->setter, nullptr) << "interval has its setter";
    EXPECT_EQ(types.type_record(TYPE_TIMER)->members[3]->setter, nullptr) << "trigger_time is stored plainly";
}

TEST_F(ObjectSystemDeclarations, SecondNamesOfWindowMethodsHaveNoExport) {
    // Two sets are needed because a name can be declared for scripts without having a native bound
    // under it.
    std::set<std::string> declared = declared_names(), bound = bound_names();
    // Both halves matter: the first check shows that the name exists at all, without which its
    // absence from the bound set would prove nothing.
    for (const char* name : {"glass_margins__v__PZ6WINDOWiiii", "to_frontmost__v__PZ6WINDOW"}) {
        EXPECT_TRUE(declared.count(name)) << name;
        EXPECT_FALSE(bound.count(name)) << name;
    }
    // These names must be bound. set_frame_margins takes the same parameters as glass_margins
    // above, yet it does have a native of its own name.
    for (const char* name : {"set_frame_margins__v__PZ6WINDOWiiii", "child_first__PZ6object__PZ6object",
                             "file_exists__b__PZ2IOPZ6string", "is_writeable__b__PZ2IOPZ6string",
                             "start__v__PZ5TIMER", "C1__v__PZ14timer_periodic", "quit__v__PZ6SYSTEM",
                             "open__b__PZ7processPZ6string", "add_path__v__PZ12file_watcherPZ6string",
                             "on_set_filename__v__PZ7qrlfile", "do_keywords__v__PZ7qrlfilePZ6stringz",
                             "manifest__PA_PZ6string__PZ7qrlfile", "font_family_exists__b__PZ6SYSTEMPZ6string",
                             "set_touch_mode__v__PZ6SYSTEMi", "on_set_workarea_size__v__PZ6SYSTEM"})
        EXPECT_TRUE(bound.count(name)) << name;
}

}  // namespace
