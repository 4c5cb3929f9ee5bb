// quorel_script_runner: compiles one script file and runs it through the just-in-time engine.
//
// Takes the runtime's command line (runtime options, then the script): --output stdout sends the
// log, and with it everything the script prints, to standard output in order; the renderer and the
// other options are read as the runtime reads them. A script inside the current folder is named by
// its path relative to it in messages, so that expected outputs do not depend on where the tree is.
// Exits 0 when the script compiled and ran, 1 when it had errors, 2 without a script; the process
// ends without the library's unload report (its statistics vary with allocation details).
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "compiler/codegen/script_compile.h"
#include "host/quorel_context.h"
#include "host/runtime_options.h"
#include "support/error_log.h"

int main(int argc, char** argv) {
    QuorelContext& context = *QuorelContext::instance();
    RuntimeOptionsResult options = apply_runtime_options(context, argc, argv);
    for (const std::string& output : context.output_options) {
        if (output_option_is_console(output))
            ErrorLog::instance()->add_sink(std::make_shared<ConsoleOutputLogSink>());
        else
            ErrorLog::instance()->add_sink(std::make_shared<FileOutputLogSink>(output.c_str()));
    }
    if (options.first_argument >= argc) {
        std::fprintf(stderr, "usage: %s [runtime options] SCRIPT.u\n", argv[0]);
        return 2;
    }
    std::string path = argv[options.first_argument];
    std::string here = std::filesystem::current_path().string() + "/";
    if (path.compare(0, here.size(), here) == 0) path = path.substr(here.size());
    ScriptRunOutcome outcome = compile_and_run_file(path);
    std::fflush(nullptr);
    _exit(outcome.compiled && outcome.ran ? 0 : 1);
}
