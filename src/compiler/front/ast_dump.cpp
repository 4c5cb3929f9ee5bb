// The parse-tree dump (see ast_dump.h).
#include "compiler/front/ast_dump.h"

#include <utility>

#include "compiler/front/syntax_tree.h"
#include "support/core/error_log.h"

void dump_ast_lines(pANTLR3_BASE_TREE node, int depth, std::vector<std::string>& lines) {
    // Depth first without recursion: a long operator chain makes a tree as deep as it is long.
    std::vector<std::pair<pANTLR3_BASE_TREE, int>> pending{{node, depth}};
    while (!pending.empty()) {
        auto [current, level] = pending.back();
        pending.pop_back();
        std::string line = "; " + std::string(static_cast<size_t>(level) * 3, ' ');
        line += current == nullptr ? "(null)" : ast_text(current);
        lines.push_back(std::move(line));
        for (int i = ast_child_count(current) - 1; i >= 0; --i) pending.emplace_back(ast_child(current, i), level + 1);
    }
}

void dump_ast(pANTLR3_BASE_TREE node, int depth) {
    std::vector<std::string> lines;
    dump_ast_lines(node, depth, lines);
    for (const std::string& line : lines) log_printf(LOG_DEBUG1, "%s", line.c_str());
}
