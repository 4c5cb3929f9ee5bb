// A camera that delivers only MJPEG, played by a recorded stream standing in for the V4L2 node: the
// device settles on MJPEG, decodes each frame to bottom-up BGR (also frames without Huffman tables,
// as cameras send them), skips a damaged frame, and a capture card is switched to its composite input.
#include <gtest/gtest.h>

#include <linux/videodev2.h>
#include <sys/mman.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <thread>

#include "helpers/audiokit_fixtures.h"
#include "helpers/log_capture.h"
#include "helpers/video_fixtures.h"
#include "platform/posix/videokit/v4l2_node.h"

using namespace videotest;

namespace {

// The JPEG pictures of an MJPEG stream file (each from its start marker to its end marker).
std::vector<std::vector<uint8_t>> split_pictures(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::vector<uint8_t>> pictures;
    size_t start = 0;
    // Writing i + 1 < size keeps an empty file from wrapping below zero. Bytes after the last end
    // marker are dropped.
    for (size_t i = 0; i + 1 < bytes.size(); ++i) {
        // Entropy-coded data stuffs every FF with 00, so FF D9 is always the end marker.
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xD9) {
            pictures.emplace_back(bytes.begin() + static_cast<long>(start), bytes.begin() + static_cast<long>(i) + 2);
            start = i + 2;
            // Together with the loop's own step this moves past both marker bytes, to where the
            // next picture starts.
            ++i;
        }
    }
    return pictures;
}

// The picture without its Huffman table segments (FF C4), as many cameras send their frames.
std::vector<uint8_t> without_huffman_tables(const std::vector<uint8_t>& picture) {
    // The start marker has no length field, so its two bytes are copied before the walk over the
    // segments. The picture must have at least these two bytes.
    std::vector<uint8_t> out(picture.begin(), picture.begin() + 2);
    size_t at = 2;
    while (at + 4 <= picture.size() && picture[at] == 0xFF) {
        const uint8_t marker = picture[at + 1];
        // The length is big-endian and counts its own two bytes but not the marker, so a segment
        // takes 2 + length bytes. With 01 A2, which is 418, the walk moves on by 420.
        const size_t length = (static_cast<size_t>(picture[at + 2]) << 8) | picture[at + 3];
        if (marker == 0xDA) break;  // the scan: header and data to the end stay
        if (marker != 0xC4) out.insert(out.end(), picture.begin() + static_cast<long>(at),
                                       picture.begin() + static_cast<long>(at + 2 + length));
        at += 2 + length;
    }
    out.insert(out.end(), picture.begin() + static_cast<long>(at), picture.end());
    return out;
}

// A V4L2 capture node that offers only MJPEG at the recorded stream's size and hands out the recorded
// pictures in order, one per dequeued buffer.
class RecordedMjpegNode : public videokit::V4l2Node {
public:
    // What a test wants to see after the node has been handed over to the device. It lives in the
    // test, must outlive the device, and is therefore declared before it.
    struct Shared {
        std::vector<int> inputs_selected;
        bool streaming = false;
    };

    RecordedMjpegNode(std::vector<std::vector<uint8_t>> pictures, std::vector<v4l2_input> inputs, Shared* shared)
        : pictures_(std::move(pictures)), inputs_(std::move(inputs)), shared_(shared) {
        // Buffers are as large as the largest picture, so the copy made when a buffer is dequeued
        // always fits.
        for (const auto& p : pictures_) buffer_size_ = std::max(buffer_size_, p.size());
    }

