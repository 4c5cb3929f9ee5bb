// The SYSTEM methods about the machine's fonts, the renderers' resources and sleeping: whether a font
// family is installed, the default effect text, saving the texture cache, and suspending the system.
// Main thread only.
#pragma once

#include <string>

#include "objects/system/system_object.h"

// Writes the texture manager's pages into the folder; the renderer side installs it once a texture
// manager exists. Without it save_texture_cache only logs.
using TextureCacheSaver = void (*)(const std::u16string& folder);
void set_texture_cache_saver(TextureCacheSaver saver);

extern "C" {
// Whether the system has a font of the family, compared exactly (case counts).
bool font_family_exists__b__PZ6SYSTEMPZ6string(SYSTEM* self, string* family);
// The Direct3D 10 renderer's default effect text (renderers/d3d10_default_effect.h).
string* dx10_default_effect__PZ6string__PZ6SYSTEM(SYSTEM* self);
// Asks the system to hibernate (or suspend to memory); true when the request was accepted. force and
// disable_wake_events have no counterpart in the request and are not used.
bool set_suspend_state__b__PZ6SYSTEMbbb(SYSTEM* self, bool hibernate, bool force, bool disable_wake_events);
// Logs "Save texture cache to <folder>" (level 5), then has the texture manager write its pages there.
void save_texture_cache__v__PZ6SYSTEMPZ6string(SYSTEM* self, string* folder);
}
