/*
 * Connects the two HID digitisers to the touch sink: a factory finds the device, builds the driver
 * and starts its reader, whose reports pass through handle_report to the parser, the contact state
 * and the sink.
 */
#include "platform/touch/touch_hid_drivers.h"

#include <utility>

#include "platform/window/desktop_screens.h"

NextWindowHIDTouchManager::NextWindowHIDTouchManager(int32_t display_width, int32_t display_height, TouchSink sink)
    : display_width_(display_width), display_height_(display_height),
      sink_(sink ? std::move(sink) : window_touch_sink()) {}

void NextWindowHIDTouchManager::handle_report(const uint8_t* data, size_t size) {
    // Dropped before parsing, so the contact state stays as it was.
    if (!touch_host_renderer_exists()) return;
    NextWindowContact contacts[2];
    const int count = parse_nextwindow_report(data, size, display_width_, display_height_, contacts);
    for (int i = 0; i < count; ++i) contacts_.apply(contacts[i], i, sink_);
}

bool NextWindowHIDTouchManager::start_reading(const std::string& path) {
    reader_ = start_hid_report_reader(path, [this](const std::vector<uint8_t>& report) {
        handle_report(report.data(), report.size());
    });
    return reader_ != nullptr;
}

AvagoHIDTouchManager::AvagoHIDTouchManager(TouchSink sink) : sink_(sink ? std::move(sink) : window_touch_sink()) {}

void AvagoHIDTouchManager::handle_report(const uint8_t* data, size_t size) {
    if (!touch_host_renderer_exists()) return;
    // An unrelated report would parse to an empty list, and applying that lifts every active
    // contact; a 0xAA report with a count of 0 still goes through and does so.
    if (!data || size < 2 || data[1] != 0xAA) return;
    contacts_.apply(parse_avago_report(data, size), sink_);
}

bool AvagoHIDTouchManager::start_reading(const std::string& path) {
    reader_ = start_hid_report_reader(path, [this](const std::vector<uint8_t>& report) {
        handle_report(report.data(), report.size());
    });
    return reader_ != nullptr;
}

std::unique_ptr<TouchManager> create_nextwindow_hid_touch_manager() {
    HidDeviceInfo device;
    if (!find_hid_device(kNextWindowHidVendor, &device)) return nullptr;
    // The display the screen covers: the primary screen's size in pixels.
    DesktopScreen screen;
    // With no screen found the size stays 0 by 0, and each point is scaled to (0, 0).
    int32_t width = 0, height = 0;
    if (find_desktop_screen(std::u16string(), &screen)) {
        width = screen.width;
        height = screen.height;
    }
    auto driver = std::make_unique<NextWindowHIDTouchManager>(width, height);
    // A driver whose device cannot be opened is destroyed here, and the caller gets null.
    if (!driver->start_reading(device.path)) return nullptr;
    return driver;
}

std::unique_ptr<TouchManager> create_avago_hid_touch_manager() {
    HidDeviceInfo device;
    if (!find_hid_device(kAvagoHidVendor, &device)) return nullptr;
    auto driver = std::make_unique<AvagoHIDTouchManager>();
    if (!driver->start_reading(device.path)) return nullptr;
    return driver;
}
