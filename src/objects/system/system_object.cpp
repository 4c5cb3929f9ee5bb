// SYSTEM, STATE and locale_info natives and the hooks the runtime installs for them.
#include "objects/system/system_object.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <vector>

#include "host/layer/quorel_layer.h"
#include "objects/core/object_exports.h"
#include "objects/system/locale_info_nation.h"
#include "objects/system/system_display.h"
#include "platform/files/known_folders.h"
#include "platform/system/host_info.h"
#include "platform/system/power_status.h"
#include "platform/system/user_account.h"
#include "support/core/error_log.h"
#include "support/core/library_globals.h"
#include "support/core/text_codecs.h"
#include "support/text/locale_names.h"
#include "support/text/path_text.h"
#include "support/text/version_text.h"
#include "support/values/string_arrays.h"

namespace {

std::atomic<QuitHandler> g_quit_handler{nullptr};
std::atomic<bool> g_exit_status_chosen{false};
std::atomic<int> g_exit_status{0};

// Replaces a string member, storing null for empty text. The old value is released first, so the
// member must already hold null or a live string: on fresh storage it has to be nulled before the
// first call.
void set_text(string** member, const std::u16string& text) {
    string_release(*member);
    *member = text.empty() ? nullptr : string_from_wstring(text);
}

// Locales whose users measure in inches and pounds.
bool locale_is_metric(uint32_t lcid) {
    // Any other id counts as metric, the 0 of an unknown locale name included.
    return lcid != 0x0409 /* en-US */ && lcid != 0x0455 /* my-MM */ && lcid != 0x3000 /* en-LR */;
}

// The locale part of locale_info: LCID, its display name, is_metric.
void read_locale_part(LOCALE_INFO* info, uint32_t lcid) {
    info->LCID = static_cast<int32_t>(lcid);
    // On a later locale change this puts the locale's own name over the nation's, while GEOID, the
    // ISO codes and location stay as they are.
    set_text(&info->friendly_name, utf8_string_to_wide(locale_name_from_id(lcid)));
    info->is_metric = locale_is_metric(lcid);
}

// The user's locale, then the user's nation (whose name replaces the locale's as friendly_name).
void init_locale_info(LOCALE_INFO* info) {
    object_construct(&info->base);
    info->iso2 = info->iso3 = info->location = nullptr;
    info->friendly_name = nullptr;
    read_locale_part(info, user_default_locale_id());
    read_user_locale_info_nation(info);
}

// Takes one reading of the power status; nothing here refreshes it, so the members stay as they
// were at construction.
void init_state(STATE* state) {
    object_construct(&state->base);
    PowerStatus power;
    read_power_status(&power);
    state->battery_life_percent = power.battery_percent;
    state->battery_life_time = power.seconds_left;
    state->battery_full_life_time = power.seconds_full;
    state->is_battery_charging = power.charging;
    state->is_on_battery = power.on_battery;
}

std::u16string working_folder() {
    char buffer[4096];
    // Empty when getcwd fails, for instance when the path needs more than 4096 bytes with its
    // ending zero.
    return getcwd(buffer, sizeof buffer) ? path_to_forward_slashes(utf8_string_to_wide(buffer)) : std::u16string();
}

}  // namespace

std::u16string running_executable() {
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    // readlink writes no ending zero, so the text is built from the count it returns; -1 on
    // failure gives the empty string.
    return n > 0 ? utf8_string_to_wide(std::string(buffer, static_cast<size_t>(n))) : std::u16string();
}

void set_quit_handler(QuitHandler handler) { g_quit_handler.store(handler); }

bool requested_exit_status(int* status) {
    // The flag is tested before the status is read, the reverse of the order in which quit stores
    // them, so a true answer comes with a chosen status; on false *status is untouched.
    if (!g_exit_status_chosen.load()) return false;
    *status = g_exit_status.load();
    return true;
}

