#include "host/startup/runtime_options.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "host/startup/quorel_context.h"
#include "support/core/runtime_switches.h"

void OptionParser::report(const char* format, ...) const {
    if (!print_errors_) return;
    char buffer[128];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::fputs(buffer, stderr);
    std::fputc('\n', stderr);
}

int OptionParser::parse_command_line_options(int argc, char* const* argv, const char* short_options,
                                             const LongOption* table, int* index) {
    value_ = nullptr;
    if (!cluster_) {
        if (next_index_ >= argc) return -1;
        const char* arg = argv[next_index_];
        if (!arg || arg[0] != '-' || arg[1] == '\0') return -1;
        if (arg[1] == '-') {
            ++next_index_;
            if (arg[2] == '\0') return -1;
            return parse_long(argc, argv, arg + 2, table, index);
        }
        cluster_ = arg + 1;
    }
    return parse_short(argc, argv, short_options ? short_options : "");
}

int OptionParser::parse_long(int argc, char* const* argv, const char* text, const LongOption* table,
                             int* index) {
    const char* equals = std::strchr(text, '=');
    size_t length = equals ? size_t(equals - text) : std::strlen(text);

    // An exact name wins wherever it stands; otherwise exactly one prefix match is needed.
    int match = -1;
    bool ambiguous = false;
    for (int i = 0; table && table[i].name; ++i) {
        if (std::strncmp(table[i].name, text, length) != 0) continue;
        if (std::strlen(table[i].name) == length) {
            match = i;
            ambiguous = false;
            break;
        }
        if (match == -1) match = i;
        else ambiguous = true;
    }
    if (ambiguous) {
        report("ambiguous option -- %.*s", int(length), text);
        return '?';
    }
    if (match == -1) {
        report("unknown option -- %s", text);
        return '?';
    }
    const LongOption& option = table[match];
    if (option.has_arg == kNoArgument && equals) {
        report("option doesn't take an argument -- %.*s", int(length), text);
        return '?';
    }
    if (option.has_arg == kRequiredArgument) {
        if (equals) {
            value_ = equals + 1;
        } else if (next_index_ < argc) {
            value_ = argv[next_index_++];
        } else {
            report("option requires an argument -- %s", text);
            return '?';
        }
    }
    if (index) *index = match;
    if (option.flag) {
        *option.flag = option.val;
        return 0;
    }
    return option.val;
}

int OptionParser::parse_short(int argc, char* const* argv, const char* short_options) {
    char c = *cluster_++;
    bool last_in_cluster = *cluster_ == '\0';
    const char* known = c == ':' ? nullptr : std::strchr(short_options, c);
    if (!known) {
        report("unknown option -- %c", c);
    } else if (known[1] == ':') {
        if (!last_in_cluster) {
            value_ = cluster_;
        } else if (next_index_ + 1 < argc) {
            value_ = argv[++next_index_];
        } else {
            report("option requires an argument -- %c", c);
            c = '?';
        }
        last_in_cluster = true;
    }
    if (last_in_cluster) {
        cluster_ = nullptr;
        ++next_index_;
    }
    return known ? c : '?';
}

