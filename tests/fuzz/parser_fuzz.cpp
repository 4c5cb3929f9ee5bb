// libFuzzer target for the script front end: any bytes go through the lexer's token listing, the
// parser and the tree dump. Include files are never opened (no include context), so the target
// touches no file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "compiler/front/ast_dump.h"
#include "compiler/front/parser_callbacks.h"
#include "compiler/front/script_lexer.h"
#include "compiler/front/script_parse.h"

namespace {

void quiet_report(int, const std::u16string&, int, const char*) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        ParserHostOps ops = parser_default_host_ops();
        ops.report = quiet_report;
        parser_set_host_ops(ops);
        return true;
    }();
    (void)quiet;

    std::string text(reinterpret_cast<const char*>(data), size);
    lex_script(text, "fuzz.u", nullptr);
    std::unique_ptr<ScriptParse> parse = ScriptParse::run(text, "fuzz.u", nullptr);
    if (parse != nullptr) {
        std::vector<std::string> lines;
        dump_ast_lines(parse->tree(), 0, lines);
    }
    return 0;
}
