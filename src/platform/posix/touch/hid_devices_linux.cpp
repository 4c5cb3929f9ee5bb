// HID devices through the kernel's raw HID nodes: the list from /sys/class/hidraw (each device's
// uevent names its bus, vendor and product), the reports read from /dev/hidrawN.
//
// Invariants: the reader thread touches nothing but its own file descriptors and buffer, and hands
// each report to the main thread through the event loop together with a shared liveness flag that
// the destructor clears first, so a report queued before the reader went is dropped unread. The
// wake pipe ends the thread's wait at once.
#include "platform/touch/hid_devices.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <thread>

#include "platform/window/gui_application.h"
#include "support/core/error_log.h"

namespace {

constexpr size_t kMaxReport = 4096;  // larger than any HID report the kernel hands out

// The vendor and product from a uevent's line "HID_ID=bbbb:vvvvvvvv:pppppppp"; false without it.
bool ids_from_uevent(const std::string& file, uint16_t* vendor, uint16_t* product) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("HID_ID=", 0) != 0) continue;
        unsigned bus = 0, v = 0, p = 0;
        if (std::sscanf(line.c_str() + 7, "%x:%x:%x", &bus, &v, &p) != 3) return false;
        *vendor = static_cast<uint16_t>(v);
        *product = static_cast<uint16_t>(p);
        return true;
    }
    return false;
}

class LinuxHidReportReader : public HidReportReader {
public:
    LinuxHidReportReader(int fd, int wake_read, int wake_write, HidReportCallback on_report)
        : fd_(fd), wake_read_(wake_read), wake_write_(wake_write), alive_(std::make_shared<std::atomic<bool>>(true)),
          on_report_(std::make_shared<HidReportCallback>(std::move(on_report))) {
        thread_ = std::thread([this] { read_loop(); });
    }

    ~LinuxHidReportReader() override {
        alive_->store(false);
        const char wake = 1;
        while (write(wake_write_, &wake, 1) < 0 && errno == EINTR) {
        }
        thread_.join();
        close(fd_);
        close(wake_read_);
        close(wake_write_);
    }

private:
    void read_loop() {
        std::vector<uint8_t> buffer(kMaxReport);
        for (;;) {
            pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_read_, POLLIN, 0}};
            if (poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            if (fds[1].revents) return;
            if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) {
                log_printf(LOG_WARN, "touch device stopped reporting.");
                return;
            }
            const ssize_t n = read(fd_, buffer.data(), buffer.size());
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n <= 0) return;
            std::vector<uint8_t> report(buffer.begin(), buffer.begin() + n);
            auto alive = alive_;
            auto callback = on_report_;
            gui_post_to_main_thread([alive, callback, report] {
                if (alive->load()) (*callback)(report);
            });
        }
    }

    int fd_, wake_read_, wake_write_;
    std::shared_ptr<std::atomic<bool>> alive_;
    std::shared_ptr<HidReportCallback> on_report_;
    std::thread thread_;
};

}  // namespace

std::vector<HidDeviceInfo> list_hid_devices() {
    std::vector<HidDeviceInfo> devices;
    DIR* dir = opendir("/sys/class/hidraw");
    if (!dir) return devices;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.rfind("hidraw", 0) != 0) continue;
        HidDeviceInfo info;
        if (!ids_from_uevent("/sys/class/hidraw/" + name + "/device/uevent", &info.vendor, &info.product)) continue;
        info.path = "/dev/" + name;
        devices.push_back(info);
    }
    closedir(dir);
    return devices;
}

bool find_hid_device(uint16_t vendor, HidDeviceInfo* found) {
    for (const HidDeviceInfo& d : list_hid_devices()) {
        if (d.vendor != vendor) continue;
        *found = d;
        return true;
    }
    return false;
}

std::unique_ptr<HidReportReader> start_hid_report_reader(const std::string& path, HidReportCallback on_report) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        log_printf(LOG_WARN, "cannot read touch device %s: %s", path.c_str(), std::strerror(errno));
        return nullptr;
    }
    int wake[2];
    if (pipe2(wake, O_CLOEXEC) != 0) {
        close(fd);
        return nullptr;
    }
    return std::make_unique<LinuxHidReportReader>(fd, wake[0], wake[1], std::move(on_report));
}
