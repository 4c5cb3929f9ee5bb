// SYSTEM's font, effect, texture-cache and sleep methods.
#include "objects/system/system_resources.h"

#include <atomic>

#include "platform/fonts/system_fonts.h"
#include "platform/system/system_sleep.h"
#include "renderers/d3d10_default_effect.h"
#include "support/core/error_log.h"

namespace {

std::atomic<TextureCacheSaver> g_texture_cache_saver{nullptr};

}  // namespace

void set_texture_cache_saver(TextureCacheSaver saver) { g_texture_cache_saver.store(saver); }

extern "C" {

bool font_family_exists__b__PZ6SYSTEMPZ6string(SYSTEM*, string* family) {
    return font_table_has_family(string_to_wstring(family));
}

string* dx10_default_effect__PZ6string__PZ6SYSTEM(SYSTEM*) { return string_from_utf8(d3d10_default_effect_text()); }

bool set_suspend_state__b__PZ6SYSTEMbbb(SYSTEM*, bool hibernate, bool, bool) { return request_system_sleep(hibernate); }

void save_texture_cache__v__PZ6SYSTEMPZ6string(SYSTEM*, string* folder) {
    // The converted path serves both the log line and the saver.
    const std::u16string path = string_to_wstring(folder);
    // Logged before the saver is looked up, so the request shows in the log even when no saver is
    // installed.
    log_wprintf(LOG_INFO, u"Save texture cache to %ls", path.c_str());
    // The pointer is loaded once into a local, so a change of saver between the test and the call
    // cannot make it call null.
    if (TextureCacheSaver save = g_texture_cache_saver.load()) save(path);
}

}  // extern "C"
