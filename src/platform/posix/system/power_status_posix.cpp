// Power state from the kernel's power-supply class (/sys/class/power_supply): batteries report
// "capacity" and "status", mains adapters "online".
#include <dirent.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/posix/files/first_line.h"
#include "platform/system/power_status.h"

bool read_power_status(PowerStatus* status) {
    *status = PowerStatus{};
    const std::string root = "/sys/class/power_supply/";
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(root.c_str()), &closedir);
    if (!dir) return false;
    bool battery = false, mains_online = false;
    int64_t capacity_sum = 0, batteries = 0;
    while (dirent* e = readdir(dir.get())) {
        if (e->d_name[0] == '.') continue;
        std::string folder = root + e->d_name + "/";
        std::string type = read_first_line(folder + "type");
        if (type == "Battery") {
            battery = true;
            std::string capacity = read_first_line(folder + "capacity");
            char* end = nullptr;
            long percent = std::strtol(capacity.c_str(), &end, 10);
            if (end != capacity.c_str()) capacity_sum += percent, ++batteries;
            if (read_first_line(folder + "status") == "Charging") status->charging = true;
        } else if (type == "Mains" || type == "USB") {
            if (read_first_line(folder + "online") == "1") mains_online = true;
        }
    }
    if (batteries > 0) status->battery_percent = static_cast<int32_t>(capacity_sum / batteries);
    status->on_battery = battery && !mains_online;
    return true;
}
