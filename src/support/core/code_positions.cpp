// The hook through which the fault guard finds script positions of generated code.
#include "support/core/code_positions.h"

#include <atomic>

namespace {

std::atomic<CodePositionFinder> g_finder{nullptr};

}  // namespace

void set_code_position_finder(CodePositionFinder finder) { g_finder.store(finder); }

CodePosition find_code_position(uintptr_t address) {
    CodePositionFinder finder = g_finder.load();
    return finder && address ? finder(address) : CodePosition{};
}
