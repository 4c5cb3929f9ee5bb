// Lines of standard input for scripts: taken in order, without their line ends, empty lines skipped,
// never blocking when nothing has arrived, and the last line kept when the input ends without a line
// end. The reader is fed through a pipe (one reader per process, so one test walks the whole story).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "objects/natives/standard_input.h"
#include "support/core/text_codecs.h"
#include "helpers/text_natives_helpers.h"

using text_test::take;

namespace {

// The next line, waiting for the reader thread at most two seconds; "" when none came.
std::string next_line() {
    for (int i = 0; i < 200; ++i) {
        if (string* line = read_input_line__PZ6string__v()) return take(line);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "";
}

void write_all(int fd, const std::string& bytes) {
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

}  // namespace

TEST(StandardInput, LinesArriveInOrderWithoutBlocking) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_TRUE(start_input_line_reader(ends[0]));
    EXPECT_FALSE(start_input_line_reader(ends[0]));  // one reader per process
    EXPECT_EQ(read_input_line__PZ6string__v(), nullptr);  // nothing yet: answers at once

    write_all(ends[1], "packet=:0:cmd=play\r\n\n\ntext=*:h\xc3\xa9llo \xf0\x9f\x8e\xb5\npart");
    EXPECT_EQ(next_line(), "packet=:0:cmd=play");
    EXPECT_EQ(next_line(), "text=*:h\xc3\xa9llo \xf0\x9f\x8e\xb5");
    EXPECT_EQ(read_input_line__PZ6string__v(), nullptr);  // "part" waits for its line end
    write_all(ends[1], "ial\nlast without end");
    EXPECT_EQ(next_line(), "partial");
    close(ends[1]);  // the input ends: its last line counts
    EXPECT_EQ(next_line(), "last without end");
    EXPECT_EQ(read_input_line__PZ6string__v(), nullptr);
    close(ends[0]);
}
