#include "compiler/front/open_block.h"

#include "compiler/front/script_tokens.h"

namespace {

bool opens_block(const std::vector<NestingToken>& tokens, size_t first) {
    switch (tokens[first].type) {
        case TOK_DEFINE:
        case TOK_IF:
        case TOK_LOOP:
        case TOK_METHOD:
        case TOK_INSTANCE:
        case TOK_SWITCH:
        case TOK_WITH:
        case TOK_HASH_IF:
            return true;
        case TOK_PROPERTY:
            // "property int x = 1" declares; "property int x" followed by lines up to 'end' has a body.
            for (size_t i = first + 1; i < tokens.size() && tokens[i].type != NL; ++i)
                if (tokens[i].type == TOK_ASSIGN) return false;
            return true;
        default:
            return false;
    }
}

}  // namespace

size_t innermost_open_block(const std::vector<NestingToken>& tokens) {
    std::vector<size_t> open;
    bool statement_start = true;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const int type = tokens[i].type;
        if (type == NL) {
            statement_start = true;
            continue;
        }
        if (statement_start) {
            if ((type == TOK_END || type == TOK_HASH_END) && !open.empty()) open.pop_back();
            else if (opens_block(tokens, i)) open.push_back(i);
        }
        statement_start = false;
    }
    return open.empty() ? std::string::npos : open.back();
}
