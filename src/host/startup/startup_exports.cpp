// The start-up exports: thin forwards to the runtime context, and the system objects' sizes.
//
// The sizes follow the records' layout on x86-64: every member at its natural alignment, pointers
// (strings, maps, references) 8 bytes, an embedded class record whole with its header, each record
// padded to its strictest member. The records without a native class of their own are spelled out
// here only to be measured; the window and the program are measured by their real records.
#include "host/startup/startup_exports.h"

#include <cstddef>

#include "objects/system/program_object.h"
#include "host/startup/quorel_context.h"
#include "support/core/object.h"
#include "objects/system/service_manager_object.h"
#include "objects/system/tuning_object.h"
#include "objects/system/window_object.h"

namespace {

struct Vec2Layout {
    float x, y;
};

struct LocaleInfoLayout {
    object base;
    int32_t LCID;
    void* friendly_name;
    bool is_metric;
    int32_t GEOID;
    float latitude, longitude;
    void* iso2;
    void* iso3;
    void* location;
};

struct StateLayout {
    object base;
    int32_t battery_life_percent, battery_life_time, battery_full_life_time;
    bool is_battery_charging, is_on_battery;
};

struct SystemLayout {
    object base;
    Vec2Layout positions[13];  // progress bar .. touch offset
    uint32_t debug_color;
    void* locale;
    LocaleInfoLayout locale_info;
    TUNING tuning;
    StateLayout state;
    void* paths_to_version[23];  // path .. version
    void* desktop_device;
    int32_t cursor, target_fps, background_fps, drop_frames;
    void* proxy;
    int32_t proxy_port;
    void* proxy_texts[4];  // proxy_user, proxy_password, PROXY_AUTH, PROXY_AUTH_USER_PASSWORD
    bool switches[22];     // show_frames_per_second .. show_overdraw
    void* user;
    void* sid;
};

static_assert(offsetof(SystemLayout, sid) + sizeof(void*) == sizeof(SystemLayout), "sid ends the system record");

}  // namespace

extern "C" {

void registerGlobals(Globals& globals) { QuorelContext::instance()->register_globals(globals); }

void initApp(int argc, char** argv) { QuorelContext::instance()->initApp(argc, argv); }

int32_t startCompiledApp(void (*register_function)(), void (*initialise_function)(), int32_t (*main_function)()) {
    return QuorelContext::instance()->startCompiledApp(register_function, initialise_function, main_function);
}

int32_t startJittedApp() { return QuorelContext::instance()->startJittedApp(); }

void shutdownApp() { QuorelContext::instance()->shutdownApp(); }

int32_t sizeOfSYSTEM() { return static_cast<int32_t>(sizeof(SystemLayout)); }
int32_t sizeOfIO() { return static_cast<int32_t>(sizeof(object)); }
int32_t sizeOfWINDOW() { return static_cast<int32_t>(sizeof(WINDOW)); }
int32_t sizeOfSERVICEMANAGER() { return static_cast<int32_t>(sizeof(SERVICE_MANAGER)); }
int32_t sizeOfPROGRAM() { return program_object_size(); }

}
