// A second definition of a method with the name, result and parameter types of an earlier one of the
// same owner (a class, or the module level of a program of many files) is reported on its own line
// with the place of the first: an error under the strict switch, a warning otherwise. Overloads,
// overrides in derived classes, methods of named instances and module-level event handlers are no
// such definitions.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "helpers/log_capture.h"
#include "helpers/script_layer.h"
#include "helpers/temp_folder.h"
#include "support/core/runtime_switches.h"
#include "support/core/text_codecs.h"

namespace {

struct Compiled {
    bool loaded = false;
    std::vector<std::string> reports;  // the log lines about repeated definitions
};

// Compiles text as "test.u" of folder (its includes read from there), with or without --strict.
Compiled compile(const std::string& text, bool strict, const ScratchFolder& folder) {
    uint8_t saved = runtime_switches().strict;
    runtime_switches().strict = strict ? 1 : 0;
    Compiled out;
    {
        LogCapture log;
        ScriptLayer script(text, nullptr, utf8_string_to_wide(folder.path()));
        out.loaded = script.loaded();
        for (const std::string& line : log.lines())
            if (line.find("already defined") != std::string::npos) out.reports.push_back(line);
    }
    runtime_switches().strict = saved;
    return out;
}

void write_file(const ScratchFolder& folder, const std::string& name, const std::string& text) {
    std::ofstream(folder.file(name), std::ios::binary) << text;
}

TEST(RepeatedDefinitions, ASecondDefinitionOfOneSignatureIsReportedWithBothPlaces) {
    ScratchFolder folder;
    write_file(folder, "engine_reader.u",
               "// one module's reader\n"
               "method packet_event(string packet) returns string\n"
               "  return \"module\"\n"
               "end\n");
    struct Case {
        const char* what;
        std::string text;
        std::string report;  // after the level: the place of the second definition and the message
    } cases[] = {
        {"one module",
         "method greet(int n)\nend\nmethod greet(int m)\nend\n",
         "test.u(3) : method 'greet' already defined at test.u(1)."},
        {"two modules of one program",
         "include \"engine_reader.u\"\n"
         "method packet_event(string p) returns string\n  return \"main\"\nend\n"
         "print packet_event(\"x\")\n",
         "test.u(2) : method 'packet_event' already defined at engine_reader.u(2)."},
        {"two methods of one class",
         "define object panel\n"
         "  method touch(int n)\n  end\n"
         "  method other()\n  end\n"
         "  method touch(int k)\n  end\n"
         "end\n",
         "test.u(6) : method 'panel.touch' already defined at test.u(2)."},
    };
    for (const Case& c : cases) {
        Compiled strict = compile(c.text, true, folder);
        EXPECT_FALSE(strict.loaded) << c.what;
        ASSERT_EQ(strict.reports.size(), 1u) << c.what;
        EXPECT_EQ(strict.reports[0], "ERROR\t" + c.report) << c.what;

        Compiled lenient = compile(c.text, false, folder);
        EXPECT_TRUE(lenient.loaded) << c.what;
        ASSERT_EQ(lenient.reports.size(), 1u) << c.what;
        EXPECT_EQ(lenient.reports[0], "WARN\t" + c.report) << c.what;
    }
}

TEST(RepeatedDefinitions, DefinitionsThatDifferOrBelongElsewhereAreNoRepeats) {
    ScratchFolder folder;
    write_file(folder, "mouse_module.u",
               "int downs = 0\nmethod on_mouse_down(int x, int y, int button)\n  downs++\nend\n");
    struct Case {
        const char* what;
        const char* text;
    } cases[] = {
        {"overloads by parameter types and count",
         "method greet(int n)\nend\nmethod greet(string s)\nend\nmethod greet(int n, int m)\nend\n"
         "greet(1)\ngreet(\"a\")\ngreet(1, 2)\n"},
        {"overloads by result type",
         "method pick(string s) returns int\n  return 1\nend\n"
         "method pick(string s) returns string\n  return s\nend\n"
         "int i = pick(\"a\")\nstring t = pick(\"b\")\n"},
        {"an override in a derived class",
         "define object figure\n  method area() returns int\n    return 0\n  end\nend\n"
         "define figure square\n  method area() returns int\n    return 4\n  end\nend\n"},
        {"a method of a named instance beside its class's",
         "define object panel\n  method touch(int n)\n  end\nend\n"
         "instance panel p\n  method touch(int n)\n  end\nend\n"
         "instance panel q\n  method touch(int n)\n  end\nend\n"},
        {"one method name in two classes",
         "define object left_side\n  method touch(int n)\n  end\nend\n"
         "define object right_side\n  method touch(int n)\n  end\nend\n"},
        {"a module-level event handler in two modules",
         "include \"mouse_module.u\"\nmethod on_mouse_down(int x, int y, int button)\n  downs++\nend\n"},
        {"an event and the method that is its body",
         "define object panel\n  event on_pick(int n)\n  method on_pick(int n)\n  end\nend\n"},
    };
    for (const Case& c : cases) {
        Compiled strict = compile(c.text, true, folder);
        EXPECT_TRUE(strict.loaded) << c.what;
        EXPECT_TRUE(strict.reports.empty()) << c.what << ": " << (strict.reports.empty() ? "" : strict.reports[0]);
    }
}

}  // namespace
