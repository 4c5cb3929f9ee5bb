// The built-in library: every declaration the runtime makes into a new registry before any program
// type exists, in one fixed order.
//
// All declarations come from the declarative tables of this folder. The same tables give the
// declaration calls, the text that --show-std-lib prints and the list of export names, so these
// can never disagree. A declaration whose native does not exist in the library yet is declared
// without an address (calls from generated code then stay unresolved).
#pragma once

#include <string>
#include <vector>

class Types;

// The class table, the per-class declarations, the native groups of the value types, the collector
// functions, the global functions, and the natives of the registration exports.
void declare_builtin_library(Types& registry);

// The printed declarations: one ASCII line per entry, LF line ends.
std::string builtin_declarations_text();

// The export name of every declared function bound to a native, in declaration order, taken from a
// registry that ran register_builtins.
std::vector<std::string> builtin_export_names(const Types& registry);

// The name a bound native is exported under, from its declared mangled name: the same, except for
// methods declared as OP_ASSIGN, whose native is the class's assignment "aS", and the empty text
// for the second names of window methods (glass_margins, to_frontmost), which have no export.
std::string builtin_export_name(const std::string& mangled);
