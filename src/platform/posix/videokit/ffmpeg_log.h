// FFmpeg writes its own warnings to standard error; they are not for the user, who hears of a failure
// through the kit's results. A level someone set on purpose is left alone.
#pragma once

#include <mutex>

extern "C" {
#include <libavutil/log.h>
}

namespace videokit {

inline void quiet_ffmpeg_once() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (av_log_get_level() == AV_LOG_INFO) av_log_set_level(AV_LOG_QUIET);
    });
}

}  // namespace videokit
