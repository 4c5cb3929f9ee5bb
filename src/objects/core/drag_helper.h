// The record of a drag_n_drop_helper: the question a drop asks the scene (a format and its
// contents) and the answers a script writes into it (whether it takes the drop, what to show).
#pragma once

#include "support/core/object.h"
#include "support/values/string_utils.h"

struct drag_n_drop_helper {
    object base;
    string* format;
    string* contents;
    string* drop_text;
    bool supported;
};
