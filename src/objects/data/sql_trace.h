// The text the show-sql trace writes for a statement: the statement with the contents of its quoted
// literals hidden, since stored sign-in tokens and other secrets travel in them.
//
// Invariant: only the insides of '…' literals (including X'…' blobs) change, each becoming a single
// '?'; identifiers in "…", `…` or […], comments and everything else are copied as they are.
#pragma once

#include <string>

// The statement text with every single-quoted literal written as '?'. An unterminated literal is hidden
// to the end of the text.
std::string sql_text_for_trace(const std::string& sql);
