// The script natives that reach outside the script: output to the log, source positions, clocks
// and sleeping, the network state, the message box, the clipboard, the named-section profiler and
// the runtime's shared scratch buffer.
//
// Strings follow the value model: a null string is the empty string, results are new strings the
// caller owns (null for the empty result). The profiler's stack and table and the scratch buffer are
// process-wide and unlocked: they belong to the main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "support/values/string_utils.h"

extern "C" {
// Logs the text at USER with "%ls"; a null string logs "(null)".
void print__v__PZ6string(const string* text);
// count strings (first among them): their concatenation at USER, "(null)" for each null one.
void print__v__PZ6stringz(int32_t count, const string* first, ...);
// As print__v__PZ6stringz, the line ended with a line feed.
void println__v__PZ6stringz(int32_t count, const string* first, ...);
// Logs the text at DEBUG1; a null string logs "(null)".
void debug__v__PZ6string(const string* text);
// Logs "file:line" at DEBUG1; a null file name is written as "(null)". Notes the position for the
// fault guard's report.
void source__v__PKci(const char* file, int32_t line);
// Logs "array index out of bounds." at WARN: generated code calls it when an index of a fixed-size
// array falls outside the array.
void array_index_out_of_bounds__v__v();
// The same warning with the script position, as the compiler's messages give it: "FILE(LINE) : array
// index out of bounds." (a null file name is written as "(null)").
void array_index_out_of_bounds__v__PKci(const char* file, int32_t line);
// Logs "a deleted object was used." at ERROR and faults: generated code calls it when a member of a
// deleted object is about to be used, so the running statement ends as one that read through null
// would (the fault guard around the script reports it with the script position). Never returns.
[[noreturn]] void deleted_object_used__v__v();
// Flushes every open C stream.
void flushall__v__v();
// Stops in an attached debugger; does nothing when no debugger traces the process.
void debugbreak__v__v();

// Suspends the calling thread for the milliseconds.
void sleep__v__j(uint32_t ms);
// Milliseconds of the runtime's clock, as uint32 / with fractions.
uint32_t uptime__j__v();
double fuptime__d__v();
// Whether the machine reports a route to other networks.
bool is_online__b__v();
// Whether the session's end or Ctrl+C asked the program to end (SIGTERM, SIGINT or SIGHUP).
bool session_ending__b__v();

// Shows a modal message box without owner, the flags passed on as the box's style; the code of
// the pressed button, 0 when no box could be shown.
int32_t message_box__i__PZ6stringPZ6stringi(const string* title, const string* text, int32_t flags);
// Puts the text on the clipboard; nothing happens when the clipboard cannot be reached.
void to_clipboard__v__PZ6string(const string* text);
// The clipboard's text; null when there is none or the clipboard cannot be reached.
string* from_clipboard__PZ6string__v();

// Starts a timed section: pushes the performance counter (the name is not used).
void profile_enter__v__PKc(const char* name);
// Ends the innermost timed section and adds its seconds to the entry of the name (a null name is
// the empty name). Without an open section nothing is timed and a warning is logged.
void profile_leave__v__PKc(const char* name);
}

extern "C" {
// The runtime's banner with every "(c)" written as the sign U+00A9.
string* copyright_info__PZ6string__v();
}

// A timed entry of the profiler: total seconds and the number of sections added.
struct ProfileEntry {
    float seconds = 0;
    int32_t count = 0;
};
// The entry of a name; false when none was recorded.
bool profile_entry(const std::string& name, ProfileEntry* entry);
// Logs the timing table at INFO, one line per name in name order ("%-40.40s %f %-8d" with the name,
// its total seconds and its count), then the same with "TOTAL" and the sums.
void log_timing_table();
// Builds the profiler's empty table and stack / destroys them (the library's globals).
void profiler_build();
void profiler_destroy();

// A process-wide buffer of at least size bytes: it grows to exactly a larger request (keeping its
// contents) and is never shrunk or freed. Null when it cannot grow (the old buffer is kept).
void* scratch_buffer(size_t size);
