// Random bytes from the system source, and the version text.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/text/random_bytes.h"
#include "support/text/version_text.h"

TEST(RandomBytes, ProcessesStartedTogetherGetDifferentBytes) {
    // Two children forked at once each report 16 bytes; a time-seeded generator would repeat itself.
    int pipes[2][2];
    pid_t children[2];
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(pipe(pipes[i]), 0);
        children[i] = fork();
        ASSERT_GE(children[i], 0);
        // The child must leave through _exit: returning would run the rest of the tests a second
        // time, and a normal exit would flush output buffers copied from the parent.
        if (children[i] == 0) {
            unsigned char bytes[16];
            random_bytes(sizeof bytes, bytes);
            _exit(write(pipes[i][1], bytes, sizeof bytes) == sizeof bytes ? 0 : 1);
        }
        // With the parent's write end closed, a child that dies early gives end of file, not a
        // read that blocks forever. Closing it before the next fork also keeps the second child
        // from inheriting it.
        close(pipes[i][1]);
    }
    std::string seen[2];
    for (int i = 0; i < 2; ++i) {
        char bytes[16];
        // One read is enough, since a pipe write this small arrives whole.
        ASSERT_EQ(read(pipes[i][0], bytes, sizeof bytes), 16);
        seen[i].assign(bytes, sizeof bytes);
        close(pipes[i][0]);
        int status = 0;
        waitpid(children[i], &status, 0);
    }
    EXPECT_NE(seen[0], seen[1]);
}

TEST(RandomBytes, FillsWholeBuffersAndIgnoresNull) {
    std::string a(4096, '\0'), b(4096, '\0');
    random_bytes(a.size(), a.data());
    random_bytes(b.size(), b.data());
    EXPECT_NE(a, b);
    EXPECT_NE(a, std::string(4096, '\0'));
    // A null buffer with a non-zero size must simply return; the check is that nothing crashes.
    random_bytes(10, nullptr);
    random_byte();
}

TEST(VersionText, UnknownUntilDeclared) {
    // The declared version stays set after the call below, so the "unknown" check has to come
    // first.
    EXPECT_EQ(module_file_version(), u"unknown");
    EXPECT_NE(version_banner().find(u"(c)"), std::u16string::npos);
    set_module_file_version(2, 10, 0, 65535);
    EXPECT_EQ(module_file_version(), u"2.10.0.65535");
    EXPECT_NE(version_banner().find(u"2.10.0.65535"), std::u16string::npos);
}
