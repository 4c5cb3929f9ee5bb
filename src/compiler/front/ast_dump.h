// The parse-tree dump of the "show-ast" and "only-ast" options.
//
// One line per node, depth first: "; ", three spaces per depth level below the dumped node's own
// depth, then the node's text; a missing node prints "(null)" in its place.
#pragma once

#include <string>
#include <vector>

#include <antlr3.h>

// Appends the lines of node's subtree, node being at depth.
void dump_ast_lines(pANTLR3_BASE_TREE node, int depth, std::vector<std::string>& lines);

// Writes the lines of node's subtree to the error log at level 0 (DEBUG1).
void dump_ast(pANTLR3_BASE_TREE node, int depth);