namespace {

constexpr const char* kOptionNames[kRuntimeOptionCount] = {
    "renderer", "compile", "touch", "output",
    "show-ast", "only-ast", "show-llvm", "only-llvm", "show-globals", "show-scene-tree",
    "show-orphans", "show-events", "show-all-events", "show-types", "show-internal", "use-dot",
    "show-sql", "show-http", "show-load-times", "all-warnings", "show-timing", "show-memory",
    "stress-gc", "fullscreen", "vsync", "fsaa", "debug-renderer", "show-std-lib", "strict",
};

constexpr int kFirstSwitch = 4;
constexpr int kShowMemory = 21;
constexpr int kShowStdLib = 27;

// The byte of each switch, in table order; null for the two the start-up acts on itself.
constexpr uint8_t RuntimeSwitches::*kSwitchBytes[kRuntimeOptionCount - kFirstSwitch] = {
    &RuntimeSwitches::show_ast, &RuntimeSwitches::only_ast, &RuntimeSwitches::show_llvm,
    &RuntimeSwitches::only_llvm, &RuntimeSwitches::show_globals, &RuntimeSwitches::show_scene_tree,
    &RuntimeSwitches::show_orphans, &RuntimeSwitches::show_events, &RuntimeSwitches::show_all_events,
    &RuntimeSwitches::show_types, &RuntimeSwitches::show_internal, &RuntimeSwitches::use_dot,
    &RuntimeSwitches::show_sql, &RuntimeSwitches::show_http, &RuntimeSwitches::show_load_times,
    &RuntimeSwitches::all_warnings, &RuntimeSwitches::show_timing, nullptr /* show-memory */,
    &RuntimeSwitches::stress_gc, &RuntimeSwitches::fullscreen, &RuntimeSwitches::vsync,
    &RuntimeSwitches::fsaa, &RuntimeSwitches::debug_renderer, nullptr /* show-std-lib */,
    &RuntimeSwitches::strict,
};

}  // namespace

const char* runtime_option_name(int index) {
    return index >= 0 && index < kRuntimeOptionCount ? kOptionNames[index] : nullptr;
}

namespace {

// The runtime option table; each switch stores 1 in its entry of switches.
void build_option_table(LongOption (&table)[kRuntimeOptionCount + 1], int (&switches)[kRuntimeOptionCount]) {
    for (int i = 0; i < kRuntimeOptionCount; ++i) {
        bool is_switch = i >= kFirstSwitch;
        table[i] = {kOptionNames[i], is_switch ? kNoArgument : kRequiredArgument,
                    is_switch ? &switches[i] : nullptr, is_switch ? 1 : 0};
    }
    table[kRuntimeOptionCount] = {};
}

}  // namespace

std::string peek_renderer_option(int argc, char* const* argv) {
    int switches[kRuntimeOptionCount] = {};
    LongOption table[kRuntimeOptionCount + 1];
    build_option_table(table, switches);
    OptionParser parser;
    parser.set_print_errors(false);
    std::string renderer = "auto";
    int index = -1;
    for (int result; (result = parser.parse_command_line_options(argc, argv, "", table, &index)) != -1;)
        if (result == 0 && index == kRendererOption) renderer = parser.value();
    return renderer;
}

RuntimeOptionsResult apply_runtime_options(QuorelContext& context, RuntimeSwitches& switch_bytes, int argc,
                                           char* const* argv) {
    int switches[kRuntimeOptionCount] = {};
    LongOption table[kRuntimeOptionCount + 1];
    build_option_table(table, switches);

    OptionParser parser;
    int index = -1;
    for (int result; (result = parser.parse_command_line_options(argc, argv, "", table, &index)) != -1;) {
        if (result != 0) continue;  // errors were reported; parsing goes on
        const char* value = parser.value();
        switch (index) {
        case kRendererOption: context.renderer_option = value; break;
        case kCompileOption: context.compile_option = value; break;
        case kTouchOption: context.touch_option = value; break;
        case kOutputOption:
            context.output_options.emplace_back(value);
            context.llvm_arguments.emplace_back("-info-output-file");
            context.llvm_arguments.emplace_back(value);
            break;
        default: break;
        }
    }

    RuntimeOptionsResult result;
    result.first_argument = parser.next_index();
    result.show_memory = switches[kShowMemory] != 0;
    result.show_std_lib = switches[kShowStdLib] != 0;
    for (int i = kFirstSwitch; i < kRuntimeOptionCount; ++i) {
        uint8_t RuntimeSwitches::*byte = kSwitchBytes[i - kFirstSwitch];
        if (byte && switches[i]) switch_bytes.*byte = 1;
    }
    return result;
}

bool output_option_is_console(const std::string& value) {
    static const char kConsole[] = "stdout";
    if (value.size() < 6) return false;
    for (int i = 0; i < 6; ++i) {
        char c = value[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != kConsole[i]) return false;
    }
    return true;
}
