#include "support/core/runtime_switches.h"

RuntimeSwitches& runtime_switches() {
    static RuntimeSwitches switches;  // plain bytes: no destructor runs at exit
    return switches;
}
