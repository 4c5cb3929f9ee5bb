// MediaWebcam: the back end that shows a camera. Frames are read on the capture stream's thread while
// playing and taken over, whole, by update on the main thread.
//
// Invariants: the image part is kind 3 (BGR, bottom row first) at the size the device delivers; a
// webcam has no position (seek, tell and length answer -1); close stops the capture and is final.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/posix/videokit/capture.h"
#include "support/video/media_common.h"

class MediaWebcam : public MediaCommon {
public:
    ~MediaWebcam() override;

    // Takes a frame that arrived since the last update; 0.
    int32_t update() override;
    // state 1 and start capturing; -1 (logged) when the device refuses or was closed.
    int32_t play() override;
    // state 2 and stop capturing; -1 when closed.
    int32_t stop() override;
    // Stops capturing and closes the device; -1 when already closed.
    int32_t close() override;
    // Cameras have no sound: nothing, 0.
    int32_t set_volume(float value) override;

    // The position of the device in the device list.
    int32_t device_index() const { return device_index_; }

private:
    friend MediaWebcam* create_webcam_source(const std::u16string&, int32_t, int32_t, bool);
    MediaWebcam(std::unique_ptr<videokit::CaptureStream> stream, int32_t index);

    std::unique_ptr<videokit::CaptureStream> stream_;
    int32_t device_index_ = -1;
    videokit::VideoFrame incoming_;
};

// The names of the capture devices of the installed provider.
std::vector<std::u16string> webcam_device_list();

// Opens the first device of the list with that name, asking for width × height (0 × 0: the device's
// own size); the image takes the size the device chose. Null (logged) when there is no such device or
// it cannot be opened. Frames are always handed over as whole buffers; buffer_mode is not used.
MediaWebcam* create_webcam_source(const std::u16string& name, int32_t width, int32_t height, bool buffer_mode);
