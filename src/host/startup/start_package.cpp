/*
 * Opens the start package from memory through the file cache, and on each failure logs a warning
 * and goes on with the same script name.
 */
#include "host/startup/start_package.h"

#include "host/assets/file_cache_entry.h"
#include "support/core/error_log.h"
#include "support/core/text_codecs.h"
#include "support/packages/qrl.h"
#include "support/text/path_text.h"

std::u16string open_start_package(const std::u16string& package) {
    const std::u16string start = u"start.u";
    std::string shown = wide_to_utf8_string(package);
    if (is_url(package)) {
        log_printf(LOG_WARN, "Resource package '%s' cannot be opened: a start package must be a local file",
                   shown.c_str());
        return start;
    }
    std::shared_ptr<FileCacheEntry> entry = file_cache_acquire(package);
    // The entry is pinned before load(), so it is already exempt from eviction when its bytes
    // arrive; the open below hands over a bare pointer and length into them.
    if (entry) entry->set_evictable(false);
    if (!entry || !entry->load()) {
        log_printf(LOG_WARN, "Resource package '%s' cannot be read", shown.c_str());
        return start;
    }
    // The package holds the entry, so its bytes stay while it is open.
    if (!qrl_open_memory(package, entry->data(), entry->size(), false, entry))
        log_printf(LOG_WARN, "Resource package '%s' is not a resource package", shown.c_str());
    return start;
}
