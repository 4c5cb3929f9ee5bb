// The token listing of a script text (see script_lexer.h).
#include "compiler/front/script_lexer.h"

#include "Quorel1Lexer.h"
#include "compiler/front/include_context.h"
#include "compiler/front/script_input.h"
#include "compiler/front/syntax_tree.h"

ScriptTokens lex_script(const std::string& text, const std::string& name, IncludeContext* includes) {
    ScriptTokens result;
    IncludeStreams streams(includes);
    pANTLR3_INPUT_STREAM input = script_input_open(text.data(), text.size(), name.c_str());
    if (input == nullptr) return result;
    pQuorel1Lexer lexer = Quorel1LexerNew(input);
    if (lexer != nullptr) {
        LexingScope scope(&streams);
        pANTLR3_TOKEN_SOURCE source = TOKENSOURCE(lexer);
        for (;;) {
            pANTLR3_COMMON_TOKEN token = source->nextToken(source);
            if (token == nullptr || token->getType(token) == ANTLR3_TOKEN_EOF) break;
            ScriptToken t;
            t.type = static_cast<int>(token->getType(token));
            t.channel = static_cast<int>(token->getChannel(token));
            t.text = antlr_text(token->getText(token));
            t.line = static_cast<int>(token->getLine(token));
            t.column = static_cast<int>(token->getCharPositionInLine(token));
            if (token->input != nullptr) t.source = antlr_text(token->input->fileName);
            result.tokens.push_back(std::move(t));
        }
        result.lexer_errors = static_cast<int>(lexer->pLexer->rec->state->errorCount);
        lexer->free(lexer);
    }
    input->close(input);
    return result;
}
