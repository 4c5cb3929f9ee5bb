/*
 * Carries text between Ipc instances by writing records to sockets in a shared folder, with one
 * reader for the own slot. Construction fixes the name and path that the reader and outgoing
 * records both use; start() then opens the slot before running the reader. Broadcasting lists the
 * folder afresh and passes each peer through send(), which checks the target before building a
 * record.
 */
#include "platform/posix/ipc/ipc_delegate_mailslots.h"

#include <unistd.h>

#include <atomic>

#include "platform/posix/ipc/ipc_mailslot_server.h"
#include "platform/posix/ipc/mailslot_folder.h"
#include "support/core/error_log.h"
#include "support/core/text_codecs.h"

namespace {

std::atomic<int> g_instance_counter{0};

}  // namespace

std::unique_ptr<Ipc::IpcDelegate> make_ipc_delegate(Ipc& owner) { return std::make_unique<IpcDelegateMailslots>(owner); }

// The folder is listed for its effect on the debugging-slot flag, which send() consults; the names
// are dropped.
IpcDelegateMailslots::IpcDelegateMailslots(Ipc& owner) : folder_(mailslot_folder()) {
    list_mailslots(folder_);
    short_name_ = std::u16string(kMailslotBrand) + u"_p" + utf8_string_to_wide(std::to_string(getpid())) + u"_i" +
                  utf8_string_to_wide(std::to_string(g_instance_counter.fetch_add(1)));
    full_path_ = full_path(short_name_);
    server_ = std::make_unique<IpcMailslotServer>(owner, wide_to_utf8_string(full_path_));
}

// Reset by hand because members die in reverse order: senders_ would otherwise go while the reader
// still exists.
IpcDelegateMailslots::~IpcDelegateMailslots() { server_.reset(); }

bool IpcDelegateMailslots::start() {
    // With an empty folder full_path_ would be "/" plus the name, so the test must precede open().
    if (folder_.empty() || !server_->open()) return false;
    return server_->start();
}

std::vector<std::u16string> IpcDelegateMailslots::peers() {
    std::vector<std::u16string> result;
    for (auto& name : list_mailslots(folder_))
        if (name != short_name_ && is_mailslot_short_name(name)) result.push_back(name);
    return result;
}

// One failed peer does not stop the rest: 2 of 3 delivered gives false, while no peers gives true
// (0 == 0).
bool IpcDelegateMailslots::broadcast(const std::string& text, int flag) {
    size_t attempts = 0;
    size_t successes = 0;
    for (auto& peer : peers()) {
        ++attempts;
        if (send(peer, text, flag) == IpcSendResult::delivered) ++successes;
    }
    return attempts == successes;
}

std::u16string IpcDelegateMailslots::full_path(const std::u16string& short_name) const {
    return utf8_string_to_wide(folder_) + u"/" + short_name;
}

IpcSendResult IpcDelegateMailslots::send(const std::u16string& target, const std::string& text, int flag) {
    bool to_debugger = target == kDebuggerTarget;
    if (to_debugger && !debugging_slot_present()) return IpcSendResult::delivered;
    std::string target_utf8 = wide_to_utf8_string(target);
    // Counts UTF-8 bytes, not characters; a text of exactly the limit passes.
    if (text.size() > kMailslotBufferSize) {
        log_printf(LOG_WARN, "Attempting to send a string [%s] to [%s], it is larger than BUFFER_SIZE", text.c_str(),
                   target_utf8.c_str());
        return IpcSendResult::refused;
    }
    if (folder_.empty()) return IpcSendResult::refused;
    if (!to_debugger && !is_mailslot_short_name(target)) {
        log_printf(LOG_WARN, "Refusing to send to [%s], it is not a mailslot name", target_utf8.c_str());
        return IpcSendResult::refused;
    }
    std::string receiver = wide_to_utf8_string(full_path(target));
    MailslotRecord record;
    if (!build_mailslot_record(record, flag, wide_to_utf8_string(full_path_), receiver, text))
        return IpcSendResult::refused;
    // The result is ignored, so a failed debugging copy does not change what the caller learns
    // about the receiver.
    if (debugging_slot_present()) write_record(folder_ + "/" + kDebuggingSlotName, record);
    if (to_debugger) return IpcSendResult::delivered;
    return write_record(receiver, record);
}

IpcSendResult IpcDelegateMailslots::write_record(const std::string& path, const MailslotRecord& record) {
    return senders_.write(path, record);
}
