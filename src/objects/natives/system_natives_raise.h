// Calling a script method by name at run time: the script's raise.
//
// The call goes through the type registry of the layer the target object belongs to, else of the
// thread's current layer; without either nothing is called.
#pragma once

#include <cstdint>

#include "support/values/var_utils.h"

extern "C" {
// count is the number of arguments after it: the method name, then count - 1 variants, the first
// being the target object. Every method of that name of the target's class (and its bases) that
// accepts the variants' values runs, derived first; a var parameter receives the variant itself.
// A target that is not an object is reported as "can only raise object methods." and nothing runs.
// Returns a new variant holding the result of the first method that ran and returned a value (the
// caller releases it), or null when none did.
VAR* raise__PZ3var__PKcPZ3varz(int32_t count, const char* name, ...);
}
