// Script natives on the parts of a path. Only "/" separates parts here; a backslash is an ordinary
// character (fullpath, which asks the file system, accepts both).
//
// Null is the empty text; results are new strings owned by the caller, null when empty.
#pragma once

#include "support/values/string_utils.h"

extern "C" {
// From the last "." to the end, dot included, when no "/" follows that dot; null otherwise.
string* extension__PZ6string__PZ6string(const string* path);
// The text after the last "/"; a copy of the whole text when it has no "/".
string* basename__PZ6string__PZ6string(const string* path);
// The text before the last "/"; null when there is no "/" or it is the first unit.
string* dirname__PZ6string__PZ6string(const string* path);
// The absolute form with forward slashes; null (after the log's warning) when none can be formed.
string* fullpath__PZ6string__PZ6string(const string* path);
}
