// The parse steps of loading a script (and of evaluating a text), as the script loader runs them
// before it generates code: parse, print the tree when asked, refuse a script with syntax errors.
//
// The options are read from the runtime context: show-ast or only-ast print the tree (dump_ast, log
// level 0); only-ast without only-llvm then stops there. The development host's --only-ast and
// --show-ast reach the tree through these functions.
#pragma once

#include <memory>
#include <string>

#include "compiler/front/script_parse.h"

class IncludeContext;

// Parses text named name (a path in UTF-8, or "eval"). Returns the parse when code may be generated
// from it. Null when only-ast asked for the tree alone, or when the parser counted errors, which is
// logged as "%d error(s) detected, can't execute" (level 8).
std::unique_ptr<ScriptParse> parse_for_compile(std::string text, const std::string& name, IncludeContext& includes);

// The same for the script file at path, read through the include context's reader. A file that
// cannot be read logs "file '%ls' not found." (level 8) and gives null.
std::unique_ptr<ScriptParse> parse_file_for_compile(const std::u16string& path, IncludeContext& includes);
