// Dispatch of motion files to their readers and writer by extension.
#include "support/motions/motion_files.h"

#include <atomic>
#include <string>

#include "support/core/error_log.h"
#include "support/core/text_codecs.h"
#include "support/motions/motion_htr.h"
#include "support/motions/motion_qrl.h"
#include "support/text/path_text.h"

namespace {

// Atomic so that one thread may install the reader while another loads a motion.
std::atomic<MotionBytesReader> bz3_reader{nullptr};

}  // namespace

void set_bz3_motion_reader(MotionBytesReader reader) { bz3_reader.store(reader); }

MotionBytesReader bz3_motion_reader() { return bz3_reader.load(); }

std::unique_ptr<Motion> motion_load(const std::u16string& path, const uint8_t* bytes, size_t length) {
    std::u16string extension = path_lower_extension(path);
    MotionReadResult result;
    if (extension == u".b3d" || extension == u".bz3") {
        // Loaded once into a local, so the null test and the call use the same pointer even if the
        // installed reader changes in between.
        MotionBytesReader reader = bz3_motion_reader();
        if (reader) result = reader(bytes, length);
    } else if (extension == u".htr") {
        result = htr_load(bytes, length);
    } else if (extension == u".qrl") {
        result = qrl_motion_read(bytes, length);
    }
    // A read can also end with neither motion nor message, for instance for an unknown extension;
    // that returns null without logging.
    if (result.error) {
        std::string message = result.error;
        while (!message.empty() && message.back() == '\n') message.pop_back();  // one log line
        log_printf(LOG_WARN, "Motion '%s': %s", wide_to_utf8_string(path).c_str(), message.c_str());
    }
    if (result.motion) result.motion->name = path;
    // The move has to be spelled out: a member of a local is not moved implicitly on return, and a
    // unique_ptr cannot be copied.
    return std::move(result.motion);
}

int32_t animation_save_as(const std::u16string& path, const Motion& motion) {
    std::u16string extension = path_lower_extension(path);
    if (extension == u".htr") return htr_save(path, motion);
    if (extension == u".b3d" || extension == u".bz3" || extension == u".qrl") log_printf(LOG_INFO, "not implemented");
    return -1;
}
