// The parse steps of loading a script (see script_load_parse.h).
#include "compiler/front/script_load_parse.h"

#include "compiler/front/ast_dump.h"
#include "compiler/front/include_context.h"
#include "support/core/error_log.h"
#include "support/core/runtime_switches.h"
#include "support/core/text_codecs.h"

std::unique_ptr<ScriptParse> parse_for_compile(std::string text, const std::string& name, IncludeContext& includes) {
    std::unique_ptr<ScriptParse> parse = ScriptParse::run(std::move(text), name, &includes);
    if (parse == nullptr) return nullptr;

    if (runtime_switches().show_ast || runtime_switches().only_ast) dump_ast(parse->tree(), 0);
    if (runtime_switches().only_ast && !runtime_switches().only_llvm) return nullptr;

    // Text the lexer could not read is missing from the tree, so its errors stop the load too.
    const int errors = parse->error_count() + parse->lexer_error_count();
    if (errors != 0) {
        log_printf(LOG_ERROR, "%d error(s) detected, can't execute", errors);
        return nullptr;
    }
    return parse;
}

std::unique_ptr<ScriptParse> parse_file_for_compile(const std::u16string& path, IncludeContext& includes) {
    std::string text;
    if (!includes.read(path, text)) {
        log_printf(LOG_ERROR, "file '%ls' not found.", path.c_str());
        return nullptr;
    }
    return parse_for_compile(std::move(text), wide_to_utf8_string(path), includes);
}
