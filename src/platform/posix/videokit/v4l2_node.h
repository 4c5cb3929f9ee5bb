// The calls a V4L2 capture device is driven through. The camera code speaks only to this interface,
// so a recorded stream can stand in for a camera in tests; open_v4l2_node gives the kernel's.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/posix/videokit/capture.h"

namespace videokit {

class V4l2Node {
public:
    virtual ~V4l2Node() = default;
    // An ioctl on the device: 0, or -1 with errno set.
    virtual int control(unsigned long request, void* argument) = 0;
    // Waits up to timeout_ms for a filled buffer: > 0 when one is ready, 0 on a timeout, < 0 on an error.
    virtual int wait_readable(int timeout_ms) = 0;
    // Maps a driver buffer (MAP_FAILED when it cannot) and unmaps it again.
    virtual void* map(size_t length, off_t offset) = 0;
    virtual void unmap(void* start, size_t length) = 0;
};

// The device node at path opened for capture (non-blocking), or null.
std::unique_ptr<V4l2Node> open_v4l2_node(const std::string& path);

// A camera over the node: its input chosen (the composite input of a capture card with several), the
// size closest to width x height set (0 x 0: the device's own), a pixel format the camera offers
// (raw formats first, then MJPEG or JPEG, decoded here), and its buffers mapped. Null when the device
// offers no format that can be read or refuses the buffers.
std::unique_ptr<CaptureDevice> open_v4l2_device(std::unique_ptr<V4l2Node> node, int32_t width, int32_t height);

}  // namespace videokit
