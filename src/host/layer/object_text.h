// How an object is named in dumps and messages: its interned name and its class's record name in its
// layer's registry.
#pragma once

#include <ostream>
#include <string>

#include "support/core/object.h"

// The object's name text; "(null)" for a null object or an unnamed one.
std::string object_name_text(const object* obj);
// "<type name> <name>", or "unknown <name>" when the object's layer has no record of its type.
void object_print_type_and_name(std::ostream& out, const object* obj);
