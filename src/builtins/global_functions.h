// The built-in global functions and the constants of the primitive types.
#pragma once

class Types;

// Makes the string and var array types, binds the arithmetic helpers of generated code, declares
// every global function (unbound where the library has no native yet) and the constants of bool,
// the integer types, real32 and real64.
void declare_global_functions(Types& registry);
