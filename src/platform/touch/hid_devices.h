// The HID devices of the machine and a reader of one device's reports. The reader's thread only
// reads: each report is handed to the main thread, where the driver parses it.
//
// Invariant: a reader's report callback runs on the main thread only, never after the reader was
// destroyed (its destructor stops and joins the thread and drops reports not yet delivered).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct HidDeviceInfo {
    std::string path;  // the device node to read reports from
    uint16_t vendor = 0, product = 0;
};

// The HID devices present now (empty when they cannot be listed).
std::vector<HidDeviceInfo> list_hid_devices();

// The first listed device of the vendor; false when there is none.
bool find_hid_device(uint16_t vendor, HidDeviceInfo* found);

class HidReportReader {
public:
    virtual ~HidReportReader() = default;
};

using HidReportCallback = std::function<void(const std::vector<uint8_t>& report)>;

// Opens the device read-only and starts reading its reports on a thread of its own; each report
// reaches on_report on the main thread. Null when the device cannot be opened (logged).
std::unique_ptr<HidReportReader> start_hid_report_reader(const std::string& path, HidReportCallback on_report);
