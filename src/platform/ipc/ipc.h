// Ipc: the inter-process messaging front. One Ipc owns one mailslot of the user's channel folder and
// one reader thread, and hands every text it receives to its listeners.
//
// Texts are UTF-8 byte strings of at most 8192 bytes; targets are mailslot short names (UTF-16). Two
// channels: in-band texts (flag 0) are the application's messages, out-of-band texts (flag 1) the
// service manager's protocol; the transport never looks inside a text.
//
// Invariants: an Ipc can send as soon as it is constructed, and receives (and is listed as a peer)
// only after start(). In-band texts that arrive while delivery is off or no in-band listener exists
// wait in the pending queue and are delivered in arrival order before any later text. Out-of-band
// texts are never queued. Listeners run on the reader thread, with the Ipc's lock held, so removing a
// listener waits for a delivery in progress and no listener is called after its removal returns.
// Destroying the Ipc stops its reader thread before anything else goes.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "support/core/recursive_mutex.h"

// How one send ended. Only `gone` says anything about the receiver's life: a caller that forgets
// peers forgets them on `gone` alone.
enum class IpcSendResult {
    delivered,  // the record was written whole (or, for the debugging pseudo-target, needs no slot)
    refused,    // nothing was written for a fault of the sender: a text over 8192 bytes, a malformed
                // target, no usable folder (logged)
    busy,       // the receiver lives but its queue had no room: the text was dropped (a warning tells
                // when a receiver begins and ends being full)
    gone,       // nobody is bound at the receiver's mailslot any more: its program has ended
    failed,     // the write failed for another reason (logged); the receiver may still live
};

class Ipc {
public:
    // Receives in-band texts (the layer, which posts them as on_receive events).
    class IpcListener {
    public:
        virtual ~IpcListener() = default;
        // Called on the reader thread; must hand the text over to its own thread.
        virtual void receive(const std::string& text) = 0;
    };

    // Receives out-of-band texts (the service manager).
    class IpcOutOfBandListener {
    public:
        virtual ~IpcOutOfBandListener() = default;
        // Called on the reader thread.
        virtual void on_out_of_band(const std::string& text) = 0;
    };

    // The transport under the front (mailslots over local datagram sockets on this platform).
    class IpcDelegate {
    public:
        // Stops the transport's reader thread before it goes.
        virtual ~IpcDelegate() = default;
        // Creates the own mailslot and starts the reader; true when it runs (or already ran).
        virtual bool start() = 0;
        // Short names of the user's other live transports, own name excluded, in listing order.
        virtual std::vector<std::u16string> peers() = 0;
        // Sends to every peer; true when every send succeeded (also when there is no peer).
        virtual bool broadcast(const std::string& text, int flag) = 0;
        // The transport's own short name.
        virtual const std::u16string& own_name() const = 0;
        // Writes one record to the target's mailslot and tells how that ended.
        virtual IpcSendResult send(const std::u16string& target, const std::string& text, int flag) = 0;
    };

    // Creates the transport (naming the mailslot); starts nothing.
    Ipc();
    virtual ~Ipc();
    Ipc(const Ipc&) = delete;
    Ipc& operator=(const Ipc&) = delete;

    bool start();
    std::vector<std::u16string> peers();
    // True when the text was delivered.
    bool send(const std::u16string& target, const std::string& text, int flag);
    IpcSendResult send_with_result(const std::u16string& target, const std::string& text, int flag);
    bool broadcast(const std::string& text, int flag);
    const std::u16string& own_name() const;

    // Appends an in-band listener (duplicates allowed), then delivers what is queued.
    void add_listener(IpcListener* listener);
    // Removes every entry equal to listener; waits for a delivery in progress.
    void remove_listener(IpcListener* listener);
    // Appends an out-of-band listener; texts that came before it are lost.
    void add_out_of_band_listener(IpcOutOfBandListener* listener);
    // Switches in-band delivery on or off, then delivers what is queued.
    void set_delivery(bool on);
    // Hands one accepted record's text to the listeners or the queue; called by the reader thread.
    void dispatch(const std::string& text, int flag);
    // Delivers queued in-band texts, oldest first, when delivery is possible.
    void flush_queue();

private:
    bool can_deliver() const { return delivery_ && !listeners_.empty(); }
    void deliver(const std::string& text);

    std::unique_ptr<IpcDelegate> delegate_;
    std::vector<IpcListener*> listeners_;
    std::vector<IpcOutOfBandListener*> out_of_band_listeners_;
    bool delivery_ = false;
    std::deque<std::string> pending_;
    // Guards the lists, the switch and the queue. Recursive: a listener may add or remove listeners.
    RecursiveMutex lock_;
};

// The platform's transport for an Ipc (defined with the posix implementation).
std::unique_ptr<Ipc::IpcDelegate> make_ipc_delegate(Ipc& owner);
