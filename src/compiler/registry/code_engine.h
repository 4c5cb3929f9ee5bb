// CodeEngine: what the registry needs of the engine that runs generated code.
//
// The registry maps every native and host global it declares to its host address through
// map_symbol, and asks address_of for the machine code of functions it generated, when it calls
// them at run time. An engine answers for the modules handed to it; it never owns the registry.
#pragma once

#include <string>

class CodeEngine {
public:
    virtual ~CodeEngine() = default;
    // Binds a symbol name (a native's mangled name, a host global) to a host address.
    virtual void map_symbol(const std::string& name, void* address) = 0;
    // The address of a defined symbol of the compiled modules; null when it is unknown.
    virtual void* address_of(const std::string& name) = 0;
};
