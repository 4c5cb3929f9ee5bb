// The mailslot transport inside one process: naming, peer listing, in-band queueing, the debugging
// slot, stale sockets, the refusals, and senders of another user.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

#include "helpers/log_capture.h"
#include "helpers/ipc_raw_slot.h"
#include "helpers/ipc_test_support.h"
#include "platform/ipc/ipc.h"
#include "platform/ipc/ipc_log_transport.h"
#include "platform/ipc/ipc_record.h"
#include "platform/ipc/mailslot_names.h"
#include "support/core/text_codecs.h"

namespace {

bool contains(const std::vector<std::u16string>& names, const std::u16string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

class IpcTransportTest : public IpcFolderTest {};

TEST_F(IpcTransportTest, NamesAreUniqueAndPeersAreTheOtherStartedTransports) {
    Ipc a, b, unstarted;
    EXPECT_TRUE(is_mailslot_short_name(a.own_name()));
    EXPECT_NE(a.own_name(), b.own_name());
    EXPECT_NE(b.own_name(), unstarted.own_name());
    ASSERT_TRUE(a.start());
    ASSERT_TRUE(b.start());
    EXPECT_TRUE(a.start());  // already running

    RawSlot foreign(slot_folder() + "/otherprogram");
    ASSERT_TRUE(foreign.bound());
    auto peers = a.peers();
    EXPECT_TRUE(contains(peers, b.own_name()));
    EXPECT_FALSE(contains(peers, a.own_name()));
    EXPECT_FALSE(contains(peers, unstarted.own_name()));
    EXPECT_FALSE(contains(peers, u"otherprogram"));
    EXPECT_EQ(peers.size(), 1u);
}

// Under the usual creation mask (022), which would leave a socket 0755, the folder and the slot's
// socket are private to the user from their creation.
TEST_F(IpcTransportTest, FolderAndSlotArePrivateFromCreationAndSocketsAreCloseOnExec) {
    const mode_t mask_before = umask(022);
    Ipc a;
    const bool started = a.start();
    umask(mask_before);
    ASSERT_TRUE(started);
    struct stat info;
    ASSERT_EQ(lstat(slot_folder().c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, geteuid());
    const std::string slot = slot_folder() + "/" + wide_to_utf8_string(a.own_name());
    ASSERT_EQ(lstat(slot.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Every socket descriptor of the process is close-on-exec.
    for (auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        int fd = std::stoi(entry.path().filename());
        std::error_code error;
        auto target = std::filesystem::read_symlink(entry.path(), error);
        if (error || target.string().rfind("socket:", 0) != 0) continue;
        int flags = fcntl(fd, F_GETFD);
        if (flags >= 0) { EXPECT_TRUE(flags & FD_CLOEXEC) << "fd " << fd; }
    }
}

TEST_F(IpcTransportTest, UnsafeFolderGivesNoChannel) {
    ASSERT_EQ(mkdir(slot_folder().c_str(), 0755), 0);  // readable by others
    LogCapture log;
    Ipc a;
    EXPECT_FALSE(a.start());
    EXPECT_TRUE(a.peers().empty());
    EXPECT_FALSE(a.send(u"moorquill_p1_i1", "x", 0));
    EXPECT_TRUE(log.contains("not a private folder"));
}

TEST_F(IpcTransportTest, PathsTooLongForASocketAddressAreRefusedNotCut) {
    std::string deep = runtime_dir_ + "/" + std::string(90, 'd');
    ASSERT_TRUE(std::filesystem::create_directories(deep));
    chmod(deep.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", deep.c_str(), 1);
    LogCapture log;
    Ipc a;
    EXPECT_FALSE(a.start());
    EXPECT_TRUE(log.contains("too long for a socket address"));
    EXPECT_FALSE(a.send(u"moorquill_p1_i1", "x", 0));
    size_t entries = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(deep + "/moorquill")) ++entries;
    EXPECT_EQ(entries, 0u);  // nothing was bound under a shortened name
}

TEST_F(IpcTransportTest, InBandTextsWaitUntilDeliveryAndListenerThenKeepOrder) {
    Ipc sender, receiver;
    ASSERT_TRUE(receiver.start());
    CollectingListener listener;
    for (const char* text : {"one", "two", "three"}) ASSERT_TRUE(sender.send(receiver.own_name(), text, 0));
    receiver.add_listener(&listener);  // delivery still off: the texts stay queued
    ASSERT_TRUE(sender.send(receiver.own_name(), "four", 0));
    sleep_ms(50);
    EXPECT_TRUE(listener.texts().empty());
    receiver.set_delivery(true);
    ASSERT_TRUE(listener.wait_for(4));
    EXPECT_EQ(listener.texts(), (std::vector<std::string>{"one", "two", "three", "four"}));
    ASSERT_TRUE(sender.send(receiver.own_name(), "five", 0));
    ASSERT_TRUE(listener.wait_for(5));
    receiver.remove_listener(&listener);
}

TEST_F(IpcTransportTest, OutOfBandTextsReachOnlyOutOfBandListenersAndAreNeverQueued) {
    Ipc sender, receiver;
    CollectingListener in_band, out_of_band;
    receiver.add_listener(&in_band);
    receiver.set_delivery(true);
    ASSERT_TRUE(receiver.start());
    ASSERT_TRUE(sender.send(receiver.own_name(), "lost", 1));  // no out-of-band listener yet
    ASSERT_TRUE(sender.send(receiver.own_name(), "marker", 0));
    ASSERT_TRUE(in_band.wait_for(1));
    receiver.add_out_of_band_listener(&out_of_band);
    ASSERT_TRUE(sender.send(receiver.own_name(), "protocol", 1));
    ASSERT_TRUE(out_of_band.wait_for(1));
    EXPECT_EQ(out_of_band.texts(), std::vector<std::string>{"protocol"});
    EXPECT_EQ(in_band.texts(), std::vector<std::string>{"marker"});
}

TEST_F(IpcTransportTest, LongestTextPassesAndLongerIsRefused) {
    Ipc sender, receiver;
    CollectingListener listener;
    receiver.add_listener(&listener);
    receiver.set_delivery(true);
    ASSERT_TRUE(receiver.start());
    std::string longest(8192, 'L');
    EXPECT_TRUE(sender.send(receiver.own_name(), longest, 0));
    LogCapture log;
    EXPECT_FALSE(sender.send(receiver.own_name(), longest + "!", 0));
    EXPECT_TRUE(log.contains("it is larger than BUFFER_SIZE"));
    ASSERT_TRUE(listener.wait_for(1));
    sleep_ms(50);
    ASSERT_EQ(listener.texts().size(), 1u);
    EXPECT_EQ(listener.texts()[0], longest);
}

TEST_F(IpcTransportTest, TargetsThatAreNotMailslotNamesNeverBecomePaths) {
    Ipc sender;
    LogCapture log;
    for (const char16_t* target : {u"../escape", u"moorquill_p1_i1/../x", u"", u"moorquill_p_i1", u"debugger"})
        EXPECT_FALSE(sender.send(target, "x", 0)) << wide_to_utf8_string(target);
}

TEST_F(IpcTransportTest, DebuggingSlotGetsACopyOfEveryRecordFirst) {
    Ipc sender, receiver;
    // No debugging slot: the pseudo-target succeeds and nothing is written.
    EXPECT_TRUE(sender.send(kDebuggerTarget, "nobody", 0));

    ASSERT_TRUE(receiver.start());
    mkdir(slot_folder().c_str(), 0700);
    RawSlot debugger(slot_folder() + "/debugger");
    ASSERT_TRUE(debugger.bound());
    EXPECT_FALSE(contains(sender.peers(), u"debugger"));  // the listing notices the slot, which is no peer
    CollectingListener listener;
    receiver.add_listener(&listener);
    receiver.set_delivery(true);

    ASSERT_TRUE(sender.send(receiver.own_name(), "copied", 0));
    std::string receiver_path;
    EXPECT_EQ(debugger.read_record(&receiver_path).text, "copied");
    EXPECT_EQ(receiver_path, slot_folder() + "/" + wide_to_utf8_string(receiver.own_name()));
    ASSERT_TRUE(listener.wait_for(1));

    // The log sink's transport: only the debugging slot receives its lines.
    IPCOutputLogSink sink(make_ipc_log_transport());
    sink.write(LOG_INFO, u"INFO\tline for the debugger");
    EXPECT_EQ(debugger.read_record(&receiver_path).text, "INFO\tline for the debugger");
    EXPECT_EQ(receiver_path, slot_folder() + "/__DEBUGGER__");
    {
        LogCapture log;
        sink.write(LOG_INFO, std::u16string(9000, u'x'));  // refused whole, with a warning
        EXPECT_TRUE(log.contains("it is larger than BUFFER_SIZE"));
    }
    sink.write(LOG_INFO, u"next");
    EXPECT_EQ(debugger.read_record().text, "next");
    sleep_ms(50);
    EXPECT_EQ(listener.texts().size(), 1u);
}

TEST_F(IpcTransportTest, StaleSocketsOfEndedOwnersAreRemoved) {
    Ipc a;
    ASSERT_TRUE(a.start());
    const std::u16string stale_name = u"moorquill_p999999_i7";
    std::string stale_path = slot_folder() + "/" + wide_to_utf8_string(stale_name);
    {
        RawSlot stale(stale_path);
        ASSERT_TRUE(stale.bound());
        stale.abandon();
    }
    ASSERT_TRUE(std::filesystem::exists(stale_path));
    LogCapture log;
    EXPECT_FALSE(a.send(stale_name, "anyone?", 0));  // refused: the socket is removed on the way
    EXPECT_FALSE(std::filesystem::exists(stale_path));

    RawSlot again(stale_path);
    again.abandon();
    EXPECT_FALSE(contains(a.peers(), stale_name));
    EXPECT_FALSE(std::filesystem::exists(stale_path));
}

TEST_F(IpcTransportTest, BroadcastIsTrueOnlyWhenEveryPeerGotIt) {
    Ipc sender;
    EXPECT_TRUE(sender.broadcast("nobody there", 0));
    Ipc b, c;
    ASSERT_TRUE(b.start());
    ASSERT_TRUE(c.start());
    CollectingListener got_b, got_c;
    for (auto pair : {std::make_pair(&b, &got_b), std::make_pair(&c, &got_c)}) {
        pair.first->add_listener(pair.second);
        pair.first->set_delivery(true);
    }
    EXPECT_TRUE(sender.broadcast("all", 0));
    EXPECT_TRUE(got_b.wait_for(1));
    EXPECT_TRUE(got_c.wait_for(1));
}

TEST_F(IpcTransportTest, DestroyingAStartedIpcEndsItsBlockedReaderAndRemovesItsSlot) {
    std::string path;
    {
        Ipc a;
        ASSERT_TRUE(a.start());
        path = slot_folder() + "/" + wide_to_utf8_string(a.own_name());
        ASSERT_TRUE(std::filesystem::exists(path));
        sleep_ms(20);  // let the reader block in its wait
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A datagram of another user is dropped even when it reaches the socket: a root test process opens
// the connection and then drops to an unprivileged uid before sending.
TEST_F(IpcTransportTest, RecordsFromAnotherUserAreDropped) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to send as another user";
    Ipc receiver;
    CollectingListener listener;
    receiver.add_listener(&listener);
    receiver.set_delivery(true);
    ASSERT_TRUE(receiver.start());
    std::string path = slot_folder() + "/" + wide_to_utf8_string(receiver.own_name());
    MailslotRecord record;
    ASSERT_TRUE(build_mailslot_record(record, 0, "intruder", path, "from another user"));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int fd = socket(AF_UNIX, SOCK_DGRAM, 0);
        if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) _exit(3);
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(4);
        _exit(send(fd, record.data(), record.size(), 0) == static_cast<ssize_t>(record.size()) ? 0 : 5);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 4) GTEST_SKIP() << "cannot change to another uid here";
    ASSERT_EQ(WEXITSTATUS(status), 0);

    Ipc own;
    ASSERT_TRUE(own.send(receiver.own_name(), "from this user", 0));
    ASSERT_TRUE(listener.wait_for(1));
    sleep_ms(50);
    EXPECT_EQ(listener.texts(), std::vector<std::string>{"from this user"});
}
