// Messages a script's author reads name what the author wrote, at the place it was written: an
// ambiguous or ill-typed operator or conversion by its symbol or its types (never the native behind
// it), an array index out of bounds with the file and line of the indexing, and a block left without
// its 'end' at the line that opened it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helpers/log_capture.h"
#include "helpers/script_layer.h"
#include "host/loading/script_loading.h"

namespace {

TEST(UserMessages, MessagesNameWhatTheScriptWroteWhereItWroteIt) {
    struct Case {
        const char* name;
        const char* source;
        std::vector<std::string> lines;  // each expected somewhere in the log, "test.u(LINE) : text"
    };
    const Case cases[] = {
        {"string assigned to a vector",
         "vec2 v = \"hello\"\n",
         {"test.u(1) : operator '=' is ambiguous, using the first method.",
          "test.u(1) : the conversion of string to vec2 is ambiguous, using the first method.",
          "test.u(1) : operand 2 of '=' is string where vec2 is expected."}},
        {"vector printed",
         "vec2 v\nprint v\n",
         {"test.u(2) : vec2 cannot be converted to string."}},
        {"index outside an array",
         "int a[3]\nint i = 5\nprint \"read \", a[i]\na[i + 1] = 2\nprint \"after\"\n",
         {"test.u(3) : array index out of bounds.", "test.u(4) : array index out of bounds."}},
        {"if without end",
         "x = 1\nif x == 1\n  print 1\n",
         {"test.u(2) : syntax error: found the end of the file, expected 'elseif', 'else' or 'end' to close the "
          "'if' of this line"}},
        {"method without end around a closed loop",
         "method f()\n  loop\n    x = 1\n  end\n  print 2\n",
         {"test.u(1) : syntax error: found the end of the file, expected 'end' to close the 'method' of this line"}},
        {"innermost of several open blocks",
         "define object thing\n  property int n\n    loop\n      n = 1\n",
         {"test.u(3) : syntax error: found the end of the file, expected 'end' to close the 'loop' of this line"}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        LogCapture log;
        {
            ScriptLayer script(item.source);
            if (script.loaded()) run_main(script.layer());
        }
        for (const std::string& line : item.lines) EXPECT_TRUE(log.contains(line)) << line;
        for (const std::string& line : log.lines()) {
            EXPECT_EQ(line.find("'aS'"), std::string::npos) << line;
            EXPECT_EQ(line.find("'to'"), std::string::npos) << line;
            EXPECT_EQ(line.find("end of the file, expected") != std::string::npos &&
                              line.find("to close the") == std::string::npos,
                      false)
                    << line;
        }
    }
}

}  // namespace