    // Stands in for ioctl and keeps its convention: 0 for success, or -1 with the reason in errno.
    int control(unsigned long request, void* argument) override {
        switch (request) {
            case VIDIOC_ENUMINPUT: {
                auto* input = static_cast<v4l2_input*>(argument);
                // Saved first because the assignment below overwrites the whole structure,
                // including the index the caller asked for.
                const uint32_t index = input->index;
                // EINVAL is how V4L2 ends an enumeration. With no inputs at all the very first
                // question gets it.
                if (index >= inputs_.size()) return fail(EINVAL);
                *input = inputs_[index];
                input->index = index;
                return 0;
            }
            case VIDIOC_S_INPUT: {
                const int index = *static_cast<int*>(argument);
                if (index < 0 || static_cast<size_t>(index) >= inputs_.size()) return fail(EINVAL);
                shared_->inputs_selected.push_back(index);
                return 0;
            }
            case VIDIOC_G_FMT:
            case VIDIOC_S_FMT: {  // whatever is asked for, the camera answers with what it has
                auto* format = static_cast<v4l2_format*>(argument);
                format->fmt.pix.pixelformat = V4L2_PIX_FMT_MJPEG;
                format->fmt.pix.width = kWidth;
                format->fmt.pix.height = kHeight;
                // Compressed pictures have no fixed line length, so this is zero and sizeimage
                // gives the room one picture may need.
                format->fmt.pix.bytesperline = 0;
                format->fmt.pix.sizeimage = static_cast<uint32_t>(buffer_size_);
                return 0;
            }
            case VIDIOC_ENUM_FRAMESIZES: {
                auto* size = static_cast<v4l2_frmsizeenum*>(argument);
                if (size->index > 0 || size->pixel_format != V4L2_PIX_FMT_MJPEG) return fail(EINVAL);
                size->type = V4L2_FRMSIZE_TYPE_DISCRETE;
                size->discrete = {kWidth, kHeight};
                return 0;
            }
            case VIDIOC_G_PARM: {
                auto* parameters = static_cast<v4l2_streamparm*>(argument);
                // V4L2 gives the time per frame and not the rate, so the fraction is one over
                // kFrameRate.
                parameters->parm.capture.timeperframe = {1, static_cast<uint32_t>(kFrameRate)};
                return 0;
            }
            case VIDIOC_REQBUFS: {
                auto* request_buffers = static_cast<v4l2_requestbuffers*>(argument);
                // A driver may grant fewer buffers than requested and reports the number in the
                // same field; this one stops at four.
                request_buffers->count = std::min<uint32_t>(request_buffers->count, 4);
                buffers_.assign(request_buffers->count, std::vector<uint8_t>(buffer_size_));
                return 0;
            }
            case VIDIOC_QUERYBUF: {
                auto* buffer = static_cast<v4l2_buffer*>(argument);
                if (buffer->index >= buffers_.size()) return fail(EINVAL);
                buffer->length = static_cast<uint32_t>(buffer_size_);
                // The offset is only a token that map turns back into an index: buffer 2 gets
                // 8192, and 8192 / 4096 is 2 again. It does not describe where the buffer lies or
                // how large it is.
                buffer->m.offset = buffer->index * 4096u;
                return 0;
            }
            case VIDIOC_QBUF:
                queued_.push_back(static_cast<v4l2_buffer*>(argument)->index);
                return 0;
            case VIDIOC_DQBUF: {
                // Answers as a device opened without blocking does when no frame is ready.
                if (!readable()) return fail(EAGAIN);
                auto* buffer = static_cast<v4l2_buffer*>(argument);
                buffer->index = queued_.front();
                queued_.pop_front();
                // Buffers are filled in the order they were queued, and only this line advances
                // next_, so a picture is delivered once.
                const std::vector<uint8_t>& picture = pictures_[next_++];
                std::memcpy(buffers_[buffer->index].data(), picture.data(), picture.size());
                // The buffer may be larger than the picture and still hold the end of an earlier
                // one; this count tells the reader where the data stops.
                buffer->bytesused = static_cast<uint32_t>(picture.size());
                return 0;
            }
            case VIDIOC_STREAMON:
                shared_->streaming = true;
                return 0;
            case VIDIOC_STREAMOFF:
                shared_->streaming = false;
                // Stopping takes back all queued buffers, as V4L2 requires. next_ is kept, so a
                // restart would go on with the following picture.
                queued_.clear();
                return 0;
            default: return fail(ENOTTY);
        }
    }
    // The timeout is ignored because waiting could not bring a new picture, so reads that find
    // nothing return at once.
    int wait_readable(int) override { return readable() ? 1 : 0; }
    void* map(size_t length, off_t offset) override {
        const size_t index = static_cast<size_t>(offset) / 4096u;
        // Fails the way mmap does, with MAP_FAILED and not null, for an unknown offset or a length
        // beyond the buffer.
        if (index >= buffers_.size() || length > buffers_[index].size()) return MAP_FAILED;
        return buffers_[index].data();
    }
    // The memory belongs to buffers_, so there is nothing to give back.
    void unmap(void*, size_t) override {}

private:
    static int fail(int error) {
        errno = error;
        return -1;
    }
    // A frame needs a running stream, a queued buffer to hold it and a picture that has not been
    // sent yet.
    bool readable() const { return shared_->streaming && !queued_.empty() && next_ < pictures_.size(); }

