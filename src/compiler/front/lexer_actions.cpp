// The lexer's include action (see lexer_actions.h).
#include "compiler/front/lexer_actions.h"

#include <string>

#include "compiler/front/include_context.h"
#include "compiler/front/script_tokens.h"
#include "compiler/front/syntax_tree.h"
#include "support/core/error_log.h"
#include "support/core/text_codecs.h"

extern "C" void lexer_include_statement(pANTLR3_LEXER lexer, pANTLR3_COMMON_TOKEN name, int once) {
    // The include line goes to the hidden channel whether or not a file is included.
    pANTLR3_RECOGNIZER_SHARED_STATE state = lexer->rec->state;
    state->channel = HIDDEN;

    std::string quoted = name == nullptr ? std::string() : antlr_text(name->getText(name));
    if (quoted.empty()) return;

    pANTLR3_STACK pushed = state->streams;
    if (pushed != nullptr && pushed->size(pushed) >= static_cast<ANTLR3_UINT32>(IncludeStreams::kMaxDepth)) {
        std::u16string shown = utf8_string_to_wide(quoted);
        log_printf(LOG_ERROR, "include of %ls skipped: includes nested more than %d deep.", shown.c_str(),
                   IncludeStreams::kMaxDepth);
        return;
    }

    pANTLR3_INPUT_STREAM from = lexer->input;
    IncludeStreams* streams = active_include_streams();
    const int failures_before = streams != nullptr ? streams->failures() : 0;
    pANTLR3_INPUT_STREAM input =
        once ? lexer_open_include_once(from, quoted.c_str()) : lexer_open_include(from, quoted.c_str());
    if (input == nullptr) {
        // A module that is missing leaves its definitions out of the program: that stops the load
        // like any text the lexer could not read.
        if (streams == nullptr || streams->failures() != failures_before) {
            ++state->errorCount;
            std::u16string shown = utf8_string_to_wide(quoted.substr(1, quoted.size() - 2));
            log_printf(LOG_ERROR, "%s(%u) : file '%ls' not found.", antlr_text(from->fileName).c_str(),
                       static_cast<unsigned>(state->tokenStartLine), shown.c_str());
        }
        return;
    }

    // Switching streams drops the token under construction, so the include line's token is made
    // now, over the including stream, and put back as the token to deliver afterwards.
    state->type = STATEMENT_INCLUDE;
    pANTLR3_COMMON_TOKEN line_token = lexer->emit(lexer);
    lexer->pushCharStream(lexer, input);
    state->token = line_token;
}
