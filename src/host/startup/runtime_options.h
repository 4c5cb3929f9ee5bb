// The runtime options every program accepts on its command line, before its own arguments.
//
// OptionParser walks an argument vector by the long-option rules below and stops at the first
// argument that is not an option; nothing after that argument is ever looked at, so the program's
// own arguments stay untouched. Option errors never stop parsing: each is one message on standard
// error and a "?" result, and the caller goes on with the next argument. The parser never reads
// an option's value; what a renderer, touch driver or output value means is decided by its user.
//
// Rules of one step (parse_command_line_options):
//   - past the last argument, an argument not beginning with "-", or a lone "-": the end (-1); the
//     next index stays on that argument; "--" is consumed and ends parsing;
//   - "--name[=value]": the table is searched for names beginning with the given name; an exact
//     name wins, one prefix match is taken, two give "ambiguous option -- NAME", none
//     "unknown option -- TEXT" (everything after "--"); a switch given "=value" gives
//     "option doesn't take an argument -- NAME"; a value option takes the text after "=" or else
//     the whole next argument, whatever it looks like; without one it gives
//     "option requires an argument -- NAME";
//   - "-abc": a cluster of short options, one per character; a character not in the short-option
//     string gives "unknown option -- c"; the argument is consumed after its last character.
// Every message is formatted into 128 bytes (longer ones are cut), written literally and followed
// by a newline.
#pragma once

#include <string>

class QuorelContext;
struct RuntimeSwitches;

// One entry of a long-option table; a table ends with an entry whose name is null.
struct LongOption {
    const char* name;
    int has_arg;  // kNoArgument or kRequiredArgument
    int* flag;    // when set, a match stores `val` here and the step returns 0; else it returns `val`
    int val;
};

constexpr int kNoArgument = 0;
constexpr int kRequiredArgument = 1;

class OptionParser {
public:
    // One step of parsing. Returns -1 at the end of the options; for a matched long option the
    // entry's index in *index (when index is not null) and 0 or the entry's value (see LongOption);
    // for a short option in `short_options` its character; '?' (63) for an error, after the
    // message. A value taken by the step is in value() until the next step.
    // In `short_options` a character followed by ":" requires a value: the rest of its cluster or
    // else the next argument ("option requires an argument -- c" when there is none).
    int parse_command_line_options(int argc, char* const* argv, const char* short_options,
                                   const LongOption* table, int* index);

    // The index of the next argument to look at; after the end, the first argument that is not an
    // option (or argc).
    int next_index() const { return next_index_; }
    // The value of the option the last step matched; null when it took none.
    const char* value() const { return value_; }
    // Messages are printed unless switched off here.
    void set_print_errors(bool on) { print_errors_ = on; }

private:
    int parse_long(int argc, char* const* argv, const char* text, const LongOption* table, int* index);
    int parse_short(int argc, char* const* argv, const char* short_options);
    void report(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    int next_index_ = 1;
    const char* cluster_ = nullptr;  // the next character of a short-option cluster; null between arguments
    const char* value_ = nullptr;
    bool print_errors_ = true;
};

// Indexes of the four value options in the runtime option table (the switches follow from 4).
enum RuntimeValueOption : int { kRendererOption = 0, kCompileOption = 1, kTouchOption = 2, kOutputOption = 3 };
constexpr int kRuntimeOptionCount = 29;

// The name of runtime option `index` (0..28), e.g. "renderer", "show-ast"; null outside that range.
const char* runtime_option_name(int index);

// What the runtime options asked for that the start-up acts on itself rather than keeping.
struct RuntimeOptionsResult {
    int first_argument = 1;     // the index of the first argument that is not a runtime option
    bool show_memory = false;   // add the memory-usage decorator to the log
    bool show_std_lib = false;  // print the built-in declarations and end the start-up
};

// Parses the runtime options at the front of argv (argv[0] is the program) into `context`: the
// value options into renderer_option, compile_option, touch_option and output_options (each
// output value also adds "-info-output-file" and the value to llvm_arguments), switches into
// `switch_bytes` (a switch only ever sets its byte). Errors are reported and skipped.
RuntimeOptionsResult apply_runtime_options(QuorelContext& context, RuntimeSwitches& switch_bytes, int argc,
                                           char* const* argv);

// The renderer value the runtime options at the front of argv give ("auto" when none), found
// without reporting anything: start-up needs it before the options are applied.
std::string peek_renderer_option(int argc, char* const* argv);

// Whether an output value names the console rather than a file: its first six characters are
// "stdout" in any case ("STDOUTX" is the console, "std" is a file).
bool output_option_is_console(const std::string& value);
