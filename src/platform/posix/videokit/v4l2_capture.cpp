// The V4L2 capture provider: cameras through the kernel's video capture interface, memory-mapped
// streaming, frames converted to bottom-up BGR with swscale.
//
// Invariant: a device's mapped buffers are unmapped and its descriptor closed exactly once, by its
// destructor, after streaming was turned off.
#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/posix/videokit/capture.h"
#include "support/core/error_log.h"
#include "support/core/text_codecs.h"

extern "C" {
#include <libswscale/swscale.h>
}

namespace videokit {

namespace {

constexpr int kMaxNodes = 64;
constexpr unsigned kBufferCount = 4;

int retry_ioctl(int fd, unsigned long request, void* argument) {
    int result;
    do {
        result = ioctl(fd, request, argument);
    } while (result == -1 && errno == EINTR);
    return result;
}

// The FFmpeg pixel format of a V4L2 one this provider reads, or AV_PIX_FMT_NONE.
AVPixelFormat pixel_format_of(uint32_t fourcc) {
    switch (fourcc) {
        case V4L2_PIX_FMT_YUYV: return AV_PIX_FMT_YUYV422;
        case V4L2_PIX_FMT_UYVY: return AV_PIX_FMT_UYVY422;
        case V4L2_PIX_FMT_RGB24: return AV_PIX_FMT_RGB24;
        case V4L2_PIX_FMT_BGR24: return AV_PIX_FMT_BGR24;
        case V4L2_PIX_FMT_YUV420: return AV_PIX_FMT_YUV420P;
        case V4L2_PIX_FMT_GREY: return AV_PIX_FMT_GRAY8;
        default: return AV_PIX_FMT_NONE;
    }
}

// The node's card name when it is a streaming video capture device.
bool capture_node_name(const std::string& path, std::string* name) {
    int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    v4l2_capability capability{};
    bool ok = retry_ioctl(fd, VIDIOC_QUERYCAP, &capability) == 0;
    ::close(fd);
    if (!ok) return false;
    uint32_t caps = (capability.capabilities & V4L2_CAP_DEVICE_CAPS) ? capability.device_caps : capability.capabilities;
    if (!(caps & V4L2_CAP_VIDEO_CAPTURE) || !(caps & V4L2_CAP_STREAMING)) return false;
    name->assign(reinterpret_cast<const char*>(capability.card),
                 strnlen(reinterpret_cast<const char*>(capability.card), sizeof capability.card));
    return !name->empty();
}

class V4l2Device : public CaptureDevice {
public:
    ~V4l2Device() override {
        stop();
        for (Mapped& m : mapped_)
            if (m.start != MAP_FAILED) munmap(m.start, m.length);
        if (fd_ >= 0) ::close(fd_);
        sws_freeContext(scaler_);
    }

    // Opens the node, sets the size closest to the request and maps the buffers.
    bool open(const std::string& path, int32_t width, int32_t height) {
        fd_ = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) return false;
        v4l2_format format{};
        format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (retry_ioctl(fd_, VIDIOC_G_FMT, &format) != 0) return false;
        if (width > 0 && height > 0) {
            format.fmt.pix.width = static_cast<uint32_t>(width);
            format.fmt.pix.height = static_cast<uint32_t>(height);
        }
        format.fmt.pix.field = V4L2_FIELD_NONE;
        for (uint32_t fourcc : {V4L2_PIX_FMT_BGR24, V4L2_PIX_FMT_RGB24, V4L2_PIX_FMT_YUYV, V4L2_PIX_FMT_UYVY,
                                V4L2_PIX_FMT_YUV420, V4L2_PIX_FMT_GREY}) {
            v4l2_format attempt = format;
            attempt.fmt.pix.pixelformat = fourcc;
            if (retry_ioctl(fd_, VIDIOC_S_FMT, &attempt) == 0 && attempt.fmt.pix.pixelformat == fourcc) {
                format = attempt;
                break;
            }
        }
        source_format_ = pixel_format_of(format.fmt.pix.pixelformat);
        width_ = static_cast<int32_t>(format.fmt.pix.width);
        height_ = static_cast<int32_t>(format.fmt.pix.height);
        stride_ = static_cast<int32_t>(format.fmt.pix.bytesperline);
        if (source_format_ == AV_PIX_FMT_NONE || width_ <= 0 || height_ <= 0 || width_ > 16384 || height_ > 16384)
            return false;
        if (width > 0 && height > 0 && (width_ != width || height_ != height))
            log_printf(LOG_INFO, "%dx%d not supported, closest supported size is %dx%d.", width, height, width_,
                       height_);
        log_printf(LOG_INFO, "Setting capture size to %dx%d.", width_, height_);
        v4l2_streamparm parameters{};
        parameters.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (retry_ioctl(fd_, VIDIOC_G_PARM, &parameters) == 0 && parameters.parm.capture.timeperframe.numerator > 0)
            frame_rate_ = static_cast<int32_t>(parameters.parm.capture.timeperframe.denominator /
                                               parameters.parm.capture.timeperframe.numerator);
        v4l2_requestbuffers request{};
        request.count = kBufferCount;
        request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        request.memory = V4L2_MEMORY_MMAP;
        if (retry_ioctl(fd_, VIDIOC_REQBUFS, &request) != 0 || request.count == 0) return false;
        for (uint32_t i = 0; i < request.count; ++i) {
            v4l2_buffer buffer{};
            buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buffer.memory = V4L2_MEMORY_MMAP;
            buffer.index = i;
            if (retry_ioctl(fd_, VIDIOC_QUERYBUF, &buffer) != 0) return false;
            void* start = mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, buffer.m.offset);
            mapped_.push_back({start, buffer.length});
            if (start == MAP_FAILED) return false;
        }
        return true;
    }

