// JitEngine: an ORC just-in-time engine that runs the modules of one registry.
//
// Natives and host globals the registry declares become absolute symbols; symbols of the process
// (the C library) are found as a fallback. A symbol name is defined once; a later mapping of the
// same name keeps the first address. Modules are handed over whole (Types::detach_module); a large
// module's functions are compiled to machine code one by one when first called or looked up, a small
// module's all together when the first of them is looked up.
#pragma once

#include <memory>
#include <set>
#include <utility>
#include <vector>
#include <string>

#include "compiler/registry/code_engine.h"

namespace llvm::orc {
class LLLazyJIT;
}

class Types;

class JitEngine : public CodeEngine {
public:
    // A new engine for the host; null with *error set when the host target cannot be set up.
    static std::unique_ptr<JitEngine> create(std::string* error);
    ~JitEngine() override;

    void map_symbol(const std::string& name, void* address) override;
    void* address_of(const std::string& name) override;

    // Hands the registry's current module to the engine; false with *error set when it is refused
    // (the module then is lost and its functions stay without code).
    bool add_module(Types& registry, std::string* error);

private:
    JitEngine() = default;
    // Defines the symbols mapped since the last call, all in one go: the registry maps thousands of
    // natives at start-up, and one definition each cost more than the rest of a compiled program's
    // start.
    void define_pending();

    std::unique_ptr<llvm::orc::LLLazyJIT> jit_;
    std::set<std::string> defined_;
    std::vector<std::pair<std::string, void*>> pending_;  // mapped, not yet defined
};
