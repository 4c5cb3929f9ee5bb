#include "support/core/error_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>

#include "helpers/log_capture.h"
#include "support/core/text_codecs.h"

namespace {

// A sink that keeps the lines of a log object made for one test.
class ListSink : public ErrorLog::LogSink {
public:
    void write(int level, const std::u16string& line) override {
        levels.push_back(level);
        lines.push_back(wide_to_utf8_string(line));
    }
    std::vector<int> levels;
    std::vector<std::string> lines;
};

// A transport that records what it is asked to send and, like the real one, logs a warning for an
// over-long text while it is being sent.
class FakeTransport : public LogTransport {
public:
    bool send(const std::u16string& target, const std::string& utf8, int flag) override {
        if (!active) return true;  // the sink stays in the process's log after its test
        if (utf8.size() > 8192) {
            log_printf(LOG_WARN, "Attempting to send a string [%s] to [%ls], it is larger than BUFFER_SIZE",
                       utf8.substr(0, 16).c_str(), target.c_str());
            return false;
        }
        sent.push_back(wide_to_utf8_string(target) + "|" + utf8 + "|" + std::to_string(flag));
        return true;
    }
    std::vector<std::string> sent;
    bool active = true;
};

}  // namespace

TEST(ErrorLog, LevelNamesAndUnknownLevels) {
    const std::pair<int, const char*> cases[] = {
        {0, "DEBUG1"}, {4, "DEBUG5"}, {5, "INFO"}, {6, "USER"}, {7, "WARN"},
        {8, "ERROR"},  {9, "FATAL"},  {12, "UNKNOWN"}, {-1, "UNKNOWN"},
    };
    for (auto& [level, name] : cases) {
        if (level == 9) continue;  // ends the process; covered by the death test
        LogCapture capture;
        log_printf(level, "x");
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_EQ(capture.lines()[0], std::string(name) + "\tx") << level;
    }
    EXPECT_EQ(wide_to_utf8_string(log_level_name(9)), "FATAL");
}

TEST(ErrorLog, ReturnsFormattedLengthPlusOne) {
    LogCapture capture;
    EXPECT_EQ(log_printf(LOG_INFO, ""), 1);
    EXPECT_EQ(capture.lines().back(), "INFO\t");
    EXPECT_EQ(log_printf(LOG_INFO, "%d-%s", 42, "ab"), 6);
    // Narrow form counts bytes, wide form UTF-16 units.
    EXPECT_EQ(log_printf(LOG_INFO, "%s", "\xC3\xA9t\xC3\xA9"), 6);
    EXPECT_EQ(log_wprintf(LOG_INFO, u"%s", u"\u00E9t\u00E9"), 4);
    EXPECT_EQ(capture.lines().back(), "INFO\t\xC3\xA9t\xC3\xA9");
}

TEST(ErrorLog, UnexpandableFormatLogsNothing) {
    LogCapture capture;
    int n = 0;
    EXPECT_EQ(log_printf(LOG_ERROR, "bad %n", &n), 0);
    EXPECT_EQ(log_printf(LOG_FATAL, "trailing %"), 0);  // a FATAL that cannot be expanded does not end the process
    EXPECT_TRUE(capture.lines().empty());
}

TEST(ErrorLog, NarrowFormatReadsUtf8AndDropsByteOrderMark) {
    LogCapture capture;
    log_printf(LOG_USER, "\xEF\xBB\xBF" "Gr\xC3\xBC\xC3\x9F" "e %ls", u"\u65E5\u672C");
    EXPECT_EQ(capture.lines().back(), "USER\tGr\xC3\xBC\xC3\x9F" "e \xE6\x97\xA5\xE6\x9C\xAC");
}

