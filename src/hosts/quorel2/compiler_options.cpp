// The development host's own options (see compiler_options.h).
#include "hosts/quorel2/compiler_options.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "host/startup/runtime_options.h"
#include "support/core/text_codecs.h"

namespace {

// Normalising works on the text alone: "." and ".." are folded without looking at symbolic links.
// When the absolute path cannot be formed, the path is returned as given.
std::string absolute_path(const std::string& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

// Whether the runtime option written as "--text" (no "=") takes the next argument as its value:
// the name it stands for (exact, or the one name it begins) is one of the value options.
bool runtime_option_takes_value(const char* text) {
    // The text comes without its leading dashes. An abbreviation counts only when exactly one name
    // begins with it: "show" begins several names, so it takes no value here.
    size_t length = std::strlen(text);
    int match = -1, matches = 0;
    for (int i = 0; const char* name = runtime_option_name(i); ++i) {
        if (std::strncmp(name, text, length) != 0) continue;
        // An exact name decides at once, even if longer names begin with it. The test by index
        // relies on the value options standing first in the runtime's table, up to and including
        // kOutputOption.
        if (std::strlen(name) == length) return i <= kOutputOption;
        match = i;
        ++matches;
    }
    return matches == 1 && match <= kOutputOption;
}

// The value of "--name=value" or "--name value" at argv[*i] (moving *i past a separate value);
// null when the argument is not that option.
const char* long_value(const char* name, int argc, char** argv, int* i, bool* missing) {
    const char* arg = argv[*i];
    size_t length = std::strlen(name);
    if (std::strncmp(arg, name, length) != 0) return nullptr;
    // "--depfile=" returns a pointer to an empty string, not null, so the option still counts as
    // recognised and is taken out.
    if (arg[length] == '=') return arg + length + 1;
    // Only a full name may pass: "--depfile-target" compared with "--depfile" has '-' at this
    // position, so it is refused here and reaches its own branch in the caller.
    if (arg[length] != '\0') return nullptr;
    if (*i + 1 >= argc) {
        *missing = true;
        // The empty string is not null, so the caller enters the option's branch and consumes it;
        // the missing flag tells this case from a value given as empty.
        return "";
    }
    // The next argument is taken whatever it looks like, so "--depfile --help" names a file
    // "--help".
    return argv[++*i];
}

// One row of the help table. The name has no leading dashes and must equal the runtime's name
// exactly, since the help text is looked up by string comparison; the order of rows does not
// matter.
struct OptionHelp {
    const char* name;
    const char* text;
};

// What each runtime option does; an option missing here is listed by its name alone.
constexpr OptionHelp kRuntimeHelp[] = {
    {"renderer", "opengl (the default), null (frames without a window) or none (only main runs)"},
    {"compile", "write the program as bitcode to the file VALUE instead of running it (tools/quorelc)"},
    {"touch", "the touch driver to use"},
    {"output", "send the log to stdout or to the file VALUE (repeatable)"},
    {"show-ast", "print the syntax tree of every compiled text, then run"},
    {"only-ast", "print the syntax tree of the start script and end"},
    {"show-llvm", "print the generated module, then run"},
    {"only-llvm", "print the generated module and end"},
    {"show-globals", "print the start layer's globals as the program ends"},
    {"show-scene-tree", "print the scene tree"},
    {"show-orphans", "report strings and values the collector frees"},
    {"show-events", "log the events handlers receive (timers left out)"},
    {"show-all-events", "log every event handlers receive"},
    {"show-types", "print the type registry"},
    {"show-internal", "add the internal names to the printed types"},
    {"use-dot", "print trees in the dot format"},
    {"show-sql", "log the database statements"},
    {"show-http", "log the HTTP requests"},
    {"show-load-times", "log how long each file took to load"},
    {"all-warnings", "report every warning (unused parameters among them)"},
    {"show-timing", "log the start-up and run timings"},
    {"show-memory", "add the memory in use to each log line"},
    {"stress-gc", "collect at every allocation"},
    {"fullscreen", "open the main window full screen"},
    {"vsync", "wait for the display's refresh"},
    {"fsaa", "draw with full-scene anti-aliasing"},
    {"debug-renderer", "check the renderer's calls"},
    {"show-std-lib", "print the built-in declarations and end"},
    {"strict", "make names not defined, unknown types, ambiguous calls, statements without effect and methods defined twice errors"},
};

// Without this, a space would split one path into two names, '#' would start a comment and '$' a
// variable reference. The dollar is doubled instead of given a backslash, as make expects: "a$b.u"
// becomes "a$$b.u".
std::string escaped_for_make(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#' || c == '\\') out += '\\';
        if (c == '$') out += '$';
        out += c;
    }
    return out;
}

}  // namespace

