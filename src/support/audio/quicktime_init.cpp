// The MPEG-4 movie path's start-up over the decoding library.
#include "support/audio/quicktime_init.h"

#include "platform/posix/audiokit/movie_formats.h"
#include "support/core/error_log.h"

QuicktimeInit::QuicktimeInit() {
    log_printf(LOG_DEBUG5, "QuicktimeInit::QuicktimeInit");
    if (!audiokit::can_read_mpeg4_movies()) {
        log_printf(LOG_WARN, "The QuickTime extension is not available.  Quicktime 7.0 or higher is recommended.");
        // Leaves usable false and version 0, which is how users see that movies cannot be read.
        return;
    }
    usable = true;
    version = kServedVersion;
    // For 0x07000000 the shifts give 7 and 0, so the log reads "QuickTime 7.0".
    log_printf(LOG_INFO, "QuickTime %d.%d", (version >> 24) & 0xF, (version >> 20) & 0xF);
}

QuicktimeInit::~QuicktimeInit() { log_printf(LOG_DEBUG5, "QuicktimeInit::~QuicktimeInit"); }