// Treats the object as raw storage: string members are nulled or overwritten without a release, so
// running it over a built object would lose the strings it holds.
void system_object_init(SYSTEM* s, const std::u16string& exe_path, const std::u16string& start_folder) {
    if (!s) return;
    object_construct(&s->base);
    s->base.type = TYPE_SYSTEM;
    s->progress_bar_position = {20, 20};
    s->cursor_position = s->syscursor_position = s->mouse0_position = s->mouse1_position = {0, 0};
    // The primary screen's geometry and work area; 0 without a real display.
    s->desktop_size = s->desktop_position = s->workarea_position = s->workarea_size = {0, 0};
    // Null selects the primary screen, so this must be set before system_read_display looks at it;
    // the zeros above remain if no screen is found.
    s->desktop_device = nullptr;
    system_read_display(s);
    s->mouse_scale = s->touch_scale = {1, 1};
    s->mouse_offset = s->touch_offset = {0, 0};
    s->debug_color = 0x4682B4FF;
    init_locale_info(&s->locale_info);
    s->locale = nullptr;
    // Reads the LCID that init_locale_info has just stored, so the two cannot change places.
    set_text(&s->locale, utf8_string_to_wide(locale_name_from_id(static_cast<uint32_t>(s->locale_info.LCID))));
    C1__v__PZ6TUNING(&s->tuning);
    init_state(&s->state);

    std::u16string folder = path_directory(path_to_forward_slashes(exe_path));
    s->path = nullptr;
    // A "." from path_directory means that exe_path names no folder; start_folder then takes its
    // place.
    set_text(&s->path, folder == u"." ? start_folder : folder);
    struct Folder {
        string** member;
        int code;
    };
    const Folder folders[] = {
        {&s->path_personal, 1},         {&s->path_my_documents, 1},     {&s->path_my_music, 2},
        {&s->path_my_video, 3},         {&s->path_my_pictures, 4},      {&s->path_my_appdata, 0},
        {&s->path_my_desktop, 5},       {&s->path_shared_documents, 7}, {&s->path_shared_music, 8},
        {&s->path_shared_video, 9},     {&s->path_shared_pictures, 10}, {&s->path_shared_appdata, 6},
        {&s->path_shared_desktop, 11},  {&s->path_windows, 12},         {&s->path_program_files, 13},
        {&s->path_program_files_x86, 14}, {&s->path_fonts, 15},
    };
    for (const Folder& f : folders) {
        *f.member = nullptr;
        set_text(f.member, special_folder_path(f.code));
    }
    s->path_doc = s->default_font = s->os = s->desktop_device = nullptr;
    std::u16string host = computer_name();
    // Stored directly, as there is no earlier string to release; the fallback keeps an empty
    // computer name from becoming the member's value.
    s->hostname = string_from_wstring(host.empty() ? u"Unknown" : host);
    s->version = string_from_wstring(module_file_version());  // "unknown" unless the program declared one
    s->cursor = 1;
    s->target_fps = s->background_fps = 90;
    s->drop_frames = 0;
    s->proxy = s->proxy_user = s->proxy_password = s->PROXY_AUTH = s->PROXY_AUTH_USER_PASSWORD = nullptr;
    s->proxy_port = 0;
    s->show_frames_per_second = s->show_bounding_rectangle = s->show_wireframe = s->show_normals = false;
    s->show_skeleton = s->show_lights = s->show_progress_bar = s->show_spline_controls = false;
    s->is_tablet = s->has_ink_support = s->fullscreen = s->vsync = s->fsaa = s->has_quicktime = false;
    s->ignore_touch_generated_mouse_events = s->ignore_pen_generated_mouse_events = s->show_overdraw = false;
    s->show_splash = s->cursor_visible = s->allow_flicks = s->allow_screen_saver = s->allow_auto_play = true;
    UserAccount account;
    s->user = string_from_wstring(account.user_name());
    s->sid = string_from_wstring(account.user_sid());
}

extern "C" {

void C1__v__PZ6SYSTEM(SYSTEM* self) { system_object_init(self, running_executable(), working_folder()); }

void C1__v__PZ11locale_info(LOCALE_INFO* self) {
    if (self) init_locale_info(self);
}

void C1__v__PZ5STATE(STATE* self) {
    if (self) init_state(self);
}

// Uses the assigned name only to look up the LCID and leaves locale itself as the program wrote
// it. locale_info is updated before the message is posted, so a handler already reads the new
// values. With neither a layer of its own nor a current one, nothing is posted.
void on_set_locale__v__PZ6SYSTEM(SYSTEM* self) {
    if (!self) return;
    // The C library's code page is left alone: the runtime's texts are Unicode throughout.
    read_locale_part(&self->locale_info, locale_id_from_name(wide_to_utf8_string(string_to_wstring(self->locale))));
    // Untargeted, like a change of the user's settings: the program's global handlers hear of it.
    if (Layer* layer = self->base.LAYER ? self->base.LAYER : current_layer()) layer->post_locale_change(nullptr);
}

void on_set_target_fps__v__PZ6SYSTEM(SYSTEM* self) {
    if (!self) return;
    if (Layer* layer = current_layer()) layer->set_target_fps(self->target_fps);
}

void quit__v__PZ6SYSTEM(SYSTEM*) {
    if (QuitHandler quit = g_quit_handler.load()) {
        quit();
        return;
    }
    log_printf(LOG_WARN, "system.quit: no frame loop runs, nothing to end.");
}

void quit__v__PZ6SYSTEMi(SYSTEM*, int32_t status) {
    // The status goes in before the flag, so that requested_exit_status cannot see the flag
    // without a status. With no handler both are still kept, and a later quit without a status
    // does not clear them.
    g_exit_status.store(status);
    g_exit_status_chosen.store(true);
    if (QuitHandler quit = g_quit_handler.load()) quit();
}

MAP* mac_addresses__PA_PZ6string__PZ6SYSTEM(SYSTEM*) {
    std::vector<std::u16string> addresses;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return nullptr;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        // Interfaces may come without an address, hence the null test first. getifaddrs lists an
        // interface once per address; AF_PACKET picks the entry with the hardware address and
        // drops the IP ones.
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET || (a->ifa_flags & IFF_LOOPBACK)) continue;
        auto* link = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr);
        // Shorter addresses cannot fill six pairs; of longer ones just the first six bytes are
        // written.
        if (link->sll_halen < 6) continue;
        // Six pairs of digits, five dashes and the ending zero: 12 + 5 + 1 = 18.
        char text[18];
        std::snprintf(text, sizeof text, "%02x-%02x-%02x-%02x-%02x-%02x", link->sll_addr[0], link->sll_addr[1],
                      link->sll_addr[2], link->sll_addr[3], link->sll_addr[4], link->sll_addr[5]);
        addresses.push_back(utf8_string_to_wide(text));
    }
    // link points into this list, so it is freed after the last address has been copied to text.
    freeifaddrs(list);
    return string_array_from(addresses);
}

}  // extern "C"
