// ServiceManager: named services between the programs of one user, over one Ipc.
//
// A program registers service names, learns who offers what, sends in-band texts to every provider of
// a service (or to every peer with "*"), and claims single-instance names. The protocol is
// out-of-band and broadcast to every peer:
//   "QUERY_SERVICE"                                  every receiver answers with its services
//   "ANNOUNCE_SERVICE:<mailslot>;<name>,<name>,..."  the mailslot offers those services
//   "ANNOUNCE_SINGLETON:<stamp>;<name>"              an instance of that age claims the name
//   "LOST_CHANNEL:<service>;<mailslot>,<mailslot>,"  those mailslots no longer answer for the service
// A query answer always lists "*", so the "*" entry counts every peer that answered.
//
// Invariants: the providers and offers maps are touched only under the reader/writer lock (bounded
// waits; an operation whose wait runs out leaves the maps unchanged); no list in them holds a
// duplicate; a mailslot name enters them only in the strict short-name form, a service name only when
// is_service_name holds, and each list is bounded. Own registrations only grow. The Ipc is the last
// member: it is destroyed first, so its reader thread has ended before anything it calls goes.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ipc/ipc.h"
#include "support/core/rw_lock.h"

class ServiceManager : public Ipc::IpcOutOfBandListener {
public:
    // Bounds of what peers can make the maps hold.
    static constexpr size_t kMaxProvidersPerService = 1024;
    static constexpr size_t kMaxServicesPerPeer = 256;

    // Builds the Ipc, listens to its out-of-band channel, starts its reader, then takes the start stamp.
    ServiceManager();
    ~ServiceManager() override;
    ServiceManager(const ServiceManager&) = delete;
    ServiceManager& operator=(const ServiceManager&) = delete;

    // Records the name as an own service and announces it to every peer.
    void register_service(const std::string& name);
    // Records the name as an own single-instance name and claims it. When an older instance holds it,
    // that instance answers and this process is asked to end (through the main thread) with
    // refused_exit_code: 0 unless the program chose another, so that whoever started it can tell a
    // start that was refused from a run that ended well.
    void register_singleton(const std::string& name, int refused_exit_code = 0);
    // True while the name is an own single-instance name that no older instance has claimed: false
    // once this process was asked to end for it, which takes effect only when the main thread's loop
    // runs, so a program's start can tell meanwhile that it must touch nothing.
    bool holds_singleton(const std::string& name);
    // Number of mailslots known to offer the service; 0 when none (or the lock wait ran out).
    uint32_t instance_count(const std::string& service);
    // Sends the text in-band to every known provider of the service, or to every peer for "*". True
    // when at least one got it. A text the transport refuses (over 8192 bytes) goes to nobody and
    // changes nothing; a provider whose queue stays full misses the text (the transport warns) and
    // stays known. Only providers nobody is bound for any more are forgotten here and, by a
    // "LOST_CHANNEL" broadcast, by every peer.
    bool send(const std::string& service, const std::string& text);
    // Forgets what was learned, queries every peer and waits until as many peers answered as were
    // listed, at most ms/10 sleeps of 10 ms (at least one); -1 waits without limit.
    void discover(int32_t ms);

    void announce_service(const std::string& list);
    void announce_singleton(const std::string& name);
    void announce_all_services();

    void add_provider(const std::string& service, const std::string& mailslot);
    void remove_provider(const std::string& service, const std::string& mailslot);
    std::vector<std::string> providers_of(const std::string& service);
    void clear_providers();

    // The protocol's receiver, on the Ipc's reader thread.
    void on_out_of_band(const std::string& text) override;

    Ipc& ipc() { return ipc_; }
    int64_t start_stamp() const { return start_stamp_; }

private:
    size_t peers_heard();
    // True when the name is an own single-instance name; its refused exit code is then put in *code.
    bool owns_singleton(const std::string& name, int* refused_exit_code);

    int64_t start_stamp_ = 0;
    std::vector<std::string> own_services_;
    std::map<std::string, int> own_singletons_;  // name -> the exit code of a refused claim
    std::vector<std::string> yielded_singletons_;  // own names an older instance holds
    std::mutex own_names_lock_;  // the three lists above: written by the script thread and the reader
    ReaderWriterLock lock_{"service manager's providers"};
    std::map<std::string, std::vector<std::string>> providers_;  // service -> mailslots
    std::map<std::string, std::vector<std::string>> offers_;     // mailslot -> services
    Ipc ipc_;
};

// Hooks through which a layer and the program start reach the layer's service manager; each does
// nothing for a null manager.
void layer_add_ipc_listener(ServiceManager* manager, Ipc::IpcListener* listener);
void layer_remove_ipc_listener(ServiceManager* manager, Ipc::IpcListener* listener);
void layer_enable_ipc_delivery(ServiceManager* manager);
