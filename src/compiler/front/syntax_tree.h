// Reading the parser's syntax trees from C++.
//
// A tree node is the parser runtime's base tree: a token type (the numbers of script_tokens.h), a
// text (the source text for nodes made from tokens, a fixed text for the others), a line (that of
// its source token; a node without one answers the line of its first child, or 0), ordered
// children and a user field (the class record of a class or instance definition). Nodes belong to the parse that made them and
// live until it is destroyed. Every accessor accepts a null node and answers as for a leaf with no
// type, text or position.
#pragma once

#include <string>

#include <antlr3.h>

// The text of a runtime string (token and node texts are 8-bit, UTF-8 as written in the script).
inline std::string antlr_text(pANTLR3_STRING text) {
    if (text == nullptr || text->chars == nullptr) return std::string();
    return std::string(reinterpret_cast<const char*>(text->chars), text->len);
}

inline int ast_type(pANTLR3_BASE_TREE node) {
    return node == nullptr ? 0 : static_cast<int>(node->getType(node));
}

inline std::string ast_text(pANTLR3_BASE_TREE node) {
    return node == nullptr ? std::string() : antlr_text(node->getText(node));
}

inline int ast_child_count(pANTLR3_BASE_TREE node) {
    return node == nullptr ? 0 : static_cast<int>(node->getChildCount(node));
}

// Child i (0-based) or null when there is none.
inline pANTLR3_BASE_TREE ast_child(pANTLR3_BASE_TREE node, int i) {
    if (node == nullptr || i < 0 || i >= ast_child_count(node)) return nullptr;
    return static_cast<pANTLR3_BASE_TREE>(node->getChild(node, static_cast<ANTLR3_UINT32>(i)));
}

inline int ast_line(pANTLR3_BASE_TREE node) {
    return node == nullptr ? 0 : static_cast<int>(node->getLine(node));
}
