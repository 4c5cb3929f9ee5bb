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

std::string caller_position_text(const void* return_address) {
    // The return address is the instruction after the call: one byte back is inside the call.
    uintptr_t address = reinterpret_cast<uintptr_t>(return_address);
    CodePosition found = address ? find_code_position(address - 1) : CodePosition{};
    if (!found.file) return {};
    return " at " + std::string(found.file) + "(" + std::to_string(found.line) + ")";
}
