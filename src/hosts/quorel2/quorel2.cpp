// quorel2: the development host. It runs a program from its script source through the same
// start-up exports a compiled program uses, and offers the front end's dumps:
//   quorel2 [runtime options] [FILE.u|FILE.qrl|FILE.qrb] [program arguments]
//   --show-std-lib            prints the built-in declarations and ends;
//   --only-ast                prints the syntax tree of the start script (through the log) and ends;
//   --show-ast                prints the tree of every compiled text and runs the program as usual;
//   --compile FILE            writes the program as bitcode instead of running it (tools/quorelc);
//   -I DIR, --depfile FILE    the compiler's include folders and dependency file, and --help
//                             (compiler_options.h).
// It installs the script loader before the start-up.
// Its system objects live in scanned memory that is never freed, sized by the runtime's exports.
#include <cstdint>
#include <string>

#include "compiler/front/include_context.h"
#include "compiler/front/script_load_parse.h"
#include "host/startup/quorel_context.h"
#include "host/loading/script_loading.h"
#include "host/startup/startup_exports.h"
#include "hosts/quorel2/compiler_options.h"
#include "support/core/gc.h"
#include "support/core/runtime_switches.h"

namespace {

uint8_t g_flags[PREDEFINED_FLAG_COUNT];

object* system_object(int32_t size) { return static_cast<object*>(gc_alloc_uncollectable(size, __FILE__, __LINE__)); }

// Prints the start script's tree (only-ast); 0 when the script could be read.
int print_syntax_tree(const QuorelContext& context, const CompilerOptions& options) {
    IncludeContext includes;
    includes.set_search_folders(options.include_folders);
    std::string bytes;
    bool readable = includes.read(context.start_script, bytes);
    parse_file_for_compile(context.start_script, includes);  // the tree, or that the file is missing
    return readable ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    CompilerOptions compiler = take_compiler_options(argc, argv);
    if (compiler.help) {
        print_quorel2_help(stdout);
        return 0;
    }
    if (compiler.failed) return 2;
    set_include_search_folders(compiler.include_folders);

    Globals globals{};
    globals.system = system_object(sizeOfSYSTEM());
    globals.io = system_object(sizeOfIO());
    globals.window = system_object(sizeOfWINDOW());
    globals.program = system_object(sizeOfPROGRAM());
    globals.service_manager = reinterpret_cast<SERVICE_MANAGER*>(system_object(sizeOfSERVICEMANAGER()));
    for (int i = 0; i < PREDEFINED_FLAG_COUNT; ++i) globals.flags[i] = &g_flags[i];

    registerGlobals(globals);
    install_script_loader();
    initApp(argc, argv);
    const QuorelContext& context = *QuorelContext::instance();
    int result = 0;
    if (context.std_lib_shown)
        result = 0;
    else if (runtime_switches().only_ast)
        result = print_syntax_tree(context, compiler);
    else
        result = startJittedApp();
    if (!compiler.depfile.empty()) {
        const std::string& target = compiler.depfile_target.empty() ? context.compile_option : compiler.depfile_target;
        if (!write_dependency_file(compiler.depfile, target, script_files_read()) && result == 0) result = 1;
    }
    shutdownApp();
    return result;
}
