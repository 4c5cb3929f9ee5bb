// Host name from uname's node name; connectivity from the kernel's IPv4 and IPv6 routing tables.
#include "platform/system/host_info.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "support/core/text_codecs.h"

namespace {

constexpr unsigned kRouteUp = 0x1;  // RTF_UP

// True when /proc/net/route lists a default (destination 0) route that is up.
bool has_ipv4_default_route() {
    std::ifstream table("/proc/net/route");
    std::string line;
    std::getline(table, line);  // column titles
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string interface, destination, gateway, flags;
        if (!(fields >> interface >> destination >> gateway >> flags)) continue;
        if (destination == "00000000" && (std::stoul(flags, nullptr, 16) & kRouteUp) && interface != "lo") return true;
    }
    return false;
}

// True when /proc/net/ipv6_route lists a default (::/0) route that is up on another interface than lo.
bool has_ipv6_default_route() {
    std::ifstream table("/proc/net/ipv6_route");
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string destination, prefix, source, source_prefix, next_hop, metric, refs, use, flags, interface;
        if (!(fields >> destination >> prefix >> source >> source_prefix >> next_hop >> metric >> refs >> use >> flags >> interface)) continue;
        if (prefix == "00" && destination == std::string(32, '0') && (std::stoul(flags, nullptr, 16) & kRouteUp) && interface != "lo")
            return true;
    }
    return false;
}

}  // namespace

std::u16string computer_name() {
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return u"Unknown";
    return utf8_cstr_to_wide(name);
}

bool is_internet_connected() {
    if (const char* forced = std::getenv("QUOREL_ONLINE")) {
        if (std::strcmp(forced, "1") == 0) return true;
        if (std::strcmp(forced, "0") == 0) return false;
    }
    return has_ipv4_default_route() || has_ipv6_default_route();
}
