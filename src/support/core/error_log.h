// The error log: the runtime's one channel for diagnostics.
//
// A message becomes one line of UTF-16 text, passes through the decorators (last added first, so the
// first added writes the leftmost field) and is handed to every sink in the order they were added.
// Every level reaches every sink; there is no threshold. A FATAL (9) message ends the process with
// status -1 (255) after it has been written. Decorators and sinks are only ever appended, during
// start-up; dispatching a line to the sinks is serialised so lines from several threads never mix.
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "support/core/recursive_mutex.h"
#include "support/core/singleton.h"

enum LogLevel : int {
    LOG_DEBUG1 = 0, LOG_DEBUG2 = 1, LOG_DEBUG3 = 2, LOG_DEBUG4 = 3, LOG_DEBUG5 = 4,
    LOG_INFO = 5, LOG_USER = 6, LOG_WARN = 7, LOG_ERROR = 8, LOG_FATAL = 9,
};

// "DEBUG1" .. "FATAL" for 0..9, "UNKNOWN" for any other number.
const char16_t* log_level_name(int level);

class ErrorLog : public Singleton<ErrorLog> {
public:
    class Decorator {
    public:
        virtual ~Decorator() = default;
        virtual std::u16string decorate(int level, const std::u16string& text) = 0;
    };

    class LogSink {
    public:
        virtual ~LogSink() = default;
        virtual void write(int level, const std::u16string& line) = 0;
    };

    ErrorLog();

    void add_decorator(std::shared_ptr<Decorator> decorator);
    void add_sink(std::shared_ptr<LogSink> sink);

    // Decorates the message and writes it to every sink; ends the process for LOG_FATAL.
    void log(int level, const std::u16string& message);

private:
    std::vector<std::shared_ptr<Decorator>> decorators_;
    std::vector<std::shared_ptr<LogSink>> sinks_;
    RecursiveMutex dispatch_;  // recursive: a sink may itself log (the IPC transport's warning)
};

// The level name and a tab.
class ErrLevelDecorator : public ErrorLog::Decorator {
public:
    std::u16string decorate(int level, const std::u16string& text) override;
};

// The runtime's millisecond clock and a tab.
class TimingDecorator : public ErrorLog::Decorator {
public:
    std::u16string decorate(int level, const std::u16string& text) override;
};

// Private, page-file and collector KiB, each followed by a tab.
class MemUsageDecorator : public ErrorLog::Decorator {
public:
    std::u16string decorate(int level, const std::u16string& text) override;
};

// Appends each line and a line end to a file (UTF-8, no byte-order mark), flushed per line.
// A file that cannot be opened drops its lines silently.
class FileOutputLogSink : public ErrorLog::LogSink {
public:
    explicit FileOutputLogSink(const char* file_name);
    ~FileOutputLogSink() override;
    void write(int level, const std::u16string& line) override;

private:
    FILE* file_ = nullptr;
};

// Writes each line and a line end to standard output as UTF-8.
class ConsoleOutputLogSink : public ErrorLog::LogSink {
public:
    void write(int level, const std::u16string& line) override;
};

// What the IPC sink sends through: the process's inter-process transport.
class LogTransport {
public:
    virtual ~LogTransport() = default;
    // Sends UTF-8 text to the named target; flag 0 is in-band, 1 out-of-band.
    virtual bool send(const std::u16string& target, const std::string& utf8, int flag) = 0;
};

// The pseudo-target that only the per-user debugger channel receives.
extern const char16_t* const kDebuggerTarget;

// Sends every line to the debugger channel. One process-wide guard stops a line that the transport
// itself logs while sending (its over-long-text warning) from being sent back into the transport.
class IPCOutputLogSink : public ErrorLog::LogSink {
public:
    explicit IPCOutputLogSink(std::shared_ptr<LogTransport> transport);
    void write(int level, const std::u16string& line) override;

private:
    std::shared_ptr<LogTransport> transport_;
    static std::atomic<bool> reentry_guard_;
};

// Formats with the printf rules of a UTF-16 format (%s takes UTF-16 text) and logs the result.
// Returns the message length in UTF-16 units plus one, or 0 when the format cannot be expanded.
int log_wprintf(int level, const char16_t* format, ...);
int log_vwprintf(int level, const char16_t* format, va_list args);

// Formats with the narrow printf rules; the result is read as UTF-8 (a leading byte-order mark is
// dropped). Returns the message length in bytes plus one, or 0 when the format cannot be expanded.
int log_printf(int level, const char* format, ...);
int log_vprintf(int level, const char* format, va_list args);

// Logs "<name> failed with error <errno>: <system text>" for the calling thread's last error.
void log_last_error(int level, const char* call_name);

// Logs "<name> failed, hr=<8 lower-case hex digits>."
void log_hresult(int level, const char* call_name, long hr);
