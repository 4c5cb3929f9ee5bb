// IpcMailslotServer: the reader thread of one mailslot.
//
// open() binds the mailslot's datagram socket (close-on-exec, receiving its senders' credentials);
// the thread then reads one record per datagram and hands each accepted text to its Ipc. A record is
// accepted only when it comes from a process of the same effective user, is exactly 8724 bytes long,
// and has the magic and a length of 1 to 8192. The thread blocks in poll() on the socket and its stop
// event, so stop() wakes it at once. When the thread object goes, the socket is closed and its file
// removed (only when the path still names the socket bound here).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/system/athread.h"

class Ipc;

class IpcMailslotServer : public AThread {
public:
    IpcMailslotServer(Ipc& owner, std::string path);
    ~IpcMailslotServer() override;

    // Creates and binds the socket at the path; true when it is bound (also when it already was).
    // A stale socket file left by an ended process is replaced; a live one is never taken over.
    bool open();

protected:
    int run() override;

private:
    void receive_one();
    void close_slot();

    Ipc& owner_;
    std::string path_;
    int socket_ = -1;
    dev_t bound_device_ = 0;
    ino_t bound_inode_ = 0;
    std::vector<uint8_t> buffer_;  // one record, reused by every read of the reader thread
};
