// The V4L2 capture provider: cameras through the kernel's video capture interface, memory-mapped
// streaming, frames converted to bottom-up BGR with swscale (MJPEG and JPEG frames decoded first).
//
// Invariant: a device's mapped buffers are unmapped and its node closed exactly once, by its
// destructor, after streaming was turned off.
#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/posix/videokit/capture.h"
#include "platform/posix/videokit/mjpeg_decoder.h"
#include "platform/posix/videokit/picture_scaling.h"
#include "platform/posix/videokit/v4l2_node.h"
#include "support/core/error_log.h"
#include "support/core/text_codecs.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

namespace videokit {

namespace {

constexpr int kMaxNodes = 64;
// The number asked for; the driver may grant another, and open() maps as many as it reports.
constexpr unsigned kBufferCount = 4;

// A signal can interrupt an ioctl before it has done its work, so the call is repeated for EINTR
// alone. Any other failure comes back as -1 with errno still set for the caller.
int retry_ioctl(int fd, unsigned long request, void* argument) {
    int result;
    do {
        result = ioctl(fd, request, argument);
    } while (result == -1 && errno == EINTR);
    return result;
}

// The FFmpeg pixel format of a V4L2 one this provider reads, or AV_PIX_FMT_NONE.
AVPixelFormat pixel_format_of(uint32_t fourcc) {
    // MJPEG and JPEG also end in the default case, because their real pixel format is known only
    // once a frame is decoded. A caller must therefore ask is_compressed() before it takes
    // AV_PIX_FMT_NONE for unreadable.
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

bool is_compressed(uint32_t fourcc) { return fourcc == V4L2_PIX_FMT_MJPEG || fourcc == V4L2_PIX_FMT_JPEG; }

// The formats asked for, in order: raw ones need no decoding, so a camera that also offers them is
// read raw; MJPEG and JPEG come last.
constexpr uint32_t kFormatPreference[] = {V4L2_PIX_FMT_BGR24, V4L2_PIX_FMT_RGB24, V4L2_PIX_FMT_YUYV,
                                          V4L2_PIX_FMT_UYVY,  V4L2_PIX_FMT_YUV420, V4L2_PIX_FMT_GREY,
                                          V4L2_PIX_FMT_MJPEG, V4L2_PIX_FMT_JPEG};

// Owns the descriptor from construction on and closes it in the destructor, so a second owner of
// the same fd must not exist. Mappings are not tracked here; whoever calls map() has to call
// unmap() with the same length.
class KernelNode : public V4l2Node {
public:
    explicit KernelNode(int fd) : fd_(fd) {}
    ~KernelNode() override { ::close(fd_); }
    int control(unsigned long request, void* argument) override { return retry_ioctl(fd_, request, argument); }
    // The result of poll is passed on unchanged. An error condition on the device also counts as
    // ready, so a positive result does not promise a frame; the dequeue that follows has to be
    // checked too.
    int wait_readable(int timeout_ms) override {
        pollfd waiting{fd_, POLLIN, 0};
        return poll(&waiting, 1, timeout_ms);
    }
    void* map(size_t length, off_t offset) override {
        return mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, offset);
    }
    void unmap(void* start, size_t length) override { munmap(start, length); }

private:
    int fd_;
};

// Matches in any letter case and anywhere in the name, so "Composite1" counts. The length is
// bounded by the array, since a name may fill it without a terminator.
bool names_composite(const v4l2_input& input) {
    std::string name(reinterpret_cast<const char*>(input.name), strnlen(reinterpret_cast<const char*>(input.name),
                                                                         sizeof input.name));
    // tolower is undefined for negative values, which a plain char above 127 can have, hence the
    // cast to unsigned char.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name.find("composite") != std::string::npos;
}

// A camera has one input; a capture card has several (tuner, composite, S-Video) and is switched to
// its first composite one. Without such an input the card stays on the input it is on.
void choose_input(V4l2Node& node) {
    // Bounds the enumeration even if a node accepts every index.
    constexpr uint32_t kMaxInputs = 64;
    log_printf(LOG_INFO, "Checking crossbar.");
    std::vector<v4l2_input> inputs;
    for (uint32_t index = 0; index < kMaxInputs; ++index) {
        v4l2_input input{};
        input.index = index;
        // Inputs are numbered without gaps from 0, so the first refused index ends the list.
        if (node.control(VIDIOC_ENUMINPUT, &input) != 0) break;
        inputs.push_back(input);
    }
    if (inputs.size() <= 1) {
        log_printf(LOG_INFO, "You are a webcam or snazzy firewire cam, no Crossbar needed.");
        return;
    }
    log_printf(LOG_INFO, "Not a webcam, setting Crossbar.");
    for (const v4l2_input& input : inputs) {
        // The camera type covers inputs that are not tuners, composite and S-Video alike, so the
        // name has to tell them apart.
        if (input.type != V4L2_INPUT_TYPE_CAMERA || !names_composite(input)) continue;
        log_printf(LOG_INFO, "Found Physical Interface, Composite.");
        int index = static_cast<int>(input.index);
        if (node.control(VIDIOC_S_INPUT, &index) != 0)
            log_printf(LOG_WARN, "Couldn't select input %d, errno=%d.", index, errno);
        // The search ends at the first match even if selecting it failed; the capture then goes on
        // with whatever input the card is on.
        return;
    }
    log_printf(LOG_INFO, "Didn't find specified Physical Connection type, using Default.");
}

// The node's card name when it is a streaming video capture device.
bool capture_node_name(const std::string& path, std::string* name) {
    // Opened only for the query and closed again at once; the descriptor used for capture is
    // opened separately by open_v4l2_node().
    int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    v4l2_capability capability{};
    bool ok = retry_ioctl(fd, VIDIOC_QUERYCAP, &capability) == 0;
    ::close(fd);
    if (!ok) return false;
    // One physical device can have several nodes. The capabilities field describes the device as a
    // whole, while device_caps, present when the flag is set, describes this node. Taking the
    // first alone could list a node that delivers no video, such as one for metadata.
    uint32_t caps = (capability.capabilities & V4L2_CAP_DEVICE_CAPS) ? capability.device_caps : capability.capabilities;
    if (!(caps & V4L2_CAP_VIDEO_CAPTURE) || !(caps & V4L2_CAP_STREAMING)) return false;
    name->assign(reinterpret_cast<const char*>(capability.card),
                 strnlen(reinterpret_cast<const char*>(capability.card), sizeof capability.card));
    return !name->empty();
}

// Drives one camera through its node. open() must succeed before start(), since it sets the format
// and maps the buffers that start() queues. The buffers stay mapped across stop(), so streaming
// can be started again without repeating open(). The frames handed out are converted copies and do
// not depend on the mapped memory.
class V4l2Device : public CaptureDevice {
public:
    explicit V4l2Device(std::unique_ptr<V4l2Node> node) : node_(std::move(node)) {}
    // Also cleans up after an open() that failed halfway. Streaming ends before the buffers are
    // unmapped, and node_ is released only after this body, so the descriptor is still open for
    // both. An entry may hold MAP_FAILED, because open() records a mapping before it checks it.
    ~V4l2Device() override {
        stop();
        for (Mapped& m : mapped_)
            if (m.start != MAP_FAILED) node_->unmap(m.start, m.length);
        sws_freeContext(scaler_);
    }

