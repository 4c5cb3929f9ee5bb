// Line tables of generated code: an address belongs to the row at or before it within its run, an
// address where one run ends and the next begins to the next run, and addresses outside every run
// to no script line.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "compiler/registry/code_lines.h"

namespace {

// Two runs of one section placed at 0x1000 that touch at 0x1040, and a run of another section
// placed apart at 0x9000.
CodeLineTable two_pieces() {
    CodeLineRun first{0, {{0x00, 10, "a.u"}, {0x10, 11, "a.u"}, {0x30, 4, "b.inc"}, {0x40, 0, nullptr}}};
    CodeLineRun second{0, {{0x40, 20, "a.u"}, {0x50, 0, nullptr}}};
    CodeLineRun apart{1, {{0x00, 7, "c.u"}, {0x08, 0, nullptr}}};
    CodeLineTable table;
    // Runs come in any order; finish sorts them.
    table.add_run(second, 0x1000);
    table.add_run(apart, 0x9000);
    table.add_run(first, 0x1000);
    table.finish();
    return table;
}

TEST(CodeLineTable, FindsTheLineOfEachAddress) {
    CodeLineTable table = two_pieces();
    struct Case {
        uintptr_t address;
        const char* file;  // null: no position
        int line;
    };
    const Case cases[] = {
        {0x0fff, nullptr, 0},  // before the first run
        {0x1000, "a.u", 10},   {0x100f, "a.u", 10}, {0x1010, "a.u", 11}, {0x1035, "b.inc", 4},
        {0x1040, "a.u", 20},   // the first run's end is the second's start
        {0x104f, "a.u", 20},
        {0x1050, nullptr, 0},  // after the second run, before the one apart
        {0x9004, "c.u", 7},
        {0x9008, nullptr, 0},
    };
    for (const Case& c : cases) {
        CodePosition found = table.find(c.address);
        if (!c.file) {
            EXPECT_EQ(found.file, nullptr) << std::hex << c.address;
            continue;
        }
        ASSERT_NE(found.file, nullptr) << std::hex << c.address;
        EXPECT_EQ(std::string(found.file), c.file) << std::hex << c.address;
        EXPECT_EQ(found.line, c.line) << std::hex << c.address;
    }
    EXPECT_EQ(table.begin(), 0x1000u);
    EXPECT_EQ(table.end(), 0x9008u);
}

// Code linked where earlier code was takes the place of that code's table; the finder answers from
// the newer one. Addresses are far from any real code, so no other table answers for them.
TEST(CodeLineTable, ANewerTableReplacesTheOneItOverlaps) {
    constexpr uintptr_t kBase = 0x7e5700000000;
    auto older = std::make_shared<CodeLineTable>();
    older->add_run(CodeLineRun{0, {{0x00, 3, "old.u"}, {0x100, 0, nullptr}}}, kBase);
    older->finish();
    add_code_lines(older);
    EXPECT_EQ(find_generated_code_position(kBase + 0x80).line, 3);
    auto newer = std::make_shared<CodeLineTable>();
    newer->add_run(CodeLineRun{0, {{0x40, 9, "new.u"}, {0x60, 0, nullptr}}}, kBase);
    newer->finish();
    add_code_lines(newer);
    EXPECT_EQ(find_generated_code_position(kBase + 0x50).line, 9);
    EXPECT_EQ(find_generated_code_position(kBase + 0x80).file, nullptr);  // the older table is gone
}

}  // namespace
