// The argument lists of event handlers, by event kind.
#include "compiler/registry/event_arguments.h"

#include <unordered_map>

#include "compiler/registry/type_records.h"

std::vector<int32_t> event_argument_types(const std::string& kind) {
    const std::vector<int32_t> i2(2, TYPE_INT32), i3(3, TYPE_INT32), i4(4, TYPE_INT32), i5(5, TYPE_INT32);
    const std::vector<int32_t> text{TYPE_CSTR};
    static const std::unordered_map<std::string, std::vector<int32_t>> table = {
        {"on_raw_mouse_wheel", i5}, {"on_touch_down", i5}, {"on_touch_gesture", i5}, {"on_touch_move", i5},
        {"on_touch_up", i5},
        {"on_mouse_hwheel", i4}, {"on_mouse_wheel", i4}, {"on_raw_mouse_down", i4}, {"on_raw_mouse_move", i4},
        {"on_raw_mouse_up", i4},
        {"on_drag_complete", i3}, {"on_drag_enter", i3}, {"on_drag_move", i3}, {"on_mouse_click", i3},
        {"on_mouse_double_click", i3}, {"on_mouse_down", i3}, {"on_mouse_down_outside", i3},
        {"on_mouse_dwell", i3}, {"on_mouse_enter", i3}, {"on_mouse_move", i3}, {"on_mouse_up", i3},
        {"on_next_mouse_down", i3},
        {"on_key_down", i2}, {"on_key_down_sink", i2}, {"on_key_press", i2}, {"on_key_up", i2},
        {"on_pen_double_tap", i2}, {"on_pen_dwell", i2}, {"on_pen_gesture", i2}, {"on_pen_over", i2},
        {"on_pen_tap", i2}, {"on_pen_up", i2}, {"on_progress", i2},
        {"on_pen_down", {TYPE_INT32, TYPE_INT32, TYPE_REAL32}}, {"on_pen_move", {TYPE_INT32, TYPE_INT32, TYPE_REAL32}},
        {"on_drop", {TYPE_INT32, TYPE_INT32, TYPE_CSTR, TYPE_CSTR}},
        {"on_drive_mount", text}, {"on_drive_unmount", text}, {"on_error", text}, {"on_external_url_open", text},
        {"on_file_changed", text}, {"on_path_changed", text},
        {"on_fatal_error", text}, {"on_receive", text}, {"on_status_change", text}, {"on_title_change", text},
        {"on_url_change", text},
        {"on_web_request", {TYPE_OBJECT}},
    };
    auto it = table.find(kind);
    return it == table.end() ? std::vector<int32_t>{} : it->second;
}
