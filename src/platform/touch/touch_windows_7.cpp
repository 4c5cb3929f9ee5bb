#include "platform/touch/touch_windows_7.h"

#include <memory>
#include <utility>
#include <vector>

#include "platform/touch/hid_devices.h"
#include "platform/window/window_manager.h"

namespace {

constexpr uint16_t kNTrigVendor = 0x1B96, kQuantaVendor = 0x0408, kQuantaProduct = 0x3001;
constexpr uint16_t kNextWindowVendor = 0x1926;

}  // namespace

Windows7TouchManager::Windows7TouchManager(TouchSink sink) : sink_(sink ? std::move(sink) : window_touch_sink()) {}

std::string windows7_tag_for(const std::vector<std::pair<uint16_t, uint16_t>>& devices) {
    bool ntrig = false, quanta = false, nextwindow = false;
    for (const auto& [vendor, product] : devices) {
        ntrig |= vendor == kNTrigVendor;
        quanta |= vendor == kQuantaVendor && product == kQuantaProduct;
        nextwindow |= vendor == kNextWindowVendor;
    }
    if (ntrig) return "_touch_ntrig_windows_7";
    if (quanta) return "_touch_quanta_windows_7";
    if (nextwindow) return "_touch_nextwindow_windows_7";
    return "_touch_windows_7";
}

std::string Windows7TouchManager::tag() const {
    std::vector<std::pair<uint16_t, uint16_t>> ids;
    for (const HidDeviceInfo& d : list_hid_devices()) ids.emplace_back(d.vendor, d.product);
    return windows7_tag_for(ids);
}

bool Windows7TouchManager::handle_touch_points(const TouchPoint* points, size_t count) {
    if (!touch_host_renderer_exists()) return false;
    for (size_t i = 0; i < count; ++i) {
        const TouchPoint& p = points[i];
        switch (p.phase) {
        case TouchPhase::DOWN: sink_(EV_TOUCH_DOWN, p.x, p.y, p.width, p.height, p.id); break;
        case TouchPhase::MOVE:
            if (move_limit_.admit(touch_host_frame_number(), touch_host_moves_per_frame_limit()))
                sink_(EV_TOUCH_MOVE, p.x, p.y, p.width, p.height, p.id);
            break;
        case TouchPhase::UP: sink_(EV_TOUCH_UP, p.x, p.y, p.width, p.height, p.id); break;
        }
    }
    return true;
}

bool Windows7TouchManager::handle_gesture(int32_t code, int32_t x, int32_t y) {
    if (touch_host_renderer_exists()) sink_(EV_TOUCH_GESTURE, x, y, 0, 0, code);
    return false;
}

int32_t Windows7TouchManager::attach(WindowManager* window) {
    if (window) window->touch_driver = this;
    return 0;
}

int32_t Windows7TouchManager::detach(WindowManager* window) {
    if (window && window->touch_driver == this) window->touch_driver = nullptr;
    return 0;
}

std::unique_ptr<TouchManager> create_windows7_touch_manager() {
    if (!touch_screen_present()) return nullptr;
    return std::make_unique<Windows7TouchManager>();
}