    std::vector<std::vector<uint8_t>> pictures_;
    std::vector<v4l2_input> inputs_;
    Shared* shared_;
    size_t buffer_size_ = 0;
    std::vector<std::vector<uint8_t>> buffers_;
    std::deque<uint32_t> queued_;
    size_t next_ = 0;
};

v4l2_input input_named(const char* name, uint32_t type) {
    v4l2_input input{};
    // Copies at most one byte less than the field holds, and the structure starts out zeroed, so
    // the name always ends in a zero.
    std::strncpy(reinterpret_cast<char*>(input.name), name, sizeof input.name - 1);
    input.type = type;
    return input;
}

class MjpegCamera : public ::testing::Test {
protected:
    void SetUp() override {
        // The movie fixture (green above, red below for a second, then blue below) as the MJPEG
        // stream a camera would send: one JPEG picture a frame, coded with the standard Huffman tables.
        const std::string movie = movie_path(Movie::Avi, false);
        ASSERT_FALSE(movie.empty());
        const std::string stream = folder.file("camera.mjpeg");
        // Default tables matter for the stripped pictures: a decoder can supply the standard ones
        // itself, but tables optimised for one picture would be lost with their segment.
        ASSERT_TRUE(audiotest::run_ffmpeg({"-i", movie, "-an", "-c:v", "mjpeg", "-huffman", "default", "-q:v", "3",
                                         "-f", "mjpeg", stream}));
        pictures = split_pictures(stream);
        // The tests rely on this count: pictures 0 to 9 have the red lower half, 10 to 19 the blue
        // one.
        ASSERT_EQ(pictures.size(), 20u);
    }

    audiotest::TempFolder folder;
    std::vector<std::vector<uint8_t>> pictures;
};

TEST_F(MjpegCamera, FramesAreDecodedInOrderWithAndWithoutHuffmanTables) {
    for (const bool strip : {false, true}) {
        SCOPED_TRACE(strip ? "without Huffman tables" : "with tables");
        std::vector<std::vector<uint8_t>> sent = pictures;
        if (strip) {
            for (auto& picture : sent) picture = without_huffman_tables(picture);
            // Makes sure that something was removed; otherwise the second pass would only repeat
            // the first.
            ASSERT_LT(sent[0].size(), pictures[0].size());
        }
        RecordedMjpegNode::Shared shared;
        // Created before the device because the media type is logged while the device is being
        // opened.
        LogCapture log;
        auto device = videokit::open_v4l2_device(
                std::make_unique<RecordedMjpegNode>(sent, std::vector<v4l2_input>{}, &shared), 64, 48);
        ASSERT_TRUE(device);
        EXPECT_TRUE(log.contains("Media Type is MJPEG converted to RGB24."));
        EXPECT_EQ(device->width(), kWidth);
        EXPECT_EQ(device->height(), kHeight);
        EXPECT_EQ(device->frame_rate(), kFrameRate);
        ASSERT_TRUE(device->start());
        videokit::VideoFrame frame;
        for (size_t i = 0; i < sent.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(device->read_frame(&frame, 100));
            ASSERT_EQ(frame.width, kWidth);
            ASSERT_EQ(frame.height, kHeight);
            ASSERT_EQ(frame.pixels.size(), static_cast<size_t>(kWidth * kHeight * 3));
            EXPECT_TRUE(near(pixel_at(frame.pixels.data(), kWidth, kHeight, 32, 4, true), "green"));
            // Row 44 lies in the lower half, which changes colour after the first second. The
            // changing colour shows that frames arrive in order, and green at row 4 that they are
            // not upside down.
            EXPECT_TRUE(near(pixel_at(frame.pixels.data(), kWidth, kHeight, 32, 44, true), i < 10 ? "red" : "blue"));
        }
        EXPECT_FALSE(device->read_frame(&frame, 10)) << "the recording is over";
        device->stop();
        EXPECT_FALSE(shared.streaming);
    }
}

