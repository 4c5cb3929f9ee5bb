// SYSTEM's desktop and work area from the desktop's screens.
#include "objects/system/system_display.h"

#include <atomic>

#include "platform/window/desktop_screens.h"
#include "support/core/error_log.h"
#include "support/values/string_arrays.h"

namespace {

std::atomic<bool> g_work_area_warned{false};

// Stores value and tells whether it differed.
bool store(vec2* member, float x, float y) {
    const bool differs = member->x != x || member->y != y;
    *member = {x, y};
    return differs;
}

// The screen's work area into workarea_position and workarea_size; true when either differed.
bool store_work_area(SYSTEM* s, const DesktopScreen& screen) {
    const float x = static_cast<float>(screen.work_x), y = static_cast<float>(screen.work_y);
    const float w = static_cast<float>(screen.work_width), h = static_cast<float>(screen.work_height);
    const bool moved = store(&s->workarea_position, x, y);
    const bool resized = store(&s->workarea_size, w, h);
    return moved || resized;
}

// The name of the chosen screen; empty for the primary one.
std::u16string chosen_device(const SYSTEM* s) { return string_to_wstring(s->desktop_device); }

// The setters of both work-area members share this body: the members go back to the real work area
// (see system_display.h), with a warning the first time.
void restore_work_area(SYSTEM* self) {
    if (!self) return;
    if (!g_work_area_warned.exchange(true))
        log_printf(LOG_WARN, "The desktop's work area cannot be set on this platform: it stays as the desktop reports it.");
    DesktopScreen screen;
    if (find_desktop_screen(chosen_device(self), &screen) || find_desktop_screen(std::u16string(), &screen)) {
        store_work_area(self, screen);
        return;
    }
    self->workarea_position = self->workarea_size = {0, 0};
}

}  // namespace

bool system_read_display(SYSTEM* s, bool* changed) {
    if (changed) *changed = false;
    if (!s) return false;
    DesktopScreen screen;
    if (!find_desktop_screen(chosen_device(s), &screen)) return false;
    const bool moved = store(&s->desktop_position, static_cast<float>(screen.x), static_cast<float>(screen.y));
    const bool resized = store(&s->desktop_size, static_cast<float>(screen.width), static_cast<float>(screen.height));
    const bool work_area = store_work_area(s, screen);
    if (changed) *changed = moved || resized || work_area;
    return true;
}

extern "C" {

void on_set_desktop_device__v__PZ6SYSTEM(SYSTEM* self) { system_read_display(self); }

void on_set_workarea_position__v__PZ6SYSTEM(SYSTEM* self) { restore_work_area(self); }

void on_set_workarea_size__v__PZ6SYSTEM(SYSTEM* self) __attribute__((alias("on_set_workarea_position__v__PZ6SYSTEM")));

MAP* desktop_devices__PA_PZ6string__PZ6SYSTEM(SYSTEM*) {
    std::vector<std::u16string> names;
    for (const DesktopScreen& screen : desktop_screens()) names.push_back(screen.name);
    return string_array_from(names);
}

}  // extern "C"
