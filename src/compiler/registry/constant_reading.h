// Reading LLVM constants back into host values, for calls made at run time with constant arguments.
// Implemented beside the constant makers so that only that source needs the LLVM constant classes.
#pragma once

#include <cstdint>
#include <string>

#include "compiler/registry/type_records.h"

struct ConstantReading {
    enum Kind { NONE, INTEGER, REAL, TEXT, ADDRESS } kind = NONE;
    int64_t integer = 0;           // sign- or zero-extended by the value's type
    double real = 0;
    std::string text;              // a constant C text (cstr constants, string literals)
    const void* address = nullptr; // a pointer constant; null for the null pointer
};

// What the constant value holds; kind NONE when it is not a constant this reader knows.
ConstantReading read_constant(const Types& types, const ValueRecord* value);
// Whether the record's LLVM function has a body generated in this registry's module.
bool function_has_body(const TypeRecord* function);
