// The camera back end through the fake capture provider: the device list, opening by name (the first
// of equal names), frames taken over on update with growing stamps, play/stop/close, and devices that
// are missing or refuse to open. Without a provider installed the V4L2 list of this machine is used.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "helpers/fake_capture.h"
#include "support/video/media_webcam.h"

namespace {

// Drives the camera back end with frames pushed by hand into a fake capture provider. Frames reach
// the media object only through update, which may need several calls after a push, so this helper
// polls with a short sleep until the stamp passes the given one and gives up after 5000 rounds.
// The tests follow a camera from opening by name through play, stop and close, and also cover
// failed opens and destruction during playback.
bool update_until_stamp_exceeds(MediaWebcam& media, uint32_t stamp) {
    for (int i = 0; i < 5000; ++i) {
        media.update();
        if (media.frame_stamp > stamp) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

TEST(WebcamBackEnd, OpensByNameAndTakesOverFramesWhilePlaying) {
    FakeCapture capture({u"Desk camera", u"Twin", u"Twin"});
    EXPECT_EQ(webcam_device_list(), (std::vector<std::u16string>{u"Desk camera", u"Twin", u"Twin"}));

    // The second of three devices must be chosen, so index 1 shows that the search stops at its
    // first match.
    std::unique_ptr<MediaWebcam> media(create_webcam_source(u"Twin", 40, 30, false));
    ASSERT_TRUE(media);
    EXPECT_EQ(media->device_index(), 1) << "the first of two equal names";
    EXPECT_EQ(media->kind, IMAGE_BGR);
    EXPECT_EQ(media->width, 40);
    EXPECT_EQ(media->height, 30);
    EXPECT_EQ(media->frame_rate, 30);
    EXPECT_EQ(media->frame_stamp, 0u);
    int32_t ms = 0;
    // A live camera has no timeline, so seeking, position and length all report failure.
    EXPECT_EQ(media->seek(0), -1);
    EXPECT_EQ(media->tell(&ms), -1);
    EXPECT_EQ(media->length(&ms), -1);

    EXPECT_EQ(media->play(), 0);
    EXPECT_EQ(media->state, 1);
    // The bytes are blue, green, red, hence 10 at index 0 and 200 at index 2 below.
    capture.push_frame(10, 20, 200);  // BGR: red
    ASSERT_TRUE(update_until_stamp_exceeds(*media, 0));
    const uint32_t first = media->frame_stamp;
    EXPECT_EQ(media->pixels[0], 10);
    EXPECT_EQ(media->pixels[2], 200);
    for (int i = 0; i < 20; ++i) media->update();
    EXPECT_EQ(media->frame_stamp, first) << "no frame arrived, no new stamp";

    capture.push_frame(250, 0, 0);
    ASSERT_TRUE(update_until_stamp_exceeds(*media, first));
    EXPECT_EQ(media->pixels[0], 250);

    EXPECT_EQ(media->stop(), 0);
    EXPECT_EQ(media->state, 2);
    EXPECT_EQ(capture.stopped.load(), 1);
    EXPECT_EQ(media->close(), 0);
    EXPECT_EQ(media->close(), -1) << "closed once";
    // After close the object still exists but can no longer be started.
    EXPECT_EQ(media->play(), -1);
}

TEST(WebcamBackEnd, UnknownNamesAndRefusingDevicesGiveNone) {
    FakeCapture capture({u"Only"});
    EXPECT_EQ(create_webcam_source(u"Other", 0, 0, false), nullptr);
    capture.refuse_open = true;
    EXPECT_EQ(create_webcam_source(u"Only", 0, 0, false), nullptr);
    // The same name opens once the device agrees, so the earlier refusal left nothing behind.
    capture.refuse_open = false;
    std::unique_ptr<MediaWebcam> media(create_webcam_source(u"Only", 0, 0, false));
    ASSERT_TRUE(media);
    EXPECT_EQ(media->width, 32) << "0 x 0 asks for the device's own size";
}

TEST(WebcamBackEnd, DestroyingAPlayingCameraJoinsItsReader) {
    FakeCapture capture({u"Cam"});
    std::unique_ptr<MediaWebcam> media(create_webcam_source(u"Cam", 0, 0, false));
    ASSERT_TRUE(media);
    media->play();
    capture.push_frame(1, 2, 3);
    // Destroyed without stop or close, and with a pushed frame that no update has taken over; the
    // device must still be stopped exactly once.
    media.reset();
    EXPECT_EQ(capture.stopped.load(), 1);
}

TEST(WebcamBackEnd, AMachineWithoutVideoNodesListsNoCamera) {
    // No fake provider is installed here, so the result depends on the machine and the test steps
    // aside where a video node exists.
    if (std::filesystem::exists("/dev/video0")) GTEST_SKIP() << "this machine has a video node";
    EXPECT_TRUE(webcam_device_list().empty());
}

}  // namespace
