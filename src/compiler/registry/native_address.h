// The address of a native function as the registry stores it.
#pragma once

// Turns a native function's address into the registry's untyped pointer.
template <class F>
void* native_address(F* function) { return reinterpret_cast<void*>(function); }