    // Chooses the input, sets the size closest to the request and maps the buffers.
    bool open(int32_t width, int32_t height) {
        // The input comes first because switching it can change the format the device reports.
        choose_input(*node_);
        v4l2_format format{};
        format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        // The current format serves as the starting point: with a width or height of 0 in the
        // request, its size is kept.
        if (node_->control(VIDIOC_G_FMT, &format) != 0) return false;
        if (width > 0 && height > 0) {
            int32_t w = width, h = height;
            // Without a usable size list, w and h stay as requested and the driver is left to
            // adjust them when the format is set.
            if (closest_capture_size(offered_sizes(format.fmt.pix.pixelformat), &w, &h))
                log_printf(LOG_INFO, "%dx%d not supported, closest supported size is %dx%d.", width, height, w, h);
            format.fmt.pix.width = static_cast<uint32_t>(w);
            format.fmt.pix.height = static_cast<uint32_t>(h);
        }
        format.fmt.pix.field = V4L2_FIELD_NONE;
        // A driver may answer an unsupported format with success and put one of its own in the
        // structure, so a format counts as accepted only when the same fourcc comes back. Each
        // attempt works on a copy, which keeps a driver's changes from leaking into the next one.
        for (uint32_t fourcc : kFormatPreference) {
            v4l2_format attempt = format;
            attempt.fmt.pix.pixelformat = fourcc;
            if (node_->control(VIDIOC_S_FMT, &attempt) == 0 && attempt.fmt.pix.pixelformat == fourcc) {
                format = attempt;
                break;
            }
        }
        compressed_ = is_compressed(format.fmt.pix.pixelformat);
        source_format_ = pixel_format_of(format.fmt.pix.pixelformat);
        // Read from the driver's answer, not from the request, since it may have adjusted the
        // size. Rows can be padded, so the stride comes from bytesperline and is not computed from
        // the width.
        width_ = static_cast<int32_t>(format.fmt.pix.width);
        height_ = static_cast<int32_t>(format.fmt.pix.height);
        stride_ = static_cast<int32_t>(format.fmt.pix.bytesperline);
        // The size limit equals that of scale_picture(), which would otherwise turn down every
        // frame later on.
        if ((source_format_ == AV_PIX_FMT_NONE && !compressed_) || width_ <= 0 || height_ <= 0 || width_ > 16384 || height_ > 16384)
            return false;
        log_printf(LOG_INFO, "Setting capture size to %dx%d.", width_, height_);
        if (compressed_) log_printf(LOG_INFO, "Media Type is MJPEG converted to RGB24.");
        v4l2_streamparm parameters{};
        parameters.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        // The driver gives the time per frame, so the rate is the inverse, rounded down: 1/30 s
        // gives 30, and 1001/30000 s gives 29. When it reports none, frame_rate_ stays 0.
        if (node_->control(VIDIOC_G_PARM, &parameters) == 0 && parameters.parm.capture.timeperframe.numerator > 0)
            frame_rate_ = static_cast<int32_t>(parameters.parm.capture.timeperframe.denominator /
                                               parameters.parm.capture.timeperframe.numerator);
        v4l2_requestbuffers request{};
        request.count = kBufferCount;
        request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        request.memory = V4L2_MEMORY_MMAP;
        // The driver writes the granted number back into count, and the loop below relies on that
        // value.
        if (node_->control(VIDIOC_REQBUFS, &request) != 0 || request.count == 0) return false;
        for (uint32_t i = 0; i < request.count; ++i) {
            v4l2_buffer buffer{};
            buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buffer.memory = V4L2_MEMORY_MMAP;
            buffer.index = i;
            if (node_->control(VIDIOC_QUERYBUF, &buffer) != 0) return false;
            // The offset is only a token by which the driver recognises the buffer in mmap; it is
            // not a position in a file.
            void* start = node_->map(buffer.length, static_cast<off_t>(buffer.m.offset));
            mapped_.push_back({start, buffer.length});
            if (start == MAP_FAILED) return false;
        }
        return true;
    }

