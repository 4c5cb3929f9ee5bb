// Video capture devices: the list of cameras, opening one at a requested size, and a capture stream
// that reads its frames on a thread of its own and hands them to one consumer thread.
//
// Devices come from the installed CaptureProvider: by default the V4L2 one (capture.cpp), which lists
// /dev/video* nodes that can capture video and names them by their driver's card name; tests install
// a provider of their own.
//
// Invariants:
// - Frames handed out are BGR, 3 bytes a pixel, the bottom row first, rows without padding; the
//   consumer owns each frame it took, and the stream reuses only the buffers it was given back.
// - A stream's reader thread is joined before the device closes (stop and the destructor).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/videokit/video_decoder.h"

namespace videokit {

// One opened camera. read_frame is called from the stream's reader thread only; the rest from the
// thread that opened it.
class CaptureDevice {
public:
    virtual ~CaptureDevice() = default;
    // The size frames arrive at, fixed when the device opened.
    virtual int32_t width() const = 0;
    virtual int32_t height() const = 0;
    // Frames per second the device delivers (0 when it does not say).
    virtual int32_t frame_rate() const = 0;
    // Starts and stops delivery; start answers false when the device refused.
    virtual bool start() = 0;
    virtual void stop() = 0;
    // Waits up to timeout_ms for the next frame and writes it into frame (BGR, bottom row first).
    // False on a timeout or a read error; the reader simply tries again.
    virtual bool read_frame(VideoFrame* frame, int32_t timeout_ms) = 0;
};

class CaptureProvider {
public:
    virtual ~CaptureProvider() = default;
    // The names of the capture devices, in a stable order.
    virtual std::vector<std::u16string> device_names() = 0;
    // Opens the device at that position of device_names, asking for width × height (0 × 0: the
    // device's own size); the device may choose the size closest to the request. Null when it cannot
    // be opened.
    virtual std::unique_ptr<CaptureDevice> open(size_t index, int32_t width, int32_t height) = 0;
};

// The provider in use: the installed one, else the V4L2 provider.
CaptureProvider& capture_provider();
// Installs a provider (null: back to V4L2); the caller keeps it alive while it is installed.
void set_capture_provider(CaptureProvider* provider);

// The V4L2 provider over the kernel interface.
CaptureProvider& v4l2_capture_provider();

// A device's frames read on a thread of its own while running.
class CaptureStream {
public:
    explicit CaptureStream(std::unique_ptr<CaptureDevice> device);
    // stop, then closes the device.
    ~CaptureStream();
    CaptureStream(const CaptureStream&) = delete;
    CaptureStream& operator=(const CaptureStream&) = delete;

    CaptureDevice& device() { return *device_; }
    // Starts the device and the reader thread; true when running afterwards.
    bool start();
    // Joins the reader thread and stops the device; the last frame read stays available.
    void stop();
    bool running() const { return running_; }
    // When a frame arrived since the last call, swaps it into *frame (the buffer *frame held goes to
    // the reader for reuse) and answers true.
    bool take_frame(VideoFrame* frame);

private:
    void run();

    std::unique_ptr<CaptureDevice> device_;
    std::thread reader_;
    bool running_ = false;
    std::mutex mutex_;         // guards the fields below and stop_
    VideoFrame latest_;
    bool fresh_ = false;
    bool stop_ = false;
};

}  // namespace videokit
