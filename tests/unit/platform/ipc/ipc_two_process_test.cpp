// Two and more processes: the test process and ipc_peer programs (built beside the test binary)
// find each other's services, exchange short and long texts, send to all, survive a killed peer, and
// settle a single-instance name.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>

#include "ipc_peer/peer_texts.h"
#include "helpers/ipc_test_support.h"
#include "platform/ipc/service_manager.h"
#include "support/core/text_codecs.h"

extern char** environ;

namespace {

std::string peer_program() {
    char self[PATH_MAX] = {};
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return {};
    return (std::filesystem::path(std::string(self, static_cast<size_t>(n))).parent_path() / "ipc_peer").string();
}

// One ipc_peer process, driven through pipes; it inherits the test's XDG_RUNTIME_DIR.
class PeerProcess {
public:
    PeerProcess() {
        int to_child[2], from_child[2];
        if (pipe2(to_child, O_CLOEXEC) != 0 || pipe2(from_child, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, to_child[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, from_child[1], STDOUT_FILENO);
        std::string program = peer_program();
        char* argv[] = {program.data(), nullptr};
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(to_child[0]);
        close(from_child[1]);
        input_ = to_child[1];
        output_ = from_child[0];
        std::string ready = next_line("ready ");
        if (!ready.empty()) name_ = ready.substr(6);
    }
    ~PeerProcess() {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (input_ >= 0) close(input_);
        if (output_ >= 0) close(output_);
    }

    bool started() const { return pid_ > 0 && !name_.empty(); }
    const std::string& name() const { return name_; }

    // Sends one command and returns the answer line that starts with expect ("" after the wait).
    std::string command(const std::string& line, const std::string& expect) {
        std::string with_end = line + "\n";
        if (write(input_, with_end.data(), with_end.size()) != static_cast<ssize_t>(with_end.size())) return {};
        return next_line(expect);
    }

    // The next line starting with prefix; other lines are kept for later reads. "" after the wait.
    std::string next_line(const std::string& prefix) {
        for (int waited = 0;;) {
            if (std::string found = take_line(prefix); !found.empty()) return found;
            if (waited > kIpcWaitMs) return {};
            if (!read_some(10)) waited += 10;
        }
    }

    // True when a line starting with prefix has arrived by now (nothing is waited for).
    bool has_line(const std::string& prefix) {
        while (read_some(0)) {
        }
        for (auto& line : lines_)
            if (line.rfind(prefix, 0) == 0) return true;
        return false;
    }

    void kill_hard() {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        ended_ = true;
    }

    // Waits for the process to end by itself; its exit code, or -1.
    int wait_exit() {
        for (int waited = 0; waited <= kIpcWaitMs; waited += 10) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                ended_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            sleep_ms(10);
        }
        return -1;
    }

private:
    // Reads what is available within ms into whole lines; false when nothing came.
    bool read_some(int ms) {
        pollfd wait{output_, POLLIN, 0};
        if (poll(&wait, 1, ms) <= 0) return false;
        char chunk[65536];
        ssize_t got = read(output_, chunk, sizeof chunk);
        if (got <= 0) {
            sleep_ms(static_cast<uint32_t>(ms));
            return false;
        }
        partial_.append(chunk, static_cast<size_t>(got));
        for (size_t end; (end = partial_.find('\n')) != std::string::npos;) {
            lines_.push_back(partial_.substr(0, end));
            partial_.erase(0, end + 1);
        }
        return true;
    }

    std::string take_line(const std::string& prefix) {
        for (auto it = lines_.begin(); it != lines_.end(); ++it) {
            if (it->rfind(prefix, 0) == 0) {
                std::string found = *it;
                lines_.erase(it);
                return found;
            }
        }
        return {};
    }

    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    bool ended_ = false;
    std::string name_;
    std::string partial_;
    std::vector<std::string> lines_;
};

}  // namespace

class IpcTwoProcessTest : public IpcFolderTest {
protected:
    void SetUp() override {
        IpcFolderTest::SetUp();
        if (!std::filesystem::exists(peer_program())) GTEST_FAIL() << "ipc_peer not built beside the tests";
    }
};

TEST_F(IpcTwoProcessTest, PeersDiscoverEachOtherAndExchangeShortAndLongTexts) {
    PeerProcess engine, gui;
    ASSERT_TRUE(engine.started());
    ASSERT_TRUE(gui.started());
    EXPECT_NE(engine.name(), gui.name());
    EXPECT_EQ(engine.command("register music_engine", "ok"), "ok");
    EXPECT_EQ(gui.command("register music_gui", "ok"), "ok");
    EXPECT_EQ(gui.command("discover -1", "ok"), "ok");
    EXPECT_EQ(gui.command("count music_engine", "count"), "count 1");
    EXPECT_EQ(engine.command("discover 20000", "ok"), "ok");
    EXPECT_EQ(engine.command("count music_gui", "count"), "count 1");

    EXPECT_EQ(gui.command("send music_engine play-album 12", "sent"), "sent 1");
    EXPECT_EQ(engine.next_line("recv"), peer_received_line("play-album 12"));
    for (size_t bytes : {size_t(200), size_t(5000), size_t(8192)}) {
        EXPECT_EQ(engine.command("sendlong music_gui " + std::to_string(bytes), "sent"), "sent 1");
        EXPECT_EQ(gui.next_line("recv"), peer_received_line(peer_pattern_text(bytes)));
    }
    EXPECT_EQ(engine.command("sendlong music_gui 8193", "sent"), "sent 0");

    // A burst arrives whole and in order.
    for (int i = 0; i < 40; ++i) EXPECT_EQ(gui.command("send music_engine n" + std::to_string(i), "sent"), "sent 1");
    for (int i = 0; i < 40; ++i) EXPECT_EQ(engine.next_line("recv"), peer_received_line("n" + std::to_string(i)));
}

TEST_F(IpcTwoProcessTest, SendToAllReachesEveryPeerButTheSender) {
    PeerProcess a, b;
    ASSERT_TRUE(a.started());
    ASSERT_TRUE(b.started());
    ServiceManager here;
    CollectingListener inbox;
    layer_add_ipc_listener(&here, &inbox);
    layer_enable_ipc_delivery(&here);

    EXPECT_EQ(a.command("send * hello all", "sent"), "sent 1");
    EXPECT_EQ(b.next_line("recv"), peer_received_line("hello all"));
    ASSERT_TRUE(inbox.wait_for(1));
    EXPECT_EQ(inbox.texts()[0], "hello all");
    sleep_ms(100);
    EXPECT_EQ(a.command("name", "name"), "name " + a.name());
    EXPECT_FALSE(a.has_line("recv")) << "the sender received its own text";
    layer_remove_ipc_listener(&here, &inbox);
}

TEST_F(IpcTwoProcessTest, APeerKilledHardIsCleanedAndForgotten) {
    PeerProcess survivor;
    auto victim = std::make_unique<PeerProcess>();
    ASSERT_TRUE(survivor.started());
    ASSERT_TRUE(victim->started());
    std::string victim_path = slot_folder() + "/" + victim->name();
    EXPECT_EQ(victim->command("register svc", "ok"), "ok");
    EXPECT_EQ(survivor.command("register svc", "ok"), "ok");

    ServiceManager here;
    here.discover(kIpcWaitMs);
    ASSERT_EQ(here.instance_count("svc"), 2u);
    ASSERT_EQ(survivor.command("count svc", "count"), "count 1");  // the victim
    victim->kill_hard();
    ASSERT_TRUE(std::filesystem::exists(victim_path));  // a killed process leaves its socket

    EXPECT_TRUE(here.send("svc", "after the kill"));
    EXPECT_EQ(survivor.next_line("recv"), peer_received_line("after the kill"));
    EXPECT_EQ(here.instance_count("svc"), 1u);
    EXPECT_FALSE(std::filesystem::exists(victim_path));
    EXPECT_TRUE(eventually([&] { return survivor.command("count svc", "count") == "count 0"; }));
    auto peers = here.ipc().peers();
    EXPECT_EQ(peers, std::vector<std::u16string>{utf8_string_to_wide(survivor.name())});
}

TEST_F(IpcTwoProcessTest, ASecondInstanceOfASingletonEndsWithCodeZero) {
    PeerProcess first;
    ASSERT_TRUE(first.started());
    EXPECT_EQ(first.command("singleton music_gui", "ok"), "ok");
    PeerProcess second;
    ASSERT_TRUE(second.started());
    second.command("singleton music_gui", "ok");
    EXPECT_EQ(second.next_line("exit"), "exit 0");
    EXPECT_EQ(second.wait_exit(), 0);
    EXPECT_EQ(first.command("name", "name"), "name " + first.name());  // the first one keeps running
}
