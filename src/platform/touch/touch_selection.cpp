#include "platform/touch/touch_selection.h"

#include <strings.h>

#include "platform/touch/touch_hid_drivers.h"
#include "platform/touch/touch_sdk_drivers.h"
#include "platform/touch/touch_windows_7.h"

namespace {

std::unique_ptr<TouchManager> make_nextwindow_dll() { return create_nextwindow_dll_touch_manager(); }

}  // namespace

TouchDriverMakers default_touch_driver_makers() {
    return {create_windows7_touch_manager, make_nextwindow_dll, create_nextwindow_hid_touch_manager,
            create_avago_hid_touch_manager, create_irtouch_dll_touch_manager};
}

std::unique_ptr<TouchManager> select_touch_manager(const std::string& setting, const TouchDriverMakers& makers) {
    const struct {
        const char* name;
        std::unique_ptr<TouchManager> (*make)();
    } drivers[] = {
        {"windows-7", makers.windows7},           {"nextwindow-dll", makers.nextwindow_dll},
        {"nextwindow-hid", makers.nextwindow_hid}, {"avago-hid", makers.avago_hid},
        {"irtouch-dll", makers.irtouch_dll},
    };
    const char* name = setting.c_str();
    if (strcasecmp(name, "auto") == 0) {
        for (const auto& d : drivers)
            if (auto made = d.make ? d.make() : nullptr) return made;
        return nullptr;
    }
    for (const auto& d : drivers)
        if (strcasecmp(name, d.name) == 0) return d.make ? d.make() : nullptr;
    return nullptr;  // "none" and any other text
}
