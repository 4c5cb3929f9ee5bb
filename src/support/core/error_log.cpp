/*
 * Turns printf-style calls into finished lines and hands them to the sinks. The variadic functions
 * forward to their va_list versions, which format the text and pass it to the one ErrorLog. Text
 * stays UTF-16 through the decorators, and each sink here converts it to UTF-8 itself. Appending
 * decorators or sinks takes no lock, so both lists must be complete before several threads log.
 */
#include "support/core/error_log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "support/core/clock.h"
#include "support/core/gc.h"
#include "support/core/text_codecs.h"
#include "support/core/text_format.h"

const char16_t* const kDebuggerTarget = u"__DEBUGGER__";

const char16_t* log_level_name(int level) {
    static const char16_t* const names[] = {u"DEBUG1", u"DEBUG2", u"DEBUG3", u"DEBUG4", u"DEBUG5",
                                            u"INFO",   u"USER",   u"WARN",   u"ERROR",  u"FATAL"};
    return level >= 0 && level <= 9 ? names[level] : u"UNKNOWN";
}

// Being first in the list, the level is applied last and so stays the leftmost field whatever is
// added later.
ErrorLog::ErrorLog() { decorators_.push_back(std::make_shared<ErrLevelDecorator>()); }

void ErrorLog::add_decorator(std::shared_ptr<Decorator> decorator) { decorators_.push_back(std::move(decorator)); }

void ErrorLog::add_sink(std::shared_ptr<LogSink> sink) { sinks_.push_back(std::move(sink)); }

void ErrorLog::log(int level, const std::u16string& message) {
    std::u16string line = message;
    // Each decorator puts its field in front of the line so far. With the level and then the
    // timing decorator added, "x" becomes "1234, tab, x" and then "WARN, tab, 1234, tab, x".
    for (auto it = decorators_.rbegin(); it != decorators_.rend(); ++it) line = (*it)->decorate(level, line);
    {
        MutexGuard hold(dispatch_);
        for (auto& sink : sinks_) sink->write(level, line);
    }
    if (level == LOG_FATAL) exit(-1);
}

std::u16string ErrLevelDecorator::decorate(int level, const std::u16string& text) {
    return std::u16string(log_level_name(level)) + u'\t' + text;
}

std::u16string TimingDecorator::decorate(int, const std::u16string& text) {
    return utf8_string_to_wide(std::to_string(milliseconds())) + u'\t' + text;
}

std::u16string MemUsageDecorator::decorate(int, const std::u16string& text) {
    // Division drops the fraction: 1536 bytes is shown as 1.
    auto kib = [](int64_t bytes) { return utf8_string_to_wide(std::to_string(static_cast<int32_t>(bytes / 1024))) + u'\t'; };
    return kib(private_bytes__x__v()) + kib(pagefile_usage_bytes__x__v()) + kib(gc_bytes__x__v()) + text;
}

// Append mode keeps the lines of earlier runs. A null name or a failed open leaves file_ null,
// which write and the destructor both check.
FileOutputLogSink::FileOutputLogSink(const char* file_name) { file_ = file_name ? fopen(file_name, "a") : nullptr; }

FileOutputLogSink::~FileOutputLogSink() {
    if (file_) fclose(file_);
}

void FileOutputLogSink::write(int, const std::u16string& line) {
    if (!file_) return;
    std::string bytes = wide_to_utf8_string(line);
    bytes.push_back('\n');
    fwrite(bytes.data(), 1, bytes.size(), file_);
    fflush(file_);
}

void ConsoleOutputLogSink::write(int, const std::u16string& line) {
    std::string bytes = wide_to_utf8_string(line);
    bytes.push_back('\n');
    fwrite(bytes.data(), 1, bytes.size(), stdout);
    fflush(stdout);
}

std::atomic<bool> IPCOutputLogSink::reentry_guard_{false};

IPCOutputLogSink::IPCOutputLogSink(std::shared_ptr<LogTransport> transport) : transport_(std::move(transport)) {}

void IPCOutputLogSink::write(int, const std::u16string& line) {
    if (!transport_) return;
    bool expected = false;
    // ErrorLog::log holds its dispatch lock while sinks write, so lines from other threads wait
    // there and the guard is found set only by a line logged during send. That line skips this
    // sink but still reaches the others.
    if (!reentry_guard_.compare_exchange_strong(expected, true)) return;
    transport_->send(kDebuggerTarget, wide_to_utf8_string(line), 0);
    reentry_guard_.store(false);
}

int log_vwprintf(int level, const char16_t* format, va_list args) {
    std::u16string message;
    if (!format_vwtext(message, format, args)) return 0;
    ErrorLog::instance()->log(level, message);
    // "é" returns 2 here, but 3 from log_vprintf, which counts its two UTF-8 bytes.
    return static_cast<int>(message.size()) + 1;
}

int log_wprintf(int level, const char16_t* format, ...) {
    va_list ap;
    va_start(ap, format);
    int n = log_vwprintf(level, format, ap);
    va_end(ap);
    return n;
}

int log_vprintf(int level, const char* format, va_list args) {
    std::string bytes;
    if (!format_vtext(bytes, format, args, false)) return 0;
    ErrorLog::instance()->log(level, utf8_string_to_wide(bytes));
    return static_cast<int>(bytes.size()) + 1;
}

int log_printf(int level, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    int n = log_vprintf(level, format, ap);
    va_end(ap);
    return n;
}

void log_last_error(int level, const char* call_name) {
    // errno is saved first because the calls below may overwrite it.
    int code = errno;
    char buffer[256];
    // The returned pointer is used, not buffer, since this strerror_r may return a fixed string
    // and leave buffer untouched.
    const char* text = strerror_r(code, buffer, sizeof buffer);
    std::u16string wide = text ? utf8_cstr_to_wide(text) : std::u16string();
    log_printf(level, "%s failed with error %d: %ls", call_name, code, wide.c_str());
}

void log_hresult(int level, const char* call_name, long hr) {
    // The cast keeps the low 32 bits, so -1 prints as ffffffff even where long has 64 bits.
    log_printf(level, "%s failed, hr=%08x.", call_name, static_cast<unsigned>(hr));
}
