// How a message names the natives that stand for operators: a script writes "+" or "=", never the
// native's name ("pl", "aS"), so messages about them quote what the script wrote.
#pragma once

#include <string>

// The operator as written for an operator native's name ("aS" gives "=", "ix" gives "[]"); null for
// any other name, the conversion "to" included.
const char* operator_symbol(const std::string& native);
