#include "platform/ipc/service_manager.h"

#include <algorithm>

#include "support/core/clock.h"
#include "platform/ipc/mailslot_names.h"
#include "platform/system/process_exit.h"
#include "platform/ipc/service_protocol.h"
#include "support/core/error_log.h"
#include "support/core/text_codecs.h"

namespace {

constexpr int kOutOfBand = 1;
constexpr int kInBand = 0;

bool is_mailslot_name_utf8(const std::string& name) { return is_mailslot_short_name(utf8_string_to_wide(name)); }

}  // namespace

ServiceManager::ServiceManager() {
    ipc_.add_out_of_band_listener(this);
    ipc_.start();
    start_stamp_ = performance_counter();
}

ServiceManager::~ServiceManager() = default;

void ServiceManager::register_service(const std::string& name) {
    {
        std::lock_guard<std::mutex> hold(own_names_lock_);
        own_services_.push_back(name);
    }
    announce_service(name);
}

void ServiceManager::register_singleton(const std::string& name, int refused_exit_code) {
    {
        std::lock_guard<std::mutex> hold(own_names_lock_);
        own_singletons_[name] = refused_exit_code;
    }
    announce_singleton(name);
}

uint32_t ServiceManager::instance_count(const std::string& service) {
    ReadLockGuard hold(lock_, kLockTimeoutMs);
    if (!hold.held()) return 0;
    auto found = providers_.find(service);
    return found == providers_.end() ? 0 : static_cast<uint32_t>(found->second.size());
}

bool ServiceManager::send(const std::string& service, const std::string& text) {
    if (service == "*") {
        bool any = false;
        for (auto& peer : ipc_.peers())
            if (ipc_.send(peer, text, kInBand)) any = true;
        return any;
    }
    bool any = false;
    std::vector<std::string> gone;
    for (auto& provider : providers_of(service)) {
        IpcSendResult result = ipc_.send_with_result(utf8_string_to_wide(provider), text, kInBand);
        if (result == IpcSendResult::delivered) any = true;
        // A text too long for a record is the sender's fault and the same for every provider.
        if (result == IpcSendResult::refused) break;
        // Only a provider nobody is bound for any more has ended; a busy one merely missed this text.
        if (result == IpcSendResult::gone) gone.push_back(provider);
    }
    if (!gone.empty()) {
        std::string lost = service + ";";
        for (auto& mailslot : gone) {
            remove_provider(service, mailslot);
            lost += mailslot + ",";
        }
        ipc_.broadcast(join_with_colon(kLostChannelVerb, lost), kOutOfBand);
    }
    return any;
}

void ServiceManager::discover(int32_t ms) {
    clear_providers();
    ipc_.broadcast(kQueryServiceVerb, kOutOfBand);
    size_t expected = ipc_.peers().size();
    int32_t passes = 0;
    bool timed_out = false;
    while (peers_heard() < expected) {
        if (ms != -1 && ++passes >= ms / 10) timed_out = true;
        sleep_ms(10);
        if (timed_out) break;
    }
    if (peers_heard() < expected) log_printf(LOG_WARN, "Did not receive enough replies within specified delay");
}

size_t ServiceManager::peers_heard() {
    ReadLockGuard hold(lock_, kLockTimeoutMs);
    return hold.held() ? offers_.size() : 0;
}

void ServiceManager::announce_service(const std::string& list) {
    std::string payload = wide_to_utf8_string(ipc_.own_name()) + ";" + list;
    ipc_.broadcast(join_with_colon(kAnnounceServiceVerb, payload), kOutOfBand);
}

void ServiceManager::announce_singleton(const std::string& name) {
    ipc_.broadcast(join_with_colon(kAnnounceSingletonVerb, std::to_string(start_stamp_) + ";" + name), kOutOfBand);
}

void ServiceManager::announce_all_services() {
    std::string list = "*,";
    {
        std::lock_guard<std::mutex> hold(own_names_lock_);
        for (auto& service : own_services_) list += service + ",";
    }
    announce_service(list);
}

void ServiceManager::add_provider(const std::string& service, const std::string& mailslot) {
    WriteLockGuard hold(lock_, kLockTimeoutMs);
    if (!hold.held()) return;
    auto listed = [](const std::map<std::string, std::vector<std::string>>& map, const std::string& key,
                     const std::string& value, bool* full, size_t limit) {
        auto found = map.find(key);
        if (found == map.end()) return false;
        *full = found->second.size() >= limit;
        return std::find(found->second.begin(), found->second.end(), value) != found->second.end();
    };
    bool providers_full = false, offers_full = false;
    bool known_provider = listed(providers_, service, mailslot, &providers_full, kMaxProvidersPerService);
    bool known_offer = listed(offers_, mailslot, service, &offers_full, kMaxServicesPerPeer);
    // A full list refuses the pair in both maps, so they always describe the same pairs.
    if ((!known_provider && providers_full) || (!known_offer && offers_full)) return;
    if (!known_provider) providers_[service].push_back(mailslot);
    if (!known_offer) offers_[mailslot].push_back(service);
}

