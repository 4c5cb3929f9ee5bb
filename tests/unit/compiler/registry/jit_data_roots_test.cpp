// The collector roots of jitted code: module-level variables are scanned through the writable
// sections of the code that holds them, not one registration each.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "host/loading/script_loading.h"
#include "helpers/script_layer.h"

namespace {

int32_t global_int(Layer& layer, const char* name) {
    auto* storage = static_cast<int32_t*>(loaded_symbol(layer, name));
    return storage ? *storage : INT32_MIN;
}

// Far more module-level strings and objects than the collector has root sets (2048 in a default
// build): one registration per variable ended the process ("Too many root sets"). Each string is
// made at run time, so only its variable keeps it; after collections the first and last still read.
TEST(JitDataRoots, ThousandsOfModuleVariablesLoadAndStayAlive) {
    constexpr int kCount = 4000;
    std::string text = "define object holder\n  property string label = \"\"\nend\n";
    for (int i = 0; i < kCount; ++i) {
        text += "string s" + std::to_string(i) + " = \"v\" + " + std::to_string(i) + "\n";
        text += "holder o" + std::to_string(i) + "\n";
    }
    // Enough methods that the module's code is made function by function as it is first called, the
    // variables then being linked apart from the code that first asks for them.
    for (int i = 0; i < 100; ++i)
        text += "method length" + std::to_string(i) + "() returns int\n  return s" + std::to_string(i * 40) +
                ".length()\nend\n";
    text += "int lengths = length0() + length99()\n";
    // The object is out of the tree and its method's variable gone: only the global holds it.
    text += "method keep()\n  instance holder h\n  end\n  h.label = \"made \" + 7\n  h.remove()\n";
    text += "  o" + std::to_string(kCount - 1) + " = h\nend\nkeep()\n";
    text += "int round = 0\nloop round < 5\n  gc_collect()\n  round++\nend\n";
    text += "int ok = 0\nif s0 == \"v0\"\n  if s" + std::to_string(kCount - 1) + " == \"v" + std::to_string(kCount - 1) +
            "\"\n    if o" + std::to_string(kCount - 1) + ".label == \"made 7\"\n      ok = 1\n    end\n  end\nend\n";
    ScriptLayer script(text);
    ASSERT_TRUE(script.loaded());
    run_main(script.layer());
    EXPECT_EQ(global_int(script.layer(), "ok"), 1);
    EXPECT_EQ(global_int(script.layer(), "lengths"), 2 + 5);
}

}  // namespace
