// The two raw-HID touch drivers: a NextWindow or Avago digitiser read through its HID node. The
// reader thread hands each report to the main thread, where it is parsed (platform/touch/
// hid_reports.h) and its contacts become touches, while a renderer exists.
//
// Invariant: the contact state is touched only on the main thread; each driver owns its reader,
// which delivers nothing after the driver is gone. Reporting modes are not supported.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/touch/hid_devices.h"
#include "platform/touch/hid_reports.h"
#include "platform/touch/touch_host.h"
#include "platform/window/touch_manager.h"

constexpr uint16_t kNextWindowHidVendor = 0x1926;
constexpr uint16_t kAvagoHidVendor = 0x192F;

class NextWindowHIDTouchManager : public TouchManager {
public:
    // A driver for a display of the size whose touches go to the sink (the window's broadcasts
    // when empty); it reads no device until start_reading.
    NextWindowHIDTouchManager(int32_t display_width, int32_t display_height, TouchSink sink = TouchSink());
    std::string tag() const override { return "_touch_nextwindow_hid"; }
    // One report as read from the device; nothing while no renderer exists.
    void handle_report(const uint8_t* data, size_t size);
    // Reads the device's reports from now on; false when it cannot be opened.
    bool start_reading(const std::string& path);

private:
    int32_t display_width_, display_height_;
    TouchSink sink_;
    NextWindowContacts contacts_;
    std::unique_ptr<HidReportReader> reader_;
};

class AvagoHIDTouchManager : public TouchManager {
public:
    explicit AvagoHIDTouchManager(TouchSink sink = TouchSink());
    std::string tag() const override { return "_touch_avago_hid"; }
    void handle_report(const uint8_t* data, size_t size);
    bool start_reading(const std::string& path);

private:
    TouchSink sink_;
    AvagoContactTable contacts_;
    std::unique_ptr<HidReportReader> reader_;
};

// The drivers over the first HID device of their vendor; null when there is none or it cannot be
// read.
std::unique_ptr<TouchManager> create_nextwindow_hid_touch_manager();
std::unique_ptr<TouchManager> create_avago_hid_touch_manager();