    int32_t width() const override { return width_; }
    int32_t height() const override { return height_; }
    int32_t frame_rate() const override { return frame_rate_; }

    // Every mapped buffer is queued before streaming is turned on, so the driver has somewhere to
    // put the first frames. Calling it while streaming changes nothing and returns true.
    bool start() override {
        if (streaming_) return true;
        for (uint32_t i = 0; i < mapped_.size(); ++i) {
            v4l2_buffer buffer{};
            buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buffer.memory = V4L2_MEMORY_MMAP;
            buffer.index = i;
            if (node_->control(VIDIOC_QBUF, &buffer) != 0) return false;
        }
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        if (node_->control(VIDIOC_STREAMON, &type) != 0) return false;
        streaming_ = true;
        return true;
    }

    // May be called at any time, also twice or before start(). As the driver gives up all buffers
    // here, the next start() has to queue them again, which it does.
    void stop() override {
        if (!streaming_) return;
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        node_->control(VIDIOC_STREAMOFF, &type);  // also takes every buffer back from the driver
        streaming_ = false;
    }

    // Waits for a buffer, takes it from the driver, converts it and gives it back. False covers a
    // timeout, an error and a frame that could not be converted alike; a caller may simply try
    // again.
    bool read_frame(VideoFrame* frame, int32_t timeout_ms) override {
        if (node_->wait_readable(timeout_ms) <= 0) return false;
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        // The index comes from the driver and is checked before it selects a mapping.
        if (node_->control(VIDIOC_DQBUF, &buffer) != 0 || buffer.index >= mapped_.size()) return false;
        bool converted = convert(static_cast<const uint8_t*>(mapped_[buffer.index].start), buffer.bytesused, frame);
        // The buffer goes back even when the conversion failed; otherwise a few damaged frames
        // would leave the driver without buffers and the stream would stall. It must not go back
        // earlier, because the driver may then overwrite the bytes being converted.
        node_->control(VIDIOC_QBUF, &buffer);
        return converted;
    }

private:
    struct Mapped {
        void* start;
        size_t length;
    };

