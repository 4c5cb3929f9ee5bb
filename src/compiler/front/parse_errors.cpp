// The error display of the script parser and lexer (see parse_errors.h).
#include "compiler/front/parse_errors.h"

#include <cctype>
#include <string>
#include <vector>

#include "compiler/front/open_block.h"
#include "compiler/front/parse_actions.h"
#include "compiler/front/parser_callbacks.h"
#include "compiler/front/script_tokens.h"
#include "compiler/front/syntax_error_text.h"
#include "compiler/front/syntax_tree.h"
#include "support/core/error_log.h"
#include "support/core/text_codecs.h"

namespace {

// The most input a lexer message quotes.
constexpr ANTLR3_UINT32 kLexerQuote = 40;

std::u16string string_to_wide(pANTLR3_STRING text) { return utf8_string_to_wide(antlr_text(text)); }

pANTLR3_PARSER parser_of(pANTLR3_BASE_RECOGNIZER recognizer) {
    return recognizer->type == ANTLR3_TYPE_PARSER ? static_cast<pANTLR3_PARSER>(recognizer->super) : nullptr;
}

pANTLR3_LEXER lexer_of(pANTLR3_BASE_RECOGNIZER recognizer) {
    return recognizer->type == ANTLR3_TYPE_LEXER ? static_cast<pANTLR3_LEXER>(recognizer->super) : nullptr;
}

// The script an error belongs to: the exception's stream, else (at the end of the input) the
// stream the token source read last, which is the script itself once every include has ended.
std::u16string error_file(pANTLR3_BASE_RECOGNIZER recognizer, pANTLR3_EXCEPTION ex) {
    if (ex->streamName != nullptr) return string_to_wide(ex->streamName);
    if (pANTLR3_PARSER parser = parser_of(recognizer)) {
        if (parser->tstream != nullptr && parser->tstream->tokenSource != nullptr)
            return string_to_wide(parser->tstream->tokenSource->fileName);
    }
    return std::u16string();
}

int token_type(pANTLR3_COMMON_TOKEN token) {
    return token == nullptr ? kEndOfInputToken : static_cast<int>(token->getType(token));
}

// The token an error is about. A choice made on two tokens fails either at its first token (the
// runtime's state 0 of the decision) or at its second; the runtime's exception names the first.
pANTLR3_COMMON_TOKEN found_token(pANTLR3_BASE_RECOGNIZER recognizer, pANTLR3_EXCEPTION ex,
                                 pANTLR3_COMMON_TOKEN* before) {
    auto token = static_cast<pANTLR3_COMMON_TOKEN>(ex->token);
    *before = nullptr;
    pANTLR3_PARSER parser = parser_of(recognizer);
    // A missing token's exception carries the token the runtime made up in its place.
    if (ex->type == ANTLR3_MISSING_TOKEN_EXCEPTION && parser != nullptr && parser->tstream != nullptr)
        return parser->tstream->_LT(parser->tstream, 1);
    if (ex->type != ANTLR3_NO_VIABLE_ALT_EXCEPTION || ex->state == 0 || parser == nullptr ||
        parser->tstream == nullptr || token == nullptr || token_type(token) == kEndOfInputToken)
        return token;
    pANTLR3_COMMON_TOKEN first = parser->tstream->_LT(parser->tstream, 1);
    if (first != token) return token;  // the stream moved on: keep what the exception says
    *before = token;
    return parser->tstream->_LT(parser->tstream, 2);
}

// The members of an expected set in token order.
std::vector<int> set_members(pANTLR3_EXCEPTION ex) {
    std::vector<int> types;
    pANTLR3_BITSET set = ex->expectingSet != nullptr ? antlr3BitsetLoad(ex->expectingSet) : nullptr;
    if (set == nullptr) return types;
    for (ANTLR3_UINT32 type = 1; type < set->numBits(set) && type < static_cast<ANTLR3_UINT32>(kScriptTokenCount); ++type)
        if (set->isMember(set, type)) types.push_back(static_cast<int>(type));
    set->free(set);
    return types;
}

// The statement the end of the input left open, as the opening token of the parsed tokens; null when
// every block was closed.
pANTLR3_COMMON_TOKEN open_block_token(pANTLR3_PARSER parser) {
    if (parser == nullptr || parser->tstream == nullptr || parser->tstream->super == nullptr) return nullptr;
    auto* stream = static_cast<pANTLR3_COMMON_TOKEN_STREAM>(parser->tstream->super);
    pANTLR3_VECTOR buffered = stream->tokens;
    if (buffered == nullptr) return nullptr;
    std::vector<pANTLR3_COMMON_TOKEN> kept;
    std::vector<NestingToken> tokens;
    std::vector<pANTLR3_INPUT_STREAM> files;
    for (ANTLR3_UINT32 i = 0; i < buffered->count; ++i) {
        auto token = static_cast<pANTLR3_COMMON_TOKEN>(buffered->get(buffered, i));
        if (token == nullptr || token->getChannel(token) != ANTLR3_TOKEN_DEFAULT_CHANNEL) continue;
        if (token_type(token) == kEndOfInputToken) break;
        NestingToken nesting;
        nesting.type = token_type(token);
        nesting.line = static_cast<int>(token->getLine(token));
        size_t file = 0;
        while (file < files.size() && files[file] != token->input) ++file;
        if (file == files.size()) files.push_back(token->input);
        nesting.file = file;
        tokens.push_back(nesting);
        kept.push_back(token);
    }
    const size_t open = innermost_open_block(tokens);
    return open < kept.size() ? kept[open] : nullptr;
}

// Whether an error text's list of what was expected names the word that closes a block.
bool expects_block_end(const std::string& text) {
    return text.find("'end'") != std::string::npos || text.find("'#end'") != std::string::npos;
}

std::string lower_case(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A parser's error: its text and the file and line of the token it is about. When the input ends
// where a block wanted its 'end', that is the block's first line.
std::string parser_error(pANTLR3_BASE_RECOGNIZER recognizer, pANTLR3_EXCEPTION ex, int* line, std::u16string* file) {
    ParserErrorFacts facts;
    pANTLR3_COMMON_TOKEN before = nullptr;
    pANTLR3_COMMON_TOKEN token = found_token(recognizer, ex, &before);
    facts.exception_type = static_cast<int>(ex->type);
    facts.found_type = token_type(token);
    if (token != nullptr) facts.found_text = antlr_text(token->getText(token));
    facts.before_found_type = before != nullptr ? token_type(before) : 0;
    facts.expecting = static_cast<int>(ex->expecting);
    if (ex->type == ANTLR3_MISMATCHED_SET_EXCEPTION) facts.expecting_set = set_members(ex);
    facts.rule = parse_failing_rule();
    if (ex->message != nullptr) facts.message = static_cast<const char*>(ex->message);
    if (ex->type == ANTLR3_REWRITE_EARLY_EXCEPTION) {
        // Raised when the rule has matched all of its text: its last token is where it ends.
        pANTLR3_PARSER parser = parser_of(recognizer);
        pANTLR3_COMMON_TOKEN last = parser && parser->tstream ? parser->tstream->_LT(parser->tstream, -1) : nullptr;
        if (last != nullptr) *line = static_cast<int>(last->getLine(last));
    } else if (token != nullptr && facts.found_type != kEndOfInputToken) {
        *line = static_cast<int>(token->getLine(token));
    }
    std::string text = parser_error_text(facts);
    if (facts.found_type == kEndOfInputToken && expects_block_end(text)) {
        if (pANTLR3_COMMON_TOKEN opener = open_block_token(parser_of(recognizer))) {
            text += " to close the '" + lower_case(antlr_text(opener->getText(opener))) + "' of this line";
            *line = static_cast<int>(opener->getLine(opener));
            if (opener->input != nullptr && opener->input->fileName != nullptr) *file = string_to_wide(opener->input->fileName);
        }
    }
    return text;
}

// Up to kLexerQuote bytes from start, within the input's data and on one line.
std::string input_text(pANTLR3_INPUT_STREAM input, const void* start) {
    if (input == nullptr || start == nullptr) return std::string();
    auto data = static_cast<const char*>(input->data);
    auto from = static_cast<const char*>(start);
    const char* end = data + input->sizeBuf;
    if (from < data || from >= end) return std::string();
    std::string text;
    for (const char* p = from; p < end && text.size() < kLexerQuote; ++p) {
        if (*p == '\n' || *p == '\r') break;
        text += *p;
    }
    return text;
}

// A lexer's error: its text and the line where the failing token began.
std::string lexer_error(pANTLR3_BASE_RECOGNIZER recognizer, pANTLR3_EXCEPTION ex, int* line) {
    LexerErrorFacts facts;
    pANTLR3_LEXER lexer = lexer_of(recognizer);
    pANTLR3_INPUT_STREAM input = lexer != nullptr ? lexer->input : nullptr;
    facts.at_end = ex->c == ANTLR3_CHARSTREAM_EOF;
    if (input != nullptr) {
        auto start = reinterpret_cast<const char*>(recognizer->state->tokenStartCharIndex);
        auto at = reinterpret_cast<const char*>(ex->index);
        if (facts.at_end) {
            facts.text = input_text(input, start);
            *line = static_cast<int>(recognizer->state->tokenStartLine);
        } else if (start != nullptr && at >= start) {
            std::string upto = input_text(input, start);
            size_t length = static_cast<size_t>(at - start) + 1;
            facts.text = upto.substr(0, length);
        }
    }
    return lexer_error_text(facts);
}

}  // namespace

extern "C" void show_parse_error(pANTLR3_BASE_RECOGNIZER recognizer, pANTLR3_UINT8* /*token_names*/) {
    pANTLR3_EXCEPTION ex = recognizer->state->exception;
    if (ex == nullptr) return;
    std::u16string file = error_file(recognizer, ex);
    int line = static_cast<int>(ex->line);
    std::string text = recognizer->type == ANTLR3_TYPE_LEXER ? lexer_error(recognizer, ex, &line)
                                                             : parser_error(recognizer, ex, &line, &file);
    parse_note_failing_rule(nullptr);  // a report the runtime makes by itself comes with no rule
    parser_host_ops().report(LOG_ERROR, file, line, text.c_str());
}
