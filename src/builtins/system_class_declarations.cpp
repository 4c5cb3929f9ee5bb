// Entry tables of io, locale_info, process, program, service_manager, state, system, tuning, window
// and geometry.
#include "builtins/system_class_declarations.h"

#include "builtins/entry_builders.h"
#include "host/layer/layer_natives.h"
#include "objects/core/object_exports.h"
#include "objects/io/io_object.h"
#include "objects/system/gesture_program_natives.h"
#include "objects/system/process_object.h"
#include "objects/system/service_manager_object.h"
#include "objects/system/system_display.h"
#include "objects/system/system_object.h"
#include "objects/system/system_resources.h"
#include "objects/system/system_files.h"
#include "objects/system/system_touch.h"
#include "objects/system/system_window_settings.h"
#include "objects/system/tuning_object.h"
#include "objects/system/window_object.h"

#define N(function) native_address(function)

namespace {

const std::vector<BuiltinEntry>& io_entries() {
    // is_writable/is_writeable, mkdir/make_directory and directory_delete/remove_directory are
    // pairs of names for one operation, each with an export of its own.
    static const std::vector<BuiltinEntry> entries = {
        entry_method("get_files", "string[]", "string", N(get_files__PA_PZ6string__PZ2IOPZ6string)),
        entry_method("get_directories", "string[]", "string", N(get_directories__PA_PZ6string__PZ2IOPZ6string)),
        entry_method("get_files_from_library", "string[]", "string", N(get_files_from_library__PA_PZ6string__PZ2IOPZ6string)),
        entry_method("get_directories_from_library", "string[]", "string", N(get_directories_from_library__PA_PZ6string__PZ2IOPZ6string)),
        entry_method("open", "int32", "string string", N(open__i__PZ2IOPZ6stringPZ6string)),
        entry_method("open_minimized", "int32", "string string", N(open_minimized__i__PZ2IOPZ6stringPZ6string)),
        entry_method("open", "int32", "string", N(open__i__PZ2IOPZ6string)),
        entry_method("file_exists", "bool", "string", N(file_exists__b__PZ2IOPZ6string)),
        entry_method("file_delete", "bool", "string", N(file_delete__b__PZ2IOPZ6string)),
        entry_method("file_md5", "string", "string", N(file_md5__PZ6string__PZ2IOPZ6string)),
        entry_method("file_copy", "bool", "string string", N(file_copy__b__PZ2IOPZ6stringPZ6string)),
        entry_method("file_atime", "datetime", "string", N(file_atime__Z8datetime__PZ2IOPZ6string)),
        entry_method("file_ctime", "datetime", "string", N(file_ctime__Z8datetime__PZ2IOPZ6string)),
        entry_method("file_mtime", "datetime", "string", N(file_mtime__Z8datetime__PZ2IOPZ6string)),
        entry_method("file_size", "int64", "string", N(file_size__x__PZ2IOPZ6string)),
        entry_method("is_dir", "bool", "string", N(is_dir__b__PZ2IOPZ6string)),
        entry_method("is_file", "bool", "string", N(is_file__b__PZ2IOPZ6string)),
        entry_method("is_executable", "bool", "string", N(is_executable__b__PZ2IOPZ6string)),
        entry_method("is_readable", "bool", "string", N(is_readable__b__PZ2IOPZ6string)),
        entry_method("is_writable", "bool", "string", N(is_writable__b__PZ2IOPZ6string)),
        entry_method("is_writeable", "bool", "string", N(is_writeable__b__PZ2IOPZ6string)),
        entry_method("is_url", "bool", "string", N(is_url__b__PZ2IOPZ6string)),
        entry_method("is_link", "bool", "string", N(is_link__b__PZ2IOPZ6string)),
        entry_method("mkdir", "bool", "string", N(mkdir__b__PZ2IOPZ6string)),
        entry_method("make_directory", "bool", "string", N(make_directory__b__PZ2IOPZ6string)),
        entry_method("rmdir", "bool", "string", N(rmdir__b__PZ2IOPZ6string)),
        entry_method("directory_delete", "bool", "string", N(directory_delete__b__PZ2IOPZ6string)),
        entry_method("remove_directory", "bool", "string", N(remove_directory__b__PZ2IOPZ6string)),
        entry_method("file_rename", "bool", "string string", N(file_rename__b__PZ2IOPZ6stringPZ6string)),
        entry_method("open_dialog", "string", "string string string", N(open_dialog__PZ6string__PZ2IOPZ6stringPZ6stringPZ6string)),
        entry_method("save_as_dialog", "string", "string string string", N(save_as_dialog__PZ6string__PZ2IOPZ6stringPZ6stringPZ6string)),
        entry_method("file_cache_remove", "void", "string", N(file_cache_remove__v__PZ2IOPZ6string)),
        entry_method("drive_unmount", "int32", "string", N(drive_unmount__i__PZ2IOPZ6string)),
        entry_method("all_drives", "string[]", "", N(all_drives__PA_PZ6string__PZ2IO)),
        entry_method("removable_drives", "string[]", "", N(removable_drives__PA_PZ6string__PZ2IO)),
        entry_method("cdrom_drives", "string[]", "", N(cdrom_drives__PA_PZ6string__PZ2IO)),
        entry_method("enum_resource_types", "string[]", "string", N(enum_resource_types__PA_PZ6string__PZ2IOPZ6string)),
        entry_method("enum_resource_names", "string[]", "string string", N(enum_resource_names__PA_PZ6string__PZ2IOPZ6stringPZ6string)),
        entry_method("load_resource", "string", "string string string", N(load_resource__PZ6string__PZ2IOPZ6stringPZ6stringPZ6string)),
        entry_method("load_unicode_resource", "string", "string string string", N(load_unicode_resource__PZ6string__PZ2IOPZ6stringPZ6stringPZ6string)),
        entry_method("load_binary_resource", "string", "string string string", N(load_binary_resource__PZ6string__PZ2IOPZ6stringPZ6stringPZ6string)),
        entry_method("print_string", "bool", "string string", N(print_string__b__PZ2IOPZ6stringPZ6string)),
        entry_method("default_printer", "string", "", N(default_printer__PZ6string__PZ2IO)),
        entry_method("enum_printers", "string[]", "", N(enum_printers__PA_PZ6string__PZ2IO)),
        entry_method("printer_status", "string", "string", N(printer_status__PZ6string__PZ2IOPZ6string)),
        entry_method("file_version", "string", "string", N(file_version__PZ6string__PZ2IOPZ6string)),
        entry_constructor(N(C1__v__PZ2IO)),
        entry_destructor(N(D1__v__PZ2IO)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& locale_info_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("LCID", "int32"),
        entry_property("friendly_name", "string"),
        entry_property("is_metric", "bool"),
        entry_property("GEOID", "int32"),
        entry_property("latitude", "real32"),
        entry_property("longitude", "real32"),
        entry_property("iso2", "string"),
        entry_property("iso3", "string"),
        entry_property("location", "string"),
        entry_constructor(N(C1__v__PZ11locale_info)),
        entry_destructor(N(D1__v__PZ11locale_info)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& process_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("state", "int32"),
        entry_property("pid", "int32"),
        entry_property("THREAD_HANDLE", "void*"),
        entry_property("PROCESS_HANDLE", "void*"),
        entry_property("PROCESS_HWND", "int32"),
        entry_property("HOOK", "void*"),
        entry_property("start_minimized", "bool"),
        entry_property("exit_code", "int32"),
        entry_method("open", "bool", "string", N(open__b__PZ7processPZ6string)),
        entry_method("open", "bool", "string string", N(open__b__PZ7processPZ6stringPZ6string)),
        entry_method("close", "bool", "", N(close__b__PZ7process)),
        entry_method("minimize", "bool", "", N(minimize__b__PZ7process)),
        entry_method("restore", "bool", "", N(restore__b__PZ7process)),
        entry_method("maximize", "bool", "", N(maximize__b__PZ7process)),
        entry_method("key_press", "void", "int32 int32", N(key_press__v__PZ7processii)),
        entry_constructor(N(C1__v__PZ7process)),
        entry_destructor(N(D1__v__PZ7process)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& program_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("exe", "string"),
        entry_property("working_directory", "string"),
        entry_property("args", "string[]"),
        entry_property("manifest", "string[]"),
        entry_constructor(N(C1__v__PZ7PROGRAM)),
        entry_destructor(N(D1__v__PZ7PROGRAM)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& service_manager_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_method("discover", "void", "", N(discover__v__PZ15SERVICE_MANAGER)),
        entry_method("discover", "void", "int32", N(discover__v__PZ15SERVICE_MANAGERi)),
        entry_method("instance_count", "uint32", "string", N(instance_count__j__PZ15SERVICE_MANAGERPZ6string)),
        entry_method("register_service", "void", "string", N(register_service__v__PZ15SERVICE_MANAGERPZ6string)),
        entry_method("register_singleton", "void", "string", N(register_singleton__v__PZ15SERVICE_MANAGERPZ6string)),
        entry_method("register_singleton", "void", "string int32", N(register_singleton__v__PZ15SERVICE_MANAGERPZ6stringi)),
        entry_method("holds_singleton", "bool", "string", N(holds_singleton__b__PZ15SERVICE_MANAGERPZ6string)),
        entry_method("send", "bool", "string string", N(send__b__PZ15SERVICE_MANAGERPZ6stringPZ6string)),
        entry_constructor(N(C1__v__PZ15SERVICE_MANAGER)),
        entry_destructor(N(D1__v__PZ15SERVICE_MANAGER)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& state_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("battery_life_percent", "int32"),
        entry_property("battery_life_time", "int32"),
        entry_property("battery_full_life_time", "int32"),
        entry_property("is_battery_charging", "bool"),
        entry_property("is_on_battery", "bool"),
        entry_constructor(N(C1__v__PZ5STATE)),
        entry_destructor(N(D1__v__PZ5STATE)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& system_entries() {
    // Each vec2 member has two aliases for its components; an alias's path is the member's position,
    // then the component.
    static const std::vector<BuiltinEntry> entries = {
        entry_property("progress_bar_position", "vec2"),
        entry_alias("progress_bar_x", "real32", "0 0"),
        entry_alias("progress_bar_y", "real32", "0 1"),
        entry_property("cursor_position", "vec2"),
        entry_alias("cursor_x", "real32", "1 0"),
        entry_alias("cursor_y", "real32", "1 1"),
        entry_property("syscursor_position", "vec2"),
        entry_alias("syscursor_x", "real32", "2 0"),
        entry_alias("syscursor_y", "real32", "2 1"),
        entry_property("mouse0_position", "vec2"),
        entry_alias("mouse0_x", "real32", "3 0"),
        entry_alias("mouse0_y", "real32", "3 1"),
        entry_property("mouse1_position", "vec2"),
        entry_alias("mouse1_x", "real32", "4 0"),
        entry_alias("mouse1_y", "real32", "4 1"),
        entry_property("desktop_size", "vec2"),
        entry_alias("desktop_width", "real32", "5 0"),
        entry_alias("desktop_height", "real32", "5 1"),
        entry_property("desktop_position", "vec2"),
        entry_alias("desktop_x", "real32", "6 0"),
        entry_alias("desktop_y", "real32", "6 1"),
        entry_property("mouse_scale", "vec2"),
        entry_alias("mouse_scale_x", "real32", "7 0"),
        entry_alias("mouse_scale_y", "real32", "7 1"),
        entry_property("mouse_offset", "vec2"),
        entry_alias("mouse_offset_x", "real32", "8 0"),
        entry_alias("mouse_offset_y", "real32", "8 1"),
        entry_property("workarea_position", "vec2", N(on_set_workarea_position__v__PZ6SYSTEM)),
        entry_alias("workarea_x", "real32", "9 0"),
        entry_alias("workarea_y", "real32", "9 1"),
        entry_property("workarea_size", "vec2", N(on_set_workarea_size__v__PZ6SYSTEM)),
        entry_alias("workarea_width", "real32", "10 0"),
        entry_alias("workarea_height", "real32", "10 1"),
        entry_property("touch_scale", "vec2"),
        entry_alias("touch_scale_x", "real32", "11 0"),
        entry_alias("touch_scale_y", "real32", "11 1"),
        entry_property("touch_offset", "vec2"),
        entry_alias("touch_offset_x", "real32", "12 0"),
        entry_alias("touch_offset_y", "real32", "12 1"),
        entry_property("debug_color", "color"),
        entry_property("locale", "string", N(on_set_locale__v__PZ6SYSTEM)),
        entry_property("locale_info", "locale_info"),
        // Field 2 of the embedded record: its header first, then LCID, then friendly_name.
        entry_alias("geographical_location", "string", "15 2"),
        entry_property("tuning", "tuning"),
        entry_property("state", "state"),
        entry_property("path", "string"),
        entry_property("path_personal", "string"),
        entry_property("path_doc", "string"),
        entry_property("path_my_documents", "string"),
        entry_property("path_my_music", "string"),
        entry_property("path_my_video", "string"),
        entry_property("path_my_pictures", "string"),
        entry_property("path_my_appdata", "string"),
        entry_property("path_my_desktop", "string"),
        entry_alias("path_desktop", "string", "26"),
        entry_property("path_shared_documents", "string"),
        entry_property("path_shared_music", "string"),
        entry_property("path_shared_video", "string"),
        entry_property("path_shared_pictures", "string"),
        entry_property("path_shared_appdata", "string"),
        entry_property("path_shared_desktop", "string"),
        entry_property("path_windows", "string"),
        entry_property("path_program_files", "string"),
        entry_property("path_program_files_x86", "string"),
        entry_property("path_fonts", "string"),
        entry_property("hostname", "string"),
        entry_property("default_font", "string"),
        entry_property("os", "string"),
        entry_property("version", "string"),
        entry_property("desktop_device", "string", N(on_set_desktop_device__v__PZ6SYSTEM)),
        entry_property("cursor", "int32", N(on_set_cursor__v__PZ6SYSTEM)),
        entry_property("target_fps", "int32", N(on_set_target_fps__v__PZ6SYSTEM)),
        entry_property("background_fps", "int32"),
        entry_property("drop_frames", "int32", N(on_set_drop_frames__v__PZ6SYSTEM)),
        entry_property("proxy", "string"),
        entry_property("proxy_port", "int32"),
        entry_property("proxy_user", "string"),
        entry_property("proxy_password", "string"),
        entry_property("PROXY_AUTH", "string"),
        entry_property("PROXY_AUTH_USER_PASSWORD", "string"),
        entry_property("show_frames_per_second", "bool"),
        entry_property("show_bounding_rectangle", "bool"),
        entry_property("show_wireframe", "bool"),
        entry_property("show_normals", "bool"),
        entry_property("show_skeleton", "bool"),
        entry_property("show_lights", "bool"),
        entry_property("show_splash", "bool"),
        entry_property("show_progress_bar", "bool"),
        entry_property("show_spline_controls", "bool"),
        entry_property("is_tablet", "bool"),
        entry_property("has_ink_support", "bool"),
        entry_property("cursor_visible", "bool"),
        entry_property("fullscreen", "bool"),
        entry_property("vsync", "bool"),
        entry_property("fsaa", "bool"),
        entry_property("has_quicktime", "bool"),
        entry_property("allow_flicks", "bool"),
        entry_property("allow_screen_saver", "bool"),
        entry_property("allow_auto_play", "bool", N(on_set_allow_auto_play__v__PZ6SYSTEM)),
        entry_property("ignore_touch_generated_mouse_events", "bool"),
        entry_property("ignore_pen_generated_mouse_events", "bool"),
        entry_property("show_overdraw", "bool"),
        entry_property("user", "string"),
        entry_property("sid", "string"),
        entry_method("time", "uint32", "", N(time__j__PZ6SYSTEM)),
        entry_method("quit", "void", "", N(quit__v__PZ6SYSTEM)),
        entry_method("quit", "void", "int32", N(quit__v__PZ6SYSTEMi)),
        entry_method("suspend_gsa", "void", "bool", N(suspend_gsa__v__PZ6SYSTEMb)),
        entry_method("is_gsa_running", "bool", "", N(is_gsa_running__b__PZ6SYSTEM)),
        entry_method("set_touch_mode", "void", "int32", N(set_touch_mode__v__PZ6SYSTEMi)),
        entry_method("set_touch_reporting_mode", "void", "int32", N(set_touch_reporting_mode__v__PZ6SYSTEMi)),
        entry_method("restore_touch_mode", "void", "", N(restore_touch_mode__v__PZ6SYSTEM)),
        entry_method("restore_touch_reporting_mode", "void", "", N(restore_touch_reporting_mode__v__PZ6SYSTEM)),
        entry_method("set_private_files", "void", "bool", N(set_private_files__v__PZ6SYSTEMb)),
        entry_method("mac_addresses", "string[]", "", N(mac_addresses__PA_PZ6string__PZ6SYSTEM)),
        entry_method("font_family_exists", "bool", "string", N(font_family_exists__b__PZ6SYSTEMPZ6string)),
        entry_method("desktop_devices", "string[]", "", N(desktop_devices__PA_PZ6string__PZ6SYSTEM)),
        entry_method("dx10_default_effect", "string", "", N(dx10_default_effect__PZ6string__PZ6SYSTEM)),
        entry_method("set_suspend_state", "bool", "bool bool bool", N(set_suspend_state__b__PZ6SYSTEMbbb)),
        entry_method("save_texture_cache", "void", "string", N(save_texture_cache__v__PZ6SYSTEMPZ6string)),
        entry_constructor(N(C1__v__PZ6SYSTEM)),
        entry_destructor(N(D1__v__PZ6SYSTEM)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& tuning_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("async_delay_when_empty", "uint32", N(on_set_async_delay_when_empty__v__PZ6TUNING)),
        entry_property("async_delay_between_requests", "uint32", N(on_set_async_delay_between_requests__v__PZ6TUNING)),
        entry_property("reclaim_in_frames", "int32"),
        entry_property("enable_gc_in_frames", "int32"),
        entry_property("ignore_raw_mouse_events", "bool"),
        entry_property("start_with_gc_disabled", "bool"),
        entry_property("use_mipmapping", "bool"),
        entry_property("touch_events_per_frame_limit", "uint32"),
        entry_property("audio_stream_buffer_size", "int32"),
        entry_property("audio_number_of_dsp_buffers", "int32"),
        entry_constructor(N(C1__v__PZ6TUNING)),
        entry_destructor(N(D1__v__PZ6TUNING)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& geometry_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("drag_min_y", "int32", N(on_set_drag_min_y__v__PZ8GEOMETRY)),
        entry_property("drag_max_y", "int32", N(on_set_drag_max_y__v__PZ8GEOMETRY)),
        entry_property("top_resize_min_y", "int32", N(on_set_top_resize_min_y__v__PZ8GEOMETRY)),
        entry_property("top_resize_max_y", "int32", N(on_set_top_resize_max_y__v__PZ8GEOMETRY)),
        entry_property("bottom_resize_min_y", "int32", N(on_set_bottom_resize_min_y__v__PZ8GEOMETRY)),
        entry_property("bottom_resize_max_y", "int32", N(on_set_bottom_resize_max_y__v__PZ8GEOMETRY)),
        entry_property("left_resize_min_x", "int32", N(on_set_left_resize_min_x__v__PZ8GEOMETRY)),
        entry_property("left_resize_max_x", "int32", N(on_set_left_resize_max_x__v__PZ8GEOMETRY)),
        entry_property("right_resize_min_x", "int32", N(on_set_right_resize_min_x__v__PZ8GEOMETRY)),
        entry_property("right_resize_max_x", "int32", N(on_set_right_resize_max_x__v__PZ8GEOMETRY)),
        entry_property("min_width", "int32", N(on_set_min_width__v__PZ8GEOMETRY)),
        entry_property("min_height", "int32", N(on_set_min_height__v__PZ8GEOMETRY)),
        entry_constructor(N(C1__v__PZ8GEOMETRY)),
        entry_destructor(N(D1__v__PZ8GEOMETRY)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& window_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_int_constant("state_normal", 0),
        entry_int_constant("state_minimized", 1),
        entry_int_constant("state_maximized", 2),
        entry_int_constant("state_fullscreen", 3),
        entry_int_constant("type_regular", 0),
        entry_int_constant("type_quorel", 2),
        entry_int_constant("type_utility", 1),
        entry_property("position", "vec2", N(on_set_position__v__PZ6WINDOW)),
        entry_alias("x", "real32", "0 0"),
        entry_alias("y", "real32", "0 1"),
        entry_property("size", "vec2", N(on_set_size__v__PZ6WINDOW)),
        entry_alias("width", "real32", "1 0"),
        entry_alias("height", "real32", "1 1"),
        entry_property("scale", "vec2"),
        entry_alias("scale_width", "real32", "2 0"),
        entry_alias("scale_height", "real32", "2 1"),
        entry_property("title", "string", N(on_set_title__v__PZ6WINDOW)),
        entry_property("color", "color", N(on_set_color__v__PZ6WINDOW)),
        entry_alias("colour", "color", "4"),
        entry_property("state", "int32"),
        entry_property("type", "int32"),
        entry_property("decorations", "int32"),
        entry_property("geometry", "geometry"),
        entry_property("top_color", "color"),
        entry_alias("top_colour", "color", "9"),
        entry_property("bottom_color", "color"),
        entry_alias("bottom_colour", "color", "10"),
        entry_property("resize_color", "color"),
        entry_alias("resize_colour", "color", "11"),
        entry_property("tablet_mode", "bool"),
        entry_property("renderer", "string"),
        entry_property("frameless", "bool"),
        entry_property("transparent", "bool"),
        entry_property("stay_on_top", "bool"),
        entry_method("show", "void", "", N(show__v__PZ6WINDOW)),
        entry_method("show_fullscreen", "void", "", N(show_fullscreen__v__PZ6WINDOW)),
        entry_method("hide", "void", "", N(hide__v__PZ6WINDOW)),
        entry_method("minimize", "void", "", N(minimize__v__PZ6WINDOW)),
        entry_method("maximize", "void", "", N(maximize__v__PZ6WINDOW)),
        entry_method("restore", "void", "", N(restore__v__PZ6WINDOW)),
        entry_method("move", "void", "int32 int32 int32 int32", N(move__v__PZ6WINDOWiiii)),
        // Second names bound to the natives of set_frame_margins and to_front: they have no exports of
        // their own, so only code compiled at run time can call them.
        entry_method("glass_margins", "void", "int32 int32 int32 int32", N(set_frame_margins__v__PZ6WINDOWiiii)),
        entry_method("set_frame_margins", "void", "int32 int32 int32 int32", N(set_frame_margins__v__PZ6WINDOWiiii)),
        entry_method("to_front", "void", "", N(to_front__v__PZ6WINDOW)),
        entry_method("to_back", "void", "", N(to_back__v__PZ6WINDOW)),
        entry_method("to_frontmost", "void", "", N(to_front__v__PZ6WINDOW)),
        entry_method("activate", "void", "", N(activate__v__PZ6WINDOW)),
        entry_constructor(N(C1__v__PZ6WINDOW)),
        entry_destructor(N(D1__v__PZ6WINDOW)),
    };
    return entries;
}

}  // namespace

std::vector<ClassDeclaration> system_class_declarations() {
    return {
        {"io", TYPE_IO, io_entries},
        {"locale_info", TYPE_LOCALE_INFO, locale_info_entries},
        {"process", TYPE_PROCESS, process_entries},
        {"program", TYPE_PROGRAM, program_entries},
        {"service_manager", TYPE_SERVICE_MANAGER, service_manager_entries},
        {"state", TYPE_STATE, state_entries},
        {"system", TYPE_SYSTEM, system_entries},
        {"tuning", TYPE_TUNING, tuning_entries},
        {"geometry", TYPE_GEOMETRY, geometry_entries},
        {"window", TYPE_WINDOW, window_entries},
    };
}
