// Script native that splits comma-separated text into an array of rows of strings.
//
// There is no quoting: only commas and line feeds separate fields, and carriage returns are dropped.
// A last line without a line feed is a row too, its last field included (null after a final comma).
// The reader cannot fail; it takes time and memory in proportion to the text.
#pragma once

#include "support/values/map_support.h"

extern "C" {
// (text, trim fields) -> array of rows, each an array of strings (a field with nothing left is null);
// null for an empty text or a text without a comma or line feed. Logs its running time ("CSV").
MAP* csv__PA_PA_PZ6string__PZ6stringb(const string* text, bool trim);
}