// Filters argv in place. For "quorel2 -I lib --renderer none a.u -I x" the first "-I lib" is
// taken, the renderer pair is kept, and the scan stops at "a.u", so the later "-I x" stays with
// the program; argc goes from 8 to 6.
CompilerOptions take_compiler_options(int& argc, char** argv) {
    CompilerOptions options;
    // Slot 0, the program name, is kept. The write position never passes the read position, so
    // compacting overwrites only arguments that have already been read.
    int kept = 1;
    int i = 1;
    for (; i < argc; ++i) {
        const char* arg = argv[i];
        // A lone "-" also ends the scan, as it has no option letter.
        if (arg[0] != '-' || arg[1] == '\0') break;  // the start script: the program's own arguments follow
        // The "--" itself is not consumed; the copy after the loop keeps it for the runtime's own
        // option parser.
        if (std::strcmp(arg, "--") == 0) break;
        bool missing = false;
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            options.help = true;
        } else if (std::strncmp(arg, "-I", 2) == 0) {
            // The folder is either the rest of this argument or the whole next one; the increment
            // keeps the loop from reading that folder as the start script.
            const char* folder = arg[2] != '\0' ? arg + 2 : (i + 1 < argc ? argv[++i] : nullptr);
            if (folder == nullptr) missing = true;
            else options.include_folders.push_back(utf8_string_to_wide(absolute_path(folder)));
        } else if (const char* file = long_value("--depfile", argc, argv, &i, &missing)) {
            if (!missing) options.depfile = absolute_path(file);
        } else if (const char* target = long_value("--depfile-target", argc, argv, &i, &missing)) {
            if (!missing) options.depfile_target = target;
        } else {
            // A runtime option stays, with its value when it takes the next argument.
            argv[kept++] = argv[i];
            // The value must travel with its option: in "--renderer none -I lib a.u", leaving
            // "none" to the next round would end the scan there and "-I lib" would not be taken.
            if (arg[1] == '-' && !std::strchr(arg, '=') && runtime_option_takes_value(arg + 2) && i + 1 < argc)
                argv[kept++] = argv[++i];
            continue;
        }
        if (missing) {
            std::fprintf(stderr, "option requires an argument -- %s\n", arg);
            options.failed = true;
        }
    }
    for (; i < argc; ++i) argv[kept++] = argv[i];
    // The vector stays null-terminated at its new length. When nothing was taken, this rewrites
    // the terminator already at argv[argc].
    argv[kept] = nullptr;
    argc = kept;
    return options;
}

void print_quorel2_help(std::FILE* out) {
    std::fputs(
        "usage: quorel2 [options] [FILE.u|FILE.qrl|FILE.qrb] [program arguments]\n"
        "Runs a script program from its source, or compiles it (--compile; tools/quorelc makes a\n"
        "native program of it). Without a file it starts start.qrl or start.u of the working folder.\n"
        "\n"
        "Compiler options:\n"
        "  -I DIR                   look for include names in DIR after the including file's folder\n"
        "                           and the main script's folder (repeatable, searched in order)\n"
        "  --depfile FILE           write the script files the program was read from to FILE, as a\n"
        "                           make rule\n"
        "  --depfile-target NAME    the target that rule names (default: the --compile file)\n"
        "  --help                   print this text and end\n"
        "\n"
        "Runtime options (a compiled program takes those about running it):\n",
        out);
    // The runtime's own table drives the list, ending at its null name, so an option added there
    // is shown even before it has a help row.
    for (int i = 0; const char* name = runtime_option_name(i); ++i) {
        std::string shown = std::string("--") + name + (i <= kOutputOption ? " VALUE" : "");
        const char* text = "";
        for (const OptionHelp& help : kRuntimeHelp)
            if (std::strcmp(help.name, name) == 0) text = help.text;
        std::fprintf(out, "  %-24s %s\n", shown.c_str(), text);
    }
}

bool write_dependency_file(const std::string& path, const std::string& target, const std::vector<std::u16string>& files) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Writes to a stream that failed to open or failed earlier do nothing and leave it failed, so
    // no step here needs its own check. With no files the rule is just the target and a colon.
    out << escaped_for_make(target) << ':';
    for (const std::u16string& file : files) out << " \\\n  " << escaped_for_make(wide_to_utf8_string(file));
    out << '\n';
    // Closing flushes what is still buffered, so the test after it also catches an error that
    // appears only then, such as a full disk.
    out.close();
    if (out) return true;
    std::fprintf(stderr, "Cannot write the dependency file '%s'\n", path.c_str());
    return false;
}