    // The frame sizes the device lists for the pixel format (none when it lists none).
    std::vector<CaptureSizeRange> offered_sizes(uint32_t fourcc) const {
        std::vector<CaptureSizeRange> ranges;
        v4l2_frmsizeenum size{};
        size.pixel_format = fourcc;
        // The driver refuses the first index past its list, which ends the loop. A device that
        // cannot list sizes refuses index 0, and the result is empty.
        for (size.index = 0; node_->control(VIDIOC_ENUM_FRAMESIZES, &size) == 0; ++size.index) {
            if (size.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
                const auto w = static_cast<int32_t>(size.discrete.width), h = static_cast<int32_t>(size.discrete.height);
                // A single size becomes a range with equal ends. The step is 1 and not 0 because
                // closest_capture_size() skips ranges without a positive step: for 640 it visits
                // width 640 once, then 641 ends its loop.
                ranges.push_back({w, h, w, h, 1, 1});
            } else {
                const v4l2_frmsize_stepwise& r = size.stepwise;
                ranges.push_back({static_cast<int32_t>(r.min_width), static_cast<int32_t>(r.min_height),
                                  static_cast<int32_t>(r.max_width), static_cast<int32_t>(r.max_height),
                                  static_cast<int32_t>(r.step_width), static_cast<int32_t>(r.step_height)});
                break;  // a stepwise or continuous range is the only entry
            }
        }
        return ranges;
    }

    // The driver's frame as bottom-up BGR into frame; false when it is too short for its format, or a
    // compressed frame that does not decode to the size set.
    bool convert(const uint8_t* data, size_t length, VideoFrame* frame) {
        if (compressed_) {
            const AVFrame* picture = mjpeg_.decode(data, length);
            // A JPEG carries its own size. One that differs from width_ and height_ is refused, so
            // frames keep the size this device reports.
            if (!picture || picture->width != width_ || picture->height != height_) return false;
            return scale_picture(&scaler_, picture->data, picture->linesize, width_, height_,
                                 static_cast<AVPixelFormat>(picture->format), PixelLayout::BgrBottomUp, frame);
        }
        const uint8_t* planes[4] = {data, nullptr, nullptr, nullptr};
        int strides[4] = {stride_, 0, 0, 0};
        size_t needed = static_cast<size_t>(stride_) * height_;
        // The three planes lie one after another, the chroma ones at half width and half height.
        // For 640x480 with a stride of 640, luma takes 307200 bytes and each chroma plane 320 *
        // 240 = 76800, so 460800 are needed. An odd height is rounded up: 5 rows have 3 chroma
        // rows.
        if (source_format_ == AV_PIX_FMT_YUV420P) {
            const size_t luma = static_cast<size_t>(stride_) * height_;
            const int chroma_stride = stride_ / 2;
            planes[1] = data + luma;
            planes[2] = planes[1] + static_cast<size_t>(chroma_stride) * ((height_ + 1) / 2);
            strides[1] = strides[2] = chroma_stride;
            needed = luma + 2 * static_cast<size_t>(chroma_stride) * ((height_ + 1) / 2);
        }
        // Checked before swscale sees the pointers, as it reads whole planes and knows nothing of
        // the buffer's length.
        if (length < needed) return false;
        return scale_picture(&scaler_, planes, strides, width_, height_, source_format_, PixelLayout::BgrBottomUp,
                             frame);
    }

