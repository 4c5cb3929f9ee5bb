// SYSTEM: the program's global system object: what the runtime knows of the machine, the desktop
// and the user, and the runtime's switches; with the STATE (power) and locale_info records it
// embeds.
//
// The records mirror the compiler's layout of the classes `system`, `state` and `locale_info` (base
// first, natural alignment). Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "objects/system/tuning_object.h"
#include "support/core/object.h"
#include "support/geometry/vector_types.h"
#include "support/values/map_support.h"
#include "support/values/string_utils.h"

struct LOCALE_INFO {
    object base;
    int32_t LCID;
    string* friendly_name;
    bool is_metric;
    int32_t GEOID;  // the nation's ISO 3166-1 numeric code; 0 when the nation is not known
    float latitude, longitude;
    string* iso2;
    string* iso3;
    string* location;
};

struct STATE {
    object base;
    int32_t battery_life_percent;  // -1 unknown or no battery
    int32_t battery_life_time;     // seconds, -1 unknown
    int32_t battery_full_life_time;
    bool is_battery_charging;
    bool is_on_battery;
};

struct SYSTEM {
    object base;
    vec2 progress_bar_position, cursor_position, syscursor_position, mouse0_position, mouse1_position;
    vec2 desktop_size, desktop_position, mouse_scale, mouse_offset, workarea_position, workarea_size;
    vec2 touch_scale, touch_offset;
    uint32_t debug_color;
    string* locale;
    LOCALE_INFO locale_info;
    TUNING tuning;
    STATE state;
    string* path;
    string* path_personal;
    string* path_doc;
    string* path_my_documents;
    string* path_my_music;
    string* path_my_video;
    string* path_my_pictures;
    string* path_my_appdata;
    string* path_my_desktop;
    string* path_shared_documents;
    string* path_shared_music;
    string* path_shared_video;
    string* path_shared_pictures;
    string* path_shared_appdata;
    string* path_shared_desktop;
    string* path_windows;
    string* path_program_files;
    string* path_program_files_x86;
    string* path_fonts;
    string* hostname;
    string* default_font;
    string* os;
    string* version;
    string* desktop_device;
    int32_t cursor, target_fps, background_fps, drop_frames;
    string* proxy;
    int32_t proxy_port;
    string* proxy_user;
    string* proxy_password;
    string* PROXY_AUTH;
    string* PROXY_AUTH_USER_PASSWORD;
    bool show_frames_per_second, show_bounding_rectangle, show_wireframe, show_normals, show_skeleton, show_lights;
    bool show_splash, show_progress_bar, show_spline_controls, is_tablet, has_ink_support, cursor_visible;
    bool fullscreen, vsync, fsaa, has_quicktime, allow_flicks, allow_screen_saver, allow_auto_play;
    bool ignore_touch_generated_mouse_events, ignore_pen_generated_mouse_events, show_overdraw;
    string* user;
    string* sid;
};

// How system.quit ends the program: the runtime installs the frame loop's quit; without it quit
// only logs that nothing ends.
using QuitHandler = void (*)();
void set_quit_handler(QuitHandler handler);

// The exit status a script chose with system.quit(status): true and the status once one was chosen
// (the last choice counts), false while none was. Start-up returns it as the program's status.
bool requested_exit_status(int* status);

// The full path of the program file this process runs (symbolic links resolved), whatever name it
// was started by; empty when the system does not tell it.
std::u16string running_executable();

// Builds the object as the runtime's start-up does: the constructor's values, with path taken from
// the program file's folder (the start folder when the program has none).
void system_object_init(SYSTEM* system, const std::u16string& exe_path, const std::u16string& start_folder);

extern "C" {
// The constructor: system_object_init with the running executable and the working folder.
void C1__v__PZ6SYSTEM(SYSTEM* self);
// Header, the user's locale (LCID, is_metric) and the user's nation (GEOID, ISO codes, names; no
// coordinates).
void C1__v__PZ11locale_info(LOCALE_INFO* self);
// Header and the power state (-1, -1, -1, false, false when nothing is reported).
void C1__v__PZ5STATE(STATE* self);
// After locale was assigned: the locale part of locale_info follows it (LCID 0 for an unknown name)
// and an untargeted on_locale_change is posted to the object's layer.
void on_set_locale__v__PZ6SYSTEM(SYSTEM* self);
// After target_fps was assigned: the current layer's frame rate.
void on_set_target_fps__v__PZ6SYSTEM(SYSTEM* self);
// Asks the runtime to end the program after the current frame (every layer gets on_quit).
void quit__v__PZ6SYSTEM(SYSTEM* self);
// The same, and the program ends with the given exit status. Without a frame loop (renderer none)
// nothing is left to end: the program stops after main, with that status.
void quit__v__PZ6SYSTEMi(SYSTEM* self, int32_t status);
// The hardware addresses of the network interfaces, "xx-xx-xx-xx-xx-xx", loopback left out; null
// when there are none.
MAP* mac_addresses__PA_PZ6string__PZ6SYSTEM(SYSTEM* self);
}
