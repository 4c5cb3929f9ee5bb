// The runtime options: argument vectors against the values stored in a fresh context, the messages
// on standard error and the index of the first program argument.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/startup/quorel_context.h"
#include "host/startup/runtime_options.h"
#include "support/core/runtime_switches.h"

namespace {

// An argument vector with a program name in front, as main() receives it.
struct Argv {
    // The program name goes in before any pointer is taken, because inserting at the front moves
    // the strings and would leave earlier pointers dangling. The closing null matches what main()
    // receives and is not counted by argc(). A copy of this object would still point into the
    // texts of the one it was copied from.
    explicit Argv(const std::vector<std::string>& args) : texts(args) {
        texts.insert(texts.begin(), "prog");
        for (auto& text : texts) pointers.push_back(text.data());
        pointers.push_back(nullptr);
    }
    int argc() const { return int(texts.size()); }
    char* const* argv() { return pointers.data(); }

    std::vector<std::string> texts;
    std::vector<char*> pointers;
};

// The switch bytes by option name, in the switches' order.
struct SwitchByte {
    const char* name;
    uint8_t RuntimeSwitches::*byte;
};
// Holds only switches that have a byte. The two memory and library listing options are left out,
// as they come back in the result instead.
const SwitchByte kSwitchBytes[] = {
    {"show-ast", &RuntimeSwitches::show_ast}, {"only-ast", &RuntimeSwitches::only_ast},
    {"show-llvm", &RuntimeSwitches::show_llvm}, {"only-llvm", &RuntimeSwitches::only_llvm},
    {"show-globals", &RuntimeSwitches::show_globals}, {"show-scene-tree", &RuntimeSwitches::show_scene_tree},
    {"show-orphans", &RuntimeSwitches::show_orphans}, {"show-events", &RuntimeSwitches::show_events},
    {"show-all-events", &RuntimeSwitches::show_all_events}, {"show-types", &RuntimeSwitches::show_types},
    {"show-internal", &RuntimeSwitches::show_internal}, {"use-dot", &RuntimeSwitches::use_dot},
    {"show-sql", &RuntimeSwitches::show_sql}, {"show-http", &RuntimeSwitches::show_http},
    {"show-load-times", &RuntimeSwitches::show_load_times}, {"all-warnings", &RuntimeSwitches::all_warnings},
    {"show-timing", &RuntimeSwitches::show_timing}, {"stress-gc", &RuntimeSwitches::stress_gc},
    {"fullscreen", &RuntimeSwitches::fullscreen}, {"vsync", &RuntimeSwitches::vsync},
    {"fsaa", &RuntimeSwitches::fsaa}, {"debug-renderer", &RuntimeSwitches::debug_renderer},
    {"strict", &RuntimeSwitches::strict},
};

// One row of the table test. The defaults are what a context holds when no option was given, so a
// row names only what its arguments change.
struct OptionsCase {
    std::vector<std::string> args;
    // An index into the vector with the program name at 0, so it is 1 when there are no options
    // and equals argc when everything was consumed.
    int first_argument;
    std::string messages;  // everything written to standard error
    std::vector<std::string> switches = {};  // context bytes expected set, by option name
    std::string renderer = "auto";
    std::string compile = "";
    std::string touch = "auto";
    std::vector<std::string> outputs = {};
    bool show_memory = false;
    bool show_std_lib = false;
};

// Labels a failing case by its arguments, each cut to 40 characters to keep the message short.
std::string row_name(const OptionsCase& row) {
    std::string name;
    for (const auto& arg : row.args) name += (name.empty() ? "" : " ") + arg.substr(0, 40);
    return "[" + name + "]";
}

// Longer than a message can hold. The prefix "unknown option -- " takes 18 of 127 characters, so
// 109 of the 200 are expected in the output. It must be defined before the table, which uses it
// during its own initialisation.
const std::string kLongName(200, 'x');

// A required value is taken as it stands, even if it looks like an option: "--renderer --vsync"
// stores "--vsync" and sets no switch. When an option is repeated, the last value wins, except for
// outputs, which accumulate.
const OptionsCase kCases[] = {
    {{}, 1, ""},
    {{"game.u", "a"}, 1, ""},
    // Unique prefixes, with "=" and with the value as the next argument.
    {{"--rend=dx9"}, 2, "", {}, "dx9"},
    {{"--renderer", "dx9", "game.u"}, 3, "", {}, "dx9"},
    {{"--renderer=dx9", "game.u"}, 2, "", {}, "dx9"},
    {{"--renderer="}, 2, "", {}, ""},
    {{"--renderer", "--vsync", "game.u"}, 3, "", {}, "--vsync"},
    {{"--compile=out.bc", "--touch", "none", "--stress", "--use", "--deb"}, 7, "",
     {"stress-gc", "use-dot", "debug-renderer"}, "auto", "out.bc", "none"},
    {{"--renderer=opengl", "--renderer", "null"}, 4, "", {}, "null"},
    // Errors are reported and skipped; parsing goes on.
    {{"--show"}, 2, "ambiguous option -- show\n"},
    {{"--show=1", "--fsaa", "game.u"}, 3, "ambiguous option -- show\n", {"fsaa"}},
    {{"--renderer"}, 2, "option requires an argument -- renderer\n"},
    {{"--vsync=1", "game.u"}, 2, "option doesn't take an argument -- vsync\n"},
    {{"--bogus=1", "--vsync"}, 3, "unknown option -- bogus=1\n", {"vsync"}},
    {{"--%s%n"}, 2, "unknown option -- %s%n\n"},
    {{"--" + kLongName}, 2, "unknown option -- " + kLongName.substr(0, 127 - 18) + "\n"},
    {{"-x"}, 2, "unknown option -- x\n"},
    {{"-xy", "--vsync", "game.u"}, 3, "unknown option -- x\nunknown option -- y\n", {"vsync"}},
    // The first argument that is not an option ends parsing.
    {{"game.u", "--vsync"}, 1, ""},
    {{"-", "--vsync"}, 1, ""},
    {{"--", "--vsync"}, 2, ""},
    {{"--fsaa", "--", "--", "-x"}, 3, "", {"fsaa"}},
    // Output values are all kept, in order.
    {{"--output=STDOUTX", "--out", "log.txt"}, 4, "", {}, "auto", "", "auto", {"STDOUTX", "log.txt"}},
    // The two switches the start-up acts on itself are reported, not kept.
    {{"--show-memory", "--show-std-lib", "--show-ast"}, 4, "", {"show-ast"}, "auto", "", "auto", {}, true, true},
};

class RuntimeOptionsTable : public testing::TestWithParam<OptionsCase> {};

// Runs each row on a new context and new switches, then compares everything the parse can change,
// including what must stay at its default.
TEST_P(RuntimeOptionsTable, StoresValuesReportsErrorsAndFindsFirstArgument) {
    const OptionsCase& row = GetParam();
    Argv args(row.args);
    QuorelContext context;
    RuntimeSwitches switches;
    // Capturing starts just before the call and ends just after it, so the comparison covers
    // exactly the parser's messages.
    testing::internal::CaptureStderr();
    RuntimeOptionsResult result = apply_runtime_options(context, switches, args.argc(), args.argv());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), row.messages);

    EXPECT_EQ(result.first_argument, row.first_argument);
    EXPECT_EQ(context.renderer_option, row.renderer);
    EXPECT_EQ(context.compile_option, row.compile);
    EXPECT_EQ(context.touch_option, row.touch);
    EXPECT_EQ(context.output_options, row.outputs);
    // Each output value must also appear as a flag and value pair for LLVM, in the same order. The
    // row with two outputs therefore expects four arguments.
    std::vector<std::string> llvm;
    for (const auto& output : row.outputs) {
        llvm.push_back("-info-output-file");
        llvm.push_back(output);
    }
    EXPECT_EQ(context.llvm_arguments, llvm);
    EXPECT_EQ(result.show_memory, row.show_memory);
    EXPECT_EQ(result.show_std_lib, row.show_std_lib);
    // Goes through all switches, not only the expected ones, so a byte set by mistake fails the
    // row too.
    for (const SwitchByte& sb : kSwitchBytes) {
        bool wanted = std::find(row.switches.begin(), row.switches.end(), sb.name) != row.switches.end();
        EXPECT_EQ(switches.*sb.byte, wanted ? 1 : 0) << sb.name;
    }
    // The program's own arguments are left as they were.
    for (int i = 0; i < args.argc(); ++i) EXPECT_EQ(args.argv()[i], args.texts[i].data());
}

