// Start-up before the program's own code runs: the program's globals and QuorelContext::initApp.
//
// The platform profile is the one the programs were written for: a 32-bit process on Windows 7
// (`_win32`, `_windows_7`), without desktop composition (`_aero` clear).
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "builtins/builtin_library.h"
#include "host/startup/llvm_options.h"
#include "host/startup/quorel_context.h"
#include "objects/system/system_object.h"
#include "objects/system/window_object.h"
#include "host/startup/renderer_choice.h"
#include "host/startup/runtime_options.h"
#include "host/startup/start_package.h"
#include "host/startup/start_script.h"
#include "host/startup/startup_hooks.h"
#include "platform/window/gui_application.h"
#include "platform/ipc/ipc_log_transport.h"
#include "support/core/runtime_switches.h"
#include "support/text/path_text.h"
#include "support/core/clock.h"
#include "support/core/error_log.h"
#include "support/core/text_codecs.h"
#include "support/text/version_text.h"

namespace {

// The working folder with slashes; at most 2048 characters (of up to four UTF-8 bytes each).
std::u16string working_folder() {
    char buffer[2048 * 4];
    if (!getcwd(buffer, sizeof(buffer))) return {};
    return path_to_forward_slashes(utf8_cstr_to_wide(buffer));
}

}  // namespace

void QuorelContext::register_globals(const Globals& globals) {
    system = globals.system;
    io = globals.io;
    window = globals.window;
    program = globals.program;
    service_manager = globals.service_manager;
    for (int i = 0; i < PREDEFINED_FLAG_COUNT; ++i) flags[i] = globals.flags[i];
}

void QuorelContext::set_flag(PredefinedFlag which, bool value) {
    if (which >= 0 && which < PREDEFINED_FLAG_COUNT && flags[which]) *flags[which] = value ? 1 : 0;
}

bool QuorelContext::flag(PredefinedFlag which) const {
    return which >= 0 && which < PREDEFINED_FLAG_COUNT && flags[which] && *flags[which] != 0;
}

void QuorelContext::initApp(int argc, char** argv) {
    // The command line as given, before the toolkit takes its own arguments out of argv.
    arguments.clear();
    for (int i = 0; i < argc; ++i) arguments.push_back(utf8_cstr_to_wide(argv[i]));
    exe_path = arguments.empty() ? std::u16string() : path_to_forward_slashes(arguments[0]);

    // The application object: a windowless program's opens no display unless the user named a
    // platform for it (its screens and clipboard are then that platform's); a program with windows
    // but without a display gets the offscreen platform, which must be chosen before the object exists.
    std::string renderer = peek_renderer_option(argc, argv);
    const bool windowless = renderer_is_windowless(renderer);
    choose_gui_platform(windowless);
    qt_argc_ = argc;
    gui_application_create(&qt_argc_, argv, windowless && !gui_platform_named());
    argc = qt_argc_;
    // A "none" program never runs the event loop, so a worker's request to end the process (a second
    // instance of a single-instance program) could not be carried out through it while main runs:
    // without the hook the request ends the process at once.
    if (!renderer_is_none(renderer)) install_startup_hooks();

    ErrorLog::instance()->add_sink(std::make_shared<IPCOutputLogSink>(make_ipc_log_transport()));

    set_flag(FLAG_WIN32, true);
    set_flag(FLAG_WINDOWS_7, true);

    std::vector<std::string> llvm_args{argc > 0 ? argv[0] : "quorel"};
    llvm_arguments.clear();
    output_options.clear();
    RuntimeOptionsResult options = apply_runtime_options(*this, runtime_switches(), argc, argv);
    // The test clock: frames step script time by a fixed amount instead of following the wall clock.
    script_clock_set_fixed_step(script_clock_step_from_environment());
    for (const std::string& output : output_options) {
        if (output_option_is_console(output))
            ErrorLog::instance()->add_sink(std::make_shared<ConsoleOutputLogSink>());
        else
            ErrorLog::instance()->add_sink(std::make_shared<FileOutputLogSink>(output.c_str()));
    }
    llvm_args.insert(llvm_args.end(), llvm_arguments.begin(), llvm_arguments.end());

    if (options.show_std_lib) {
        std::string text = builtin_declarations_text();
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        std_lib_shown = true;
        return;
    }
    if (runtime_switches().show_timing) {
        ErrorLog::instance()->add_decorator(std::make_shared<TimingDecorator>());
        llvm_args.emplace_back("-time-passes");
    }
    if (options.show_memory) ErrorLog::instance()->add_decorator(std::make_shared<MemUsageDecorator>());
    if (llvm_args.size() > 1) parse_llvm_arguments(llvm_args, "quorel2 llvm modular optimizer\n");

    int index = options.first_argument;
    start_script = start_script_from_arguments(argc, argv, &index);
    start_folder = working_folder();
    version = module_file_version();
    log_printf(LOG_INFO, "%s version %s", "quorel2", wide_to_utf8_string(version).c_str());
    // SYSTEM.path is the folder of the program file itself, as the original platform reports it: a
    // program started by a bare name (found on PATH) or a relative one must not take the working
    // folder for its own, since the programs start their siblings from there.
    std::u16string program_file = running_executable();
    system_object_init(reinterpret_cast<SYSTEM*>(system), program_file.empty() ? exe_path : program_file,
                       start_folder);
    // WINDOW starts in its initial state here, before the program's code runs: the main window is
    // built from it after the initialise function, so what that function sets (type, size, frame
    // margins) is what the window gets.
    if (window) C1__v__PZ6WINDOW(reinterpret_cast<WINDOW*>(window));

    if (start_script.empty()) start_script = default_start_script();
    start_script = enter_start_script_folder(start_script);
    // The splash screen is shown here once the window classes exist.

    if (has_extension(start_script, {u".qrl", u".qrb"})) start_script = open_start_package(start_script);
}
