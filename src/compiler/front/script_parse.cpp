// One parse of one script text (see script_parse.h).
#include "compiler/front/script_parse.h"

#include "Quorel1Lexer.h"
#include "Quorel1Parser.h"
#include "compiler/front/include_context.h"
#include "compiler/front/parse_actions.h"
#include "compiler/front/parse_errors.h"
#include "compiler/front/script_input.h"

namespace {

// The token stream's buffer hint, as the parser runtime is used throughout.
constexpr ANTLR3_UINT32 kTokenBufferHint = 1025;

}  // namespace

struct ScriptParse::Parts {
    std::string text;
    std::unique_ptr<IncludeStreams> includes;
    pANTLR3_INPUT_STREAM input = nullptr;
    pQuorel1Lexer lexer = nullptr;
    pANTLR3_COMMON_TOKEN_STREAM tokens = nullptr;
    pQuorel1Parser parser = nullptr;

    ~Parts() {
        // The tree adaptor goes with the parser; the include streams and the text go last, since
        // tokens read their text from them.
        if (parser != nullptr) parser->free(parser);
        if (tokens != nullptr) tokens->free(tokens);
        if (lexer != nullptr) lexer->free(lexer);
        if (input != nullptr) input->close(input);
    }
};

std::unique_ptr<ScriptParse> ScriptParse::run(std::string text, const std::string& name, IncludeContext* includes) {
    std::unique_ptr<ScriptParse> parse(new ScriptParse());
    parse->parts_ = std::make_unique<Parts>();
    Parts& p = *parse->parts_;
    p.text = std::move(text);
    p.includes = std::make_unique<IncludeStreams>(includes);

    p.input = script_input_open(p.text.data(), p.text.size(), name.c_str());
    if (p.input == nullptr) return nullptr;
    p.lexer = Quorel1LexerNew(p.input);
    if (p.lexer == nullptr) return nullptr;
    p.tokens = antlr3CommonTokenStreamSourceNew(kTokenBufferHint, TOKENSOURCE(p.lexer));
    if (p.tokens == nullptr) return nullptr;
    p.parser = Quorel1ParserNew(p.tokens);
    if (p.parser == nullptr) return nullptr;
    p.parser->pParser->rec->displayRecognitionError = show_parse_error;
    p.lexer->pLexer->rec->displayRecognitionError = show_parse_error;

    // The token stream lexes the whole input when the parser first looks at it, so includes are
    // opened inside the scope too.
    LexingScope scope(p.includes.get());
    parse->tree_ = p.parser->program(p.parser).tree;
    parse_state_reset();
    return parse;
}

ScriptParse::~ScriptParse() = default;

int ScriptParse::error_count() const {
    return static_cast<int>(parts_->parser->pParser->rec->state->errorCount);
}

int ScriptParse::lexer_error_count() const {
    return static_cast<int>(parts_->lexer->pLexer->rec->state->errorCount);
}
