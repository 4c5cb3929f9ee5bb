// The error display of the script parser (see parse_errors.h).
#include "compiler/front/parse_errors.h"

#include <cstdio>
#include <string>

#include "compiler/front/parser_callbacks.h"
#include "compiler/front/script_tokens.h"
#include "compiler/front/syntax_tree.h"
#include "support/core/error_log.h"
#include "support/core/text_codecs.h"
#include "support/core/text_format.h"

namespace {

std::u16string string_to_wide(pANTLR3_STRING text) { return utf8_string_to_wide(antlr_text(text)); }

// The script an error belongs to: the exception's stream, else (at the end of the input) the
// stream the token source read last, which is the script itself once every include has ended.
std::u16string error_file(pANTLR3_BASE_RECOGNIZER recognizer, pANTLR3_EXCEPTION ex) {
    if (ex->streamName != nullptr) return string_to_wide(ex->streamName);
    if (recognizer->type == ANTLR3_TYPE_PARSER) {
        auto parser = static_cast<pANTLR3_PARSER>(recognizer->super);
        if (parser->tstream != nullptr && parser->tstream->tokenSource != nullptr)
            return string_to_wide(parser->tstream->tokenSource->fileName);
    }
    return std::u16string();
}

const char* message_of(pANTLR3_EXCEPTION ex) {
    return ex->message != nullptr ? static_cast<const char*>(ex->message) : "";
}

// The position line, or an empty text for a lexer.
std::string position_line(pANTLR3_BASE_RECOGNIZER recognizer, pANTLR3_EXCEPTION ex) {
    if (recognizer->type == ANTLR3_TYPE_PARSER) {
        auto token = static_cast<pANTLR3_COMMON_TOKEN>(ex->token);
        if (token != nullptr && token->getType(token) == ANTLR3_TOKEN_EOF)
            return format_text("%s, at <EOF>", message_of(ex));
        return format_text("%s, at offset %d", message_of(ex), static_cast<int>(ex->charPositionInLine));
    }
    if (recognizer->type == ANTLR3_TYPE_TREE_PARSER) {
        auto node = static_cast<pANTLR3_BASE_TREE>(ex->node);
        int offset = node != nullptr ? static_cast<int>(node->getCharPositionInLine(node)) : 0;
        return format_text("%s, at offset %d", message_of(ex), offset);
    }
    return std::string();
}

// The name of an expected token type; null for the end of input and types outside the table.
const char* token_name(pANTLR3_UINT8* token_names, ANTLR3_UINT32 type) {
    if (token_names == nullptr || type >= static_cast<ANTLR3_UINT32>(kScriptTokenCount)) return nullptr;
    return reinterpret_cast<const char*>(token_names[type]);
}

std::string kind_line(pANTLR3_EXCEPTION ex, pANTLR3_UINT8* token_names) {
    switch (ex->type) {
    case ANTLR3_RECOGNITION_EXCEPTION: return "ANTLR3_RECOGNITION_EXCEPTION";
    case ANTLR3_MISMATCHED_TOKEN_EXCEPTION: {
        if (token_names == nullptr) return "ANTLR3_MISMATCHED_TOKEN_EXCEPTION";
        const char* expected = ex->expecting == static_cast<ANTLR3_UINT32>(ANTLR3_TOKEN_EOF)
                                   ? "<EOF>"
                                   : token_name(token_names, ex->expecting);
        if (expected == nullptr) return "ANTLR3_MISMATCHED_TOKEN_EXCEPTION";
        return format_text("ANTLR3_MISMATCHED_TOKEN_EXCEPTION expected %s", expected);
    }
    case ANTLR3_NO_VIABLE_ALT_EXCEPTION: return "ANTLR3_NO_VIABLE_ALT_EXCEPTION";
    case ANTLR3_MISMATCHED_SET_EXCEPTION: return "ANTLR3_MISMATCHED_SET_EXCEPTION";
    case ANTLR3_EARLY_EXIT_EXCEPTION: return "ANTLR3_EARLY_EXIT_EXCEPTION";
    case ANTLR3_UNWANTED_TOKEN_EXCEPTION: return "ANTLR3_UNWANTED_TOKEN_EXCEPTION";
    case ANTLR3_MISSING_TOKEN_EXCEPTION: return "ANTLR3_MISSING_TOKEN_EXCEPTION";
    default: return "OTHER_EXCEPTION";
    }
}

// The tokens a mismatched set expected, in token order from 1, at most eight, on standard error.
void write_expected_set(pANTLR3_EXCEPTION ex, pANTLR3_UINT8* token_names) {
    std::string out = " : unexpected input...\n  expected one of : ";
    pANTLR3_BITSET expected = ex->expectingSet != nullptr ? antlr3BitsetLoad(ex->expectingSet) : nullptr;
    if (expected == nullptr || expected->size(expected) == 0) {
        out += "Didn't seem to be expecting anything here\n";
    } else {
        int listed = 0;
        ANTLR3_UINT32 bits = expected->numBits(expected);
        for (ANTLR3_UINT32 type = 1; type < bits && listed < 8; ++type) {
            const char* name = token_name(token_names, type);
            if (name == nullptr || !expected->isMember(expected, type)) continue;
            out += format_text("%s%s", listed > 0 ? ", " : "", name);
            ++listed;
        }
        out += "\n";
    }
    if (expected != nullptr) expected->free(expected);
    std::fputs(out.c_str(), stderr);
}

}  // namespace

extern "C" void show_parse_error(pANTLR3_BASE_RECOGNIZER recognizer, pANTLR3_UINT8* token_names) {
    pANTLR3_EXCEPTION ex = recognizer->state->exception;
    if (ex == nullptr) return;
    const ParserHostOps& host = parser_host_ops();
    std::u16string file = error_file(recognizer, ex);
    int line = static_cast<int>(ex->line);

    std::string position = position_line(recognizer, ex);
    if (!position.empty()) host.report(LOG_ERROR, file, line, position.c_str());
    host.report(LOG_ERROR, file, line, kind_line(ex, token_names).c_str());
    if (ex->type == ANTLR3_MISMATCHED_SET_EXCEPTION) write_expected_set(ex, token_names);
}