    std::unique_ptr<V4l2Node> node_;
    int32_t width_ = 0, height_ = 0, stride_ = 0, frame_rate_ = 0;
    AVPixelFormat source_format_ = AV_PIX_FMT_NONE;
    bool compressed_ = false;
    MjpegDecoder mjpeg_;
    std::vector<Mapped> mapped_;
    bool streaming_ = false;
    // Created by the first scale_picture() call and reused for later frames; freed in the
    // destructor.
    SwsContext* scaler_ = nullptr;
};

// Lists the capture nodes and opens them by their place in that list. Once nodes have been found
// the list no longer changes, so an index from device_names() keeps meaning the same path.
class V4l2Provider : public CaptureProvider {
public:
    std::vector<std::u16string> device_names() override {
        scan();
        std::vector<std::u16string> names;
        for (const Node& node : nodes_) names.push_back(node.name);
        return names;
    }

    std::unique_ptr<CaptureDevice> open(size_t index, int32_t width, int32_t height) override {
        // Lets open() work without an earlier call of device_names().
        scan();
        if (index >= nodes_.size()) return nullptr;
        std::unique_ptr<V4l2Node> node = open_v4l2_node(nodes_[index].path);
        return node ? open_v4l2_device(std::move(node), width, height) : nullptr;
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
        // Node numbers can have gaps, and nodes without capture are passed over, so a failed probe
        // moves on to the next number. The place in nodes_ may therefore differ from the number in
        // the path.
        for (int i = 0; i < kMaxNodes; ++i) {
            std::string path = "/dev/video" + std::to_string(i);
            std::string name;
            if (!capture_node_name(path, &name)) continue;
            nodes_.push_back({path, utf8_string_to_wide(name)});
            // The log counts from 1, while open() counts from 0.
            log_printf(LOG_INFO, "%i) %s.", static_cast<int>(nodes_.size()), name.c_str());
        }
        // A repeated search is silent until it finds something; then the count is logged as well.
        if (log || !nodes_.empty()) log_printf(LOG_INFO, "%i Device(s) found.", static_cast<int>(nodes_.size()));
    }

    std::mutex mutex_;
    std::vector<Node> nodes_;
    bool logged_ = false;
};

}  // namespace

std::unique_ptr<V4l2Node> open_v4l2_node(const std::string& path) {
    // Non-blocking mode makes a dequeue without a ready frame fail at once, so the only waiting is
    // done in wait_readable() with its timeout. O_CLOEXEC keeps the descriptor out of programs
    // started by this process.
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    return std::make_unique<KernelNode>(fd);
}

// Takes the node over in any case. If opening fails, the device is destroyed on return, which
// unmaps the buffers made so far and releases the node.
std::unique_ptr<CaptureDevice> open_v4l2_device(std::unique_ptr<V4l2Node> node, int32_t width, int32_t height) {
    if (!node) return nullptr;
    auto device = std::make_unique<V4l2Device>(std::move(node));
    if (!device->open(width, height)) return nullptr;
    return device;
}

// Created on the first call, and the same object is returned from then on, so all callers share
// one device list.
CaptureProvider& v4l2_capture_provider() {
    static V4l2Provider provider;
    return provider;
}

}  // namespace videokit