    int32_t width() const override { return width_; }
    int32_t height() const override { return height_; }
    int32_t frame_rate() const override { return frame_rate_; }

    bool start() override {
        if (streaming_) return true;
        for (uint32_t i = 0; i < mapped_.size(); ++i) {
            v4l2_buffer buffer{};
            buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buffer.memory = V4L2_MEMORY_MMAP;
            buffer.index = i;
            if (retry_ioctl(fd_, VIDIOC_QBUF, &buffer) != 0) return false;
        }
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (retry_ioctl(fd_, VIDIOC_STREAMON, &type) != 0) return false;
        streaming_ = true;
        return true;
    }

    void stop() override {
        if (!streaming_) return;
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        retry_ioctl(fd_, VIDIOC_STREAMOFF, &type);  // also takes every buffer back from the driver
        streaming_ = false;
    }

    bool read_frame(VideoFrame* frame, int32_t timeout_ms) override {
        pollfd waiting{fd_, POLLIN, 0};
        if (poll(&waiting, 1, timeout_ms) <= 0) return false;
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        if (retry_ioctl(fd_, VIDIOC_DQBUF, &buffer) != 0 || buffer.index >= mapped_.size()) return false;
        bool converted = convert(static_cast<const uint8_t*>(mapped_[buffer.index].start), buffer.bytesused, frame);
        retry_ioctl(fd_, VIDIOC_QBUF, &buffer);
        return converted;
    }

private:
    struct Mapped {
        void* start;
        size_t length;
    };

    // The driver's frame as bottom-up BGR into frame; false when it is too short for its format.
    bool convert(const uint8_t* data, size_t length, VideoFrame* frame) {
        scaler_ = sws_getCachedContext(scaler_, width_, height_, source_format_, width_, height_, AV_PIX_FMT_BGR24,
                                       SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler_) return false;
        const uint8_t* planes[4] = {data, nullptr, nullptr, nullptr};
        int strides[4] = {stride_, 0, 0, 0};
        size_t needed = static_cast<size_t>(stride_) * height_;
        if (source_format_ == AV_PIX_FMT_YUV420P) {
            const size_t luma = static_cast<size_t>(stride_) * height_;
            const int chroma_stride = stride_ / 2;
            planes[1] = data + luma;
            planes[2] = planes[1] + static_cast<size_t>(chroma_stride) * ((height_ + 1) / 2);
            strides[1] = strides[2] = chroma_stride;
            needed = luma + 2 * static_cast<size_t>(chroma_stride) * ((height_ + 1) / 2);
        }
        if (length < needed) return false;
        const size_t row = static_cast<size_t>(width_) * 3;
        frame->pixels.resize(row * height_);
        uint8_t* out[4] = {frame->pixels.data() + row * (height_ - 1), nullptr, nullptr, nullptr};
        int out_strides[4] = {-static_cast<int>(row), 0, 0, 0};
        if (sws_scale(scaler_, planes, strides, 0, height_, out, out_strides) != height_) return false;
        frame->width = width_;
        frame->height = height_;
        return true;
    }

    int fd_ = -1;
    int32_t width_ = 0, height_ = 0, stride_ = 0, frame_rate_ = 0;
    AVPixelFormat source_format_ = AV_PIX_FMT_NONE;
    std::vector<Mapped> mapped_;
    bool streaming_ = false;
    SwsContext* scaler_ = nullptr;
};

class V4l2Provider : public CaptureProvider {
public:
    std::vector<std::u16string> device_names() override {
        scan();
        std::vector<std::u16string> names;
        for (const Node& node : nodes_) names.push_back(node.name);
        return names;
    }

    std::unique_ptr<CaptureDevice> open(size_t index, int32_t width, int32_t height) override {
        scan();
        if (index >= nodes_.size()) return nullptr;
        auto device = std::make_unique<V4l2Device>();
        if (!device->open(nodes_[index].path, width, height)) return nullptr;
        return device;
    }

private:
    struct Node {
        std::string path;
        std::u16string name;
    };

    // Lists the capture nodes once; a list that came out empty is made again on the next call (a
    // camera may be plugged in later). The search is logged the first time only, so that callers
    // that ask again and again while there is no camera do not fill the log.
    void scan() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!nodes_.empty()) return;
        const bool log = !logged_;
        logged_ = true;
        if (log) log_printf(LOG_INFO, "Looking For Capture Devices.");
        for (int i = 0; i < kMaxNodes; ++i) {
            std::string path = "/dev/video" + std::to_string(i);
            std::string name;
            if (!capture_node_name(path, &name)) continue;
            nodes_.push_back({path, utf8_string_to_wide(name)});
            log_printf(LOG_INFO, "%i) %s.", static_cast<int>(nodes_.size()), name.c_str());
        }
        if (log || !nodes_.empty()) log_printf(LOG_INFO, "%i Device(s) found.", static_cast<int>(nodes_.size()));
    }

    std::mutex mutex_;
    std::vector<Node> nodes_;
    bool logged_ = false;
};

}  // namespace

CaptureProvider& v4l2_capture_provider() {
    static V4l2Provider provider;
    return provider;
}

}  // namespace videokit