TEST_F(MjpegCamera, DamagedFrameIsSkippedAndTheNextOneRead) {
    std::vector<std::vector<uint8_t>> sent = {pictures[0], {0xFF, 0xD8, 0xFF, 0xE0, 0x00}, pictures[15]};
    // Keeps the five bytes given above and fills up to 200 with 55. The picture begins like a
    // JPEG, but after its first segment comes filler where a marker should be.
    sent[1].resize(200, 0x55);
    RecordedMjpegNode::Shared shared;
    auto device = videokit::open_v4l2_device(
            std::make_unique<RecordedMjpegNode>(sent, std::vector<v4l2_input>{}, &shared), 0, 0);
    ASSERT_TRUE(device);
    ASSERT_TRUE(device->start());
    videokit::VideoFrame frame;
    ASSERT_TRUE(device->read_frame(&frame, 100));
    EXPECT_TRUE(near(pixel_at(frame.pixels.data(), kWidth, kHeight, 32, 44, true), "red"));
    // The damaged picture uses up one read, which returns false. The next read must succeed, and
    // its blue lower half shows that it is not the first picture again.
    EXPECT_FALSE(device->read_frame(&frame, 100)) << "the damaged frame";
    ASSERT_TRUE(device->read_frame(&frame, 100));
    EXPECT_TRUE(near(pixel_at(frame.pixels.data(), kWidth, kHeight, 32, 44, true), "blue"));
}

TEST_F(MjpegCamera, CaptureCardIsSwitchedToItsCompositeInput) {
    struct Case {
        const char* name;
        std::vector<v4l2_input> inputs;
        std::vector<int> selected;
        const char* line;
    };
    // The expected number is the position in the list of inputs. With two composite inputs the
    // first one, index 2, is chosen; without one, no input is selected and the card stays as it
    // was.
    const Case cases[] = {
        {"webcam", {input_named("Camera 1", V4L2_INPUT_TYPE_CAMERA)}, {},
         "You are a webcam or snazzy firewire cam, no Crossbar needed."},
        {"card",
         {input_named("Television", V4L2_INPUT_TYPE_TUNER), input_named("S-Video", V4L2_INPUT_TYPE_CAMERA),
          input_named("Composite1", V4L2_INPUT_TYPE_CAMERA), input_named("Composite2", V4L2_INPUT_TYPE_CAMERA)},
         {2},
         "Found Physical Interface, Composite."},
        {"card without composite",
         {input_named("Television", V4L2_INPUT_TYPE_TUNER), input_named("S-Video", V4L2_INPUT_TYPE_CAMERA)},
         {},
         "Didn't find specified Physical Connection type, using Default."},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        RecordedMjpegNode::Shared shared;
        LogCapture log;
        auto device = videokit::open_v4l2_device(std::make_unique<RecordedMjpegNode>(pictures, item.inputs, &shared),
                                                 64, 48);
        ASSERT_TRUE(device);
        EXPECT_EQ(shared.inputs_selected, item.selected);
        EXPECT_TRUE(log.contains(item.line));
        // The Crossbar line depends on the number of inputs alone: a single input is taken for a
        // webcam, while both cards log it, whether or not a composite input is found.
        EXPECT_EQ(log.contains("Not a webcam, setting Crossbar."), item.inputs.size() > 1);
        // The card's picture comes through the chosen input as a camera's does.
        ASSERT_TRUE(device->start());
        videokit::VideoFrame frame;
        ASSERT_TRUE(device->read_frame(&frame, 100));
        EXPECT_TRUE(near(pixel_at(frame.pixels.data(), kWidth, kHeight, 32, 4, true), "green"));
    }
}

}  // namespace
