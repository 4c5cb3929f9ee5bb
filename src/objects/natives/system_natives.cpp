// Output, clocks, the network state, message box and clipboard, profiler and scratch buffer.
#include "objects/natives/system_natives.h"

#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <vector>

#include "platform/window/clipboard.h"
#include "support/core/clock.h"
#include "platform/system/host_info.h"
#include "platform/window/message_box.h"
#include "platform/window/session_end.h"
#include "support/core/error_log.h"
#include "support/core/fault_guard.h"
#include "support/core/global_slot.h"
#include "support/core/gc.h"
#include "support/text/version_text.h"

namespace {

std::u16string text_or_null(const string* s) { return s ? string_to_wstring(s) : std::u16string(u"(null)"); }

// Logs the concatenation of count strings (the first given, the rest from the list) at USER with
// the format.
void log_joined(const char16_t* format, int32_t count, const string* first, va_list rest) {
    std::u16string text;
    if (count >= 1) text += text_or_null(first);
    for (int32_t i = 1; i < count; ++i) text += text_or_null(va_arg(rest, const string*));
    log_wprintf(LOG_USER, format, text.c_str());
}

// Whether a debugger traces the process (a non-zero TracerPid in the process status).
bool debugger_attached() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("TracerPid:", 0) == 0) return std::atoi(line.c_str() + 10) != 0;
    return false;
}

struct Profiler {
    std::map<std::string, ProfileEntry> table;  // by narrow name
    std::vector<int64_t> open_sections;          // performance counter at each profile_enter
};
GlobalSlot<Profiler> g_profiler;

void* g_scratch = nullptr;
size_t g_scratch_size = 0;

}  // namespace

extern "C" {

void print__v__PZ6string(const string* text) { log_wprintf(LOG_USER, u"%ls", text_or_null(text).c_str()); }

void print__v__PZ6stringz(int32_t count, const string* first, ...) {
    va_list rest;
    va_start(rest, first);
    log_joined(u"%ls", count, first, rest);
    va_end(rest);
}

void println__v__PZ6stringz(int32_t count, const string* first, ...) {
    va_list rest;
    va_start(rest, first);
    log_joined(u"%ls\n", count, first, rest);
    va_end(rest);
}

void debug__v__PZ6string(const string* text) { log_printf(LOG_DEBUG1, "%ls", text_or_null(text).c_str()); }

void array_index_out_of_bounds__v__v() { log_printf(LOG_WARN, "array index out of bounds."); }

void array_index_out_of_bounds__v__PKci(const char* file, int32_t line) {
    log_printf(LOG_WARN, "%s(%d) : array index out of bounds.", file ? file : "(null)", line);
}

void deleted_object_used__v__v() {
    log_printf(LOG_ERROR, "a deleted object was used.");
    // The running script call ends as a fault would end it; outside any guard there is nothing to
    // return to, and the trap ends the process as a fault there would.
    fail_guarded_call();
    __builtin_trap();
}

void source__v__PKci(const char* file, int32_t line) {
    note_script_position(file, line);
    log_printf(LOG_DEBUG1, "%s:%d", file ? file : "(null)", line);
}

void flushall__v__v() { std::fflush(nullptr); }

void debugbreak__v__v() {
    // Without a tracer SIGTRAP would end the process; the break only makes sense for a debugger.
    if (debugger_attached()) std::raise(SIGTRAP);
}

void sleep__v__j(uint32_t ms) { sleep_ms(ms); }

uint32_t uptime__j__v() { return script_milliseconds(); }

double fuptime__d__v() { return script_milliseconds_precise(); }

bool is_online__b__v() { return is_internet_connected(); }

bool session_ending__b__v() { return session_end_signal() != 0; }

int32_t message_box__i__PZ6stringPZ6stringi(const string* title, const string* text, int32_t flags) {
    return show_message_box(string_to_wstring(title), string_to_wstring(text), static_cast<uint32_t>(flags));
}

void to_clipboard__v__PZ6string(const string* text) { clipboard_set_text(string_to_wstring(text)); }

string* from_clipboard__PZ6string__v() {
    std::u16string text;
    if (!clipboard_get_text(&text)) return nullptr;
    return string_from_wstring(text);
}

void profile_enter__v__PKc(const char*) {
    if (Profiler* p = g_profiler.get()) p->open_sections.push_back(performance_counter());
}

void profile_leave__v__PKc(const char* name) {
    int64_t now = performance_counter();
    Profiler* p = g_profiler.get();
    if (!p) return;
    if (p->open_sections.empty()) {
        log_printf(LOG_WARN, "profile_leave('%s') without a matching profile_enter.", name ? name : "");
        return;
    }
    int64_t start = p->open_sections.back();
    p->open_sections.pop_back();
    double seconds = static_cast<double>(now - start) / static_cast<double>(performance_frequency());
    ProfileEntry& entry = p->table[name ? name : ""];
    entry.seconds += static_cast<float>(seconds);
    entry.count += 1;
}

string* copyright_info__PZ6string__v() {
    std::u16string text = version_banner();
    for (size_t at = 0; (at = text.find(u"(c)", at)) != std::u16string::npos; ++at) text.replace(at, 3, u"\u00A9");
    return string_from_wstring(text);
}

}  // extern "C"

bool profile_entry(const std::string& name, ProfileEntry* entry) {
    Profiler* p = g_profiler.get();
    if (!p) return false;
    auto it = p->table.find(name);
    if (it == p->table.end()) return false;
    *entry = it->second;
    return true;
}

void log_timing_table() {
    Profiler* p = g_profiler.get();
    if (!p) return;
    double total_seconds = 0;
    int64_t total_count = 0;
    for (const auto& [name, entry] : p->table) {
        log_printf(LOG_INFO, "%-40.40s %f %-8d\n", name.c_str(), static_cast<double>(entry.seconds), entry.count);
        total_seconds += entry.seconds;
        total_count += entry.count;
    }
    log_printf(LOG_INFO, "%-40.40s %f %-8d\n", "TOTAL", total_seconds, static_cast<int>(total_count));
}

void profiler_build() { g_profiler.build(); }

void profiler_destroy() { g_profiler.destroy(); }

void* scratch_buffer(size_t size) {
    if (size > g_scratch_size) {
        void* grown = tracked_realloc(g_scratch, size, __FILE__, __LINE__);
        if (!grown) return nullptr;  // never a buffer smaller than asked for; the old one stays
        g_scratch = grown;
        g_scratch_size = size;
    }
    return g_scratch;
}