// Cases are named by index because test names may hold only letters, digits and underscores, which
// the option texts do not respect.
INSTANTIATE_TEST_SUITE_P(RuntimeOptions, RuntimeOptionsTable, testing::ValuesIn(kCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// Every switch, given by its full name, sets its own byte and no other.
TEST(RuntimeOptions, EachSwitchSetsOnlyItsByte) {
    for (const SwitchByte& sb : kSwitchBytes) {
        Argv args({std::string("--") + sb.name});
        QuorelContext context;
        RuntimeSwitches switches;
        RuntimeOptionsResult result = apply_runtime_options(context, switches, args.argc(), args.argv());
        // One option after the program name, so the first program argument would be at 2.
        EXPECT_EQ(result.first_argument, 2) << sb.name;
        EXPECT_FALSE(result.show_memory || result.show_std_lib) << sb.name;
        // The rows are taken by reference so that comparing addresses tells whether both loops are
        // at the same switch.
        for (const SwitchByte& other : kSwitchBytes)
            EXPECT_EQ(switches.*other.byte, &other == &sb ? 1 : 0) << sb.name << " set " << other.name;
    }
}

// Pins the positions in the option table, since a new entry in the middle would shift the later
// ones. The last valid index is 28; an index on either side of the range gives null.
TEST(RuntimeOptions, TableNamesInOrder) {
    EXPECT_STREQ(runtime_option_name(0), "renderer");
    EXPECT_STREQ(runtime_option_name(kOutputOption), "output");
    EXPECT_STREQ(runtime_option_name(21), "show-memory");
    EXPECT_STREQ(runtime_option_name(27), "show-std-lib");
    EXPECT_STREQ(runtime_option_name(28), "strict");
    EXPECT_EQ(runtime_option_name(29), nullptr);
    EXPECT_EQ(runtime_option_name(-1), nullptr);
}

// The value has to begin with the six letters and may go on with anything. "stdou" is one letter
// short, and "log/stdout" has them in the wrong place.
TEST(RuntimeOptions, OutputConsoleIsFirstSixLettersAnyCase) {
    struct Row { const char* value; bool console; };
    for (Row row : {Row{"stdout", true}, Row{"STDOUTX", true}, Row{"StdOut.log", true}, Row{"std", false},
                    Row{"", false}, Row{"stdou", false}, Row{"log/stdout", false}, Row{"stderr", false}})
        EXPECT_EQ(output_option_is_console(row.value), row.console) << row.value;
}

// The parser on its own: an exact name wins over earlier prefix matches, entries without a flag
// return their value, and short options from a non-empty short-option string.
struct StepCase {
    std::vector<std::string> args;
    const char* short_options;
    std::vector<int> results;          // the step results up to and including -1
    std::vector<std::string> values;   // value() after each step ("-" for none)
    std::vector<int> indexes;          // *index after each step (-9 when untouched)
    int next_index;
    std::string messages;
};

// Drives the parser one step at a time on a small table in which every name starts with "abc". The
// exact name stands last, so "--abc" must pass over two prefix matches to reach it, while "--ab"
// matches all three and is ambiguous.
TEST(RuntimeOptions, ParserStepsOnOtherTables) {
    // Target of the table entry that has a flag. Matching that entry stores 7 here and makes the
    // step return 0 instead of the value.
    int flag = 0;
    const LongOption table[] = {
        {"abc-long", kNoArgument, nullptr, 'L'},
        {"abc-longer", kNoArgument, &flag, 7},
        {"abc", kRequiredArgument, nullptr, 'A'},
        {nullptr, 0, nullptr, 0},
    };
    // In "vo:" the colon means that o takes a value, either attached as in "-ofile" or from the
    // next argument as in "-vo f". The colon itself is not an option, so "-v:" gives v and then an
    // error.
    const StepCase cases[] = {
        {{"--abc", "v"}, "", {'A', -1}, {"v", "-"}, {2, 2}, 3, ""},
        {{"--ab"}, "", {'?', -1}, {"-", "-"}, {-9, -9}, 2, "ambiguous option -- ab\n"},
        {{"--abc-longer", "--abc-long"}, "", {0, 'L', -1}, {"-", "-", "-"}, {1, 0, 0}, 3, ""},
        {{"-v", "-ofile", "x"}, "vo:", {'v', 'o', -1}, {"-", "file", "-"}, {-9, -9, -9}, 3, ""},
        {{"-vo", "f", "x"}, "vo:", {'v', 'o', -1}, {"-", "f", "-"}, {-9, -9, -9}, 3, ""},
        {{"-o"}, "vo:", {'?', -1}, {"-", "-"}, {-9, -9}, 2, "option requires an argument -- o\n"},
        {{"-v:"}, "vo:", {'v', '?', -1}, {"-", "-", "-"}, {-9, -9, -9}, 2, "unknown option -- :\n"},
    };
    for (const StepCase& row : cases) {
        Argv args(row.args);
        // The parser keeps its place in the vector between calls, so each row needs a new one.
        OptionParser parser;
        // A value no table index can have, so it shows when a step left the index untouched, as
        // short options and errors do. After a match the old index stays through the final -1.
        int index = -9;
        std::vector<int> results, indexes;
        std::vector<std::string> values;
        testing::internal::CaptureStderr();
        // Bounded so that a parser that never returns -1 fails the comparison instead of hanging
        // the test.
        for (int step = 0; step < 10; ++step) {
            int result = parser.parse_command_line_options(args.argc(), args.argv(), row.short_options, table, &index);
            results.push_back(result);
            values.push_back(parser.value() ? parser.value() : "-");
            indexes.push_back(index);
            if (result == -1) break;
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), row.messages) << row_name({row.args, 0, ""});
        EXPECT_EQ(results, row.results) << row_name({row.args, 0, ""});
        EXPECT_EQ(values, row.values) << row_name({row.args, 0, ""});
        EXPECT_EQ(indexes, row.indexes) << row_name({row.args, 0, ""});
        EXPECT_EQ(parser.next_index(), row.next_index) << row_name({row.args, 0, ""});
    }
    // Checked after all rows; only "--abc-longer" in the third one stores it.
    EXPECT_EQ(flag, 7);
}

// Switching messages off silences only the output: both errors still return '?' and are stepped
// over, so the next index ends at 3. It also shows that the table and the index pointer may be
// null.
TEST(RuntimeOptions, MessagesCanBeSwitchedOff) {
    Argv args({"--nothing", "-q"});
    OptionParser parser;
    parser.set_print_errors(false);
    testing::internal::CaptureStderr();
    EXPECT_EQ(parser.parse_command_line_options(args.argc(), args.argv(), "", nullptr, nullptr), '?');
    EXPECT_EQ(parser.parse_command_line_options(args.argc(), args.argv(), "", nullptr, nullptr), '?');
    EXPECT_EQ(parser.parse_command_line_options(args.argc(), args.argv(), "", nullptr, nullptr), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(parser.next_index(), 3);
}

}  // namespace