void ServiceManager::remove_provider(const std::string& service, const std::string& mailslot) {
    WriteLockGuard hold(lock_, kLockTimeoutMs);
    if (!hold.held()) return;
    auto erase_first = [](std::vector<std::string>& list, const std::string& value) {
        auto found = std::find(list.begin(), list.end(), value);
        if (found != list.end()) list.erase(found);
    };
    if (auto found = providers_.find(service); found != providers_.end()) erase_first(found->second, mailslot);
    if (auto found = offers_.find(mailslot); found != offers_.end()) erase_first(found->second, service);
}

std::vector<std::string> ServiceManager::providers_of(const std::string& service) {
    ReadLockGuard hold(lock_, kLockTimeoutMs);
    if (!hold.held()) return {};
    auto found = providers_.find(service);
    return found == providers_.end() ? std::vector<std::string>() : found->second;
}

void ServiceManager::clear_providers() {
    WriteLockGuard hold(lock_, kLockTimeoutMs);
    if (!hold.held()) return;
    providers_.clear();
    offers_.clear();
}

bool ServiceManager::owns_singleton(const std::string& name, int* refused_exit_code) {
    std::lock_guard<std::mutex> hold(own_names_lock_);
    auto found = own_singletons_.find(name);
    if (found == own_singletons_.end()) return false;
    *refused_exit_code = found->second;
    return true;
}

bool ServiceManager::holds_singleton(const std::string& name) {
    std::lock_guard<std::mutex> hold(own_names_lock_);
    return own_singletons_.count(name) != 0 &&
           std::find(yielded_singletons_.begin(), yielded_singletons_.end(), name) == yielded_singletons_.end();
}

void ServiceManager::on_out_of_band(const std::string& text) {
    auto tokens = split_tokens(text, ":", 0);
    if (tokens.empty()) {
        log_printf(LOG_ERROR, "OutofBandMessage parsing failed (length:%d < minSize:%d), Message:%s", 0, 1, text.c_str());
        return;
    }
    const std::string& verb = tokens[0];
    if (verb == kQueryServiceVerb) {
        announce_all_services();
        return;
    }
    if (tokens.size() < 2) {
        log_printf(LOG_ERROR, "OutofBandMessage parsing failed (length:%d < minSize:%d), Message:%s",
                   static_cast<int>(tokens.size()), 2, text.c_str());
        return;
    }
    if (verb == kAnnounceServiceVerb) {
        auto fields = split_tokens(tokens[1], ";", 2);
        if (!is_mailslot_name_utf8(fields[0])) return;  // never record a name that could not be a peer
        for (auto& service : split_tokens(fields[1], ",", 0))
            if (is_service_name(service)) add_provider(service, fields[0]);
    } else if (verb == kAnnounceSingletonVerb) {
        auto fields = split_tokens(tokens[1], ";", 2);
        int refused_exit_code = 0;
        if (fields[0].empty() || fields[1].empty() || !owns_singleton(fields[1], &refused_exit_code)) return;
        if (parse_stamp(fields[0]) <= start_stamp_) {
            {
                std::lock_guard<std::mutex> hold(own_names_lock_);
                if (std::find(yielded_singletons_.begin(), yielded_singletons_.end(), fields[1]) ==
                    yielded_singletons_.end())
                    yielded_singletons_.push_back(fields[1]);
            }
            request_process_exit(refused_exit_code);  // an older (or equally old) instance holds the name
        } else {
            announce_singleton(fields[1]);
        }
    } else if (verb == kLostChannelVerb) {
        auto fields = split_tokens(tokens[1], ";", 2);
        if (fields[0].empty()) return;
        for (auto& mailslot : split_tokens(fields[1], ",", 0)) remove_provider(fields[0], mailslot);
    }
}

void layer_add_ipc_listener(ServiceManager* manager, Ipc::IpcListener* listener) {
    if (manager) manager->ipc().add_listener(listener);
}

void layer_remove_ipc_listener(ServiceManager* manager, Ipc::IpcListener* listener) {
    if (manager) manager->ipc().remove_listener(listener);
}

void layer_enable_ipc_delivery(ServiceManager* manager) {
    if (manager) manager->ipc().set_delivery(true);
}
