// The records of the page and movie classes: browser and flash in the 2D scene, native_browser and
// native_flash in child windows. Compiled code and the natives share these layouts.
//
// Invariants:
// - Each record is its base record followed by the class's own members in declaration order,
//   naturally aligned (checked against the registry's layout by the layout test).
// - TAB, where set, is the object's own page host (BrowserHost or NativeBrowserHost); it is made by
//   the constructor and deleted by the destructor, never shared.
#pragma once

#include <cstddef>
#include <cstdint>

#include "objects/visual/visual_records.h"
#include "objects/nativewin/native_window_object.h"
#include "renderers/texture_manager.h"
#include "support/geometry/vector_types.h"
#include "support/values/string_utils.h"

struct browser {
    visobj_2d base;
    string* agent;
    string* url;
    int32_t state;
    string* status;
    void* TAB;
    TextureRegion* TEXTURE_CACHE_ENTRY;
    vec2 OLD_SIZE;
    bool HAS_FOCUS;
};

struct native_browser {
    native_window base;  // HWND numbers the page view, not a child of native_children
    string* agent;
    string* url;
    int32_t state;
    string* status;
    void* OLD_IE_WNDPROC;
    void* TAB;
    bool allow_touch;
    bool allow_mouse;
    int32_t current_link;
    int32_t margin_top;
    int32_t margin_bottom;
    bool use_gestures;
    bool tip_visible;
    int32_t tip_default_mode;
    vec2 tip_size;
    vec2 tip_position;
};

// Both Flash classes begin with the same members; they are written out in each record (not as a
// nested struct) because the next member of native_flash follows volume without padding.
struct flash {
    visobj_2d base;
    string* filename;
    string* installed_flash_version;
    bool is_transparent_available;
    bool is_flash_installed;
    int32_t state;
    float volume;
    void* G_HWNDFLASHPLAYERCONTROL;
    TextureRegion* TEXTURE_CACHE_ENTRY;
};

struct native_flash {
    native_window base;  // HWND numbers the page view, not a child of native_children
    string* filename;
    string* installed_flash_version;
    bool is_transparent_available;
    bool is_flash_installed;
    int32_t state;
    float volume;
    bool cursor;
};

static_assert(offsetof(native_window, OLD_X) == sizeof(visobj_2d));
static_assert(offsetof(browser, agent) == sizeof(visobj_2d) && offsetof(flash, filename) == sizeof(visobj_2d));
static_assert(offsetof(native_browser, agent) == sizeof(native_window) &&
              offsetof(native_flash, filename) == sizeof(native_window) &&
              offsetof(native_flash, cursor) == offsetof(native_flash, volume) + 4);
