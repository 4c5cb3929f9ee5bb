// quorel2: the development host. It runs a program from its script source through the same
// start-up exports a compiled program uses, and offers the front end's dumps:
//   quorel2 [runtime options] [FILE.u|FILE.qrl|FILE.qrb] [program arguments]
//   --show-std-lib            prints the built-in declarations and ends;
//   --only-ast                prints the syntax tree of the start script (through the log) and ends;
//   --show-ast                prints the tree of every compiled text and runs the program as usual;
//   --compile FILE            writes the program as bitcode instead of running it (tools/quorelc).
// It installs the script loader before the start-up.
// Its system objects live in scanned memory that is never freed, sized by the runtime's exports.
#include <cstdint>
#include <string>

#include "compiler/front/include_context.h"
#include "compiler/front/script_load_parse.h"
#include "host/startup/quorel_context.h"
#include "host/loading/script_loading.h"
#include "host/startup/startup_exports.h"
#include "support/core/gc.h"
#include "support/core/runtime_switches.h"

namespace {

uint8_t g_flags[PREDEFINED_FLAG_COUNT];

object* system_object(int32_t size) { return static_cast<object*>(gc_alloc_uncollectable(size, __FILE__, __LINE__)); }

// Prints the start script's tree (only-ast); 0 when the script could be read.
int print_syntax_tree(const QuorelContext& context) {
    IncludeContext includes;
    std::string bytes;
    bool readable = includes.read(context.start_script, bytes);
    parse_file_for_compile(context.start_script, includes);  // the tree, or that the file is missing
    return readable ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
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
        result = print_syntax_tree(context);
    else
        result = startJittedApp();
    shutdownApp();
    return result;
}