TEST(ErrorLog, DecoratorsWriteFieldsInOrderOfAddition) {
    ErrorLog log;
    auto sink = std::make_shared<ListSink>();
    log.add_sink(sink);
    log.log(LOG_INFO, u"plain");
    log.add_decorator(std::make_shared<TimingDecorator>());
    log.add_decorator(std::make_shared<MemUsageDecorator>());
    log.log(LOG_WARN, u"decorated");
    ASSERT_EQ(sink->lines.size(), 2u);
    EXPECT_EQ(sink->lines[0], "INFO\tplain");
    // level, milliseconds, private KiB, page-file KiB, collector KiB, message
    EXPECT_TRUE(std::regex_match(sink->lines[1], std::regex("WARN\t\\d+\t\\d+\t\\d+\t\\d+\tdecorated")))
        << sink->lines[1];
}

TEST(ErrorLog, FailureLines) {
    LogCapture capture;
    log_hresult(LOG_ERROR, "CoCreateInstance", static_cast<long>(0x80004005));
    EXPECT_EQ(capture.lines().back(), "ERROR\tCoCreateInstance failed, hr=80004005.");
    errno = ENOENT;
    log_last_error(LOG_WARN, "open");
    EXPECT_TRUE(std::regex_match(capture.lines().back(), std::regex("WARN\topen failed with error 2: .+")));
}

TEST(ErrorLog, FileSinkAppendsUtf8Lines) {
    std::string path = testing::TempDir() + "quorel_log_test.txt";
    std::remove(path.c_str());
    {
        ErrorLog log;
        log.add_sink(std::make_shared<FileOutputLogSink>(path.c_str()));
        log.log(LOG_INFO, u"first \u00E9");
        log.log(LOG_ERROR, u"second");
    }
    std::ifstream in(path);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, "INFO\tfirst \xC3\xA9\nERROR\tsecond\n");
    // A file that cannot be opened drops its lines without a report.
    ErrorLog log;
    log.add_sink(std::make_shared<FileOutputLogSink>("/nonexistent-dir/x/log.txt"));
    log.log(LOG_INFO, u"dropped");
}

TEST(ErrorLog, IpcSinkSendsToDebuggerAndSkipsItsOwnWarning) {
    auto transport = std::make_shared<FakeTransport>();
    auto ipc = std::make_shared<IPCOutputLogSink>(transport);
    auto others = std::make_shared<ListSink>();
    // The transport's warning goes through the process's log, so this sink must sit there, after the
    // capture's sink.
    LogCapture capture;
    ErrorLog::instance()->add_sink(ipc);
    log_printf(LOG_INFO, "short");
    std::string big(9000, 'x');
    log_printf(LOG_INFO, "%s", big.c_str());
    ASSERT_EQ(transport->sent.size(), 1u);
    EXPECT_EQ(transport->sent[0], "__DEBUGGER__|INFO\tshort|0");
    // The long line reached the other sinks, and so did the transport's warning, once.
    auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].size(), 9005u);
    EXPECT_EQ(lines[2].rfind("WARN\tAttempting to send a string [", 0), 0u);
    EXPECT_NE(lines[2].find("] to [__DEBUGGER__], it is larger than BUFFER_SIZE"), std::string::npos);
    transport->active = false;
}

// The process ends through its normal exit path, so the library's unload report follows the FATAL
// line: in a process that did nothing else, every counter built at load is reported unset.
TEST(ErrorLogDeathTest, FatalLineIsWrittenBeforeExit) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string path = testing::TempDir() + "quorel_fatal_test.txt";
    std::remove(path.c_str());
    EXPECT_EXIT(
        {
            ErrorLog::instance()->add_sink(std::make_shared<FileOutputLogSink>(path.c_str()));
            log_printf(LOG_FATAL, "the end %d", 7);
        },
        testing::ExitedWithCode(255), "");
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines[0], "FATAL\tthe end 7");
    EXPECT_EQ(lines[1].rfind("DEBUG1\tBytesAllocatedObjects", 0), 0u);
    EXPECT_EQ(lines[19].rfind("DEBUG1\tNumRecycledVars", 0), 0u);
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].substr(lines[i].size() - 7), ", Unset") << lines[i];
}
