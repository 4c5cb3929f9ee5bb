// IpcDelegateMailslots: the mailslot transport of one Ipc, over local datagram sockets in the user's
// mailslot folder.
//
// The short name is "moorquill_p<pid>_i<n>", n taken from a process-wide counter, so no two
// transports of the machine share a name. Sending writes one 8724-byte record with one system call;
// every record also goes first to the user's debugging slot when one is present. Only names of the
// strict short-name form (and the debugging pseudo-target) are ever turned into a path.
//
// A send waits at most 2 s for room in the receiver's queue, then drops the text with a warning. A
// receiver found full that way is remembered: later texts to it are tried once without waiting (and
// dropped while it stays full) until one gets through, which is logged with the number dropped. Only
// a socket nobody is bound to (missing, or left by an ended owner) makes a send report the receiver
// gone.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ipc/ipc.h"
#include "platform/ipc/ipc_record.h"

class IpcMailslotServer;

class IpcDelegateMailslots : public Ipc::IpcDelegate {
public:
    // Refreshes the debugging-slot flag, names the mailslot, creates (but does not start) the reader.
    explicit IpcDelegateMailslots(Ipc& owner);
    // Stops the reader thread and removes the own mailslot.
    ~IpcDelegateMailslots() override;

    bool start() override;
    std::vector<std::u16string> peers() override;
    bool broadcast(const std::string& text, int flag) override;
    const std::u16string& own_name() const override { return short_name_; }
    // Refuses texts over 8192 bytes (warning, nothing written) and malformed targets. Sending to the
    // debugging pseudo-target writes only the debugging copy and is true even without a debugging slot.
    IpcSendResult send(const std::u16string& target, const std::string& text, int flag) override;

    // The mailslot path of a short name in the user's folder (UTF-16).
    std::u16string full_path(const std::u16string& short_name) const;
    // Writes the record to the socket at path and tells how that ended (failures are logged). A
    // socket whose owner has gone is removed.
    IpcSendResult write_record(const std::string& path, const MailslotRecord& record);

private:
    bool known_full(const std::string& path);
    void note_full(const std::string& path);
    void note_room(const std::string& path);
    void forget_full(const std::string& path);

    std::string folder_;  // "" when the user's folder is unusable: then nothing is sent or listed
    std::u16string short_name_;
    std::u16string full_path_;
    std::unique_ptr<IpcMailslotServer> server_;
    int send_socket_ = -1;
    // Receivers whose queue was last found full, by path, with the number of texts dropped since.
    // Sends run on any thread (the script's, the reader's answering a query, a logging one).
    std::mutex full_lock_;
    std::map<std::string, size_t> full_;
};
