// The video back ends' common base: the choice of back end by file name, the base's defaults, the
// frame stamps, and the failure of an open that is logged once per name and reason.
#include <gtest/gtest.h>

#include <memory>

#include "helpers/log_capture.h"
#include "helpers/video_fixtures.h"
#include "support/video/media_common.h"

namespace {

// Checks what the movie back ends share: the extension picks a kind, the factory opens a file of
// that kind or returns null, and a new back end starts with known defaults. State runs from 0 when
// opened to 1 after play and 2 after stop, while frame stamps start at 0 and grow. The last test
// opens real fixture files through the factory, which ties the choice to the picture layout each
// kind delivers.
TEST(VideoBackendChoice, ExtensionsChooseTheBackEndWhateverTheirCase) {
    // Only the last extension of the last path part counts: "x.avi.wmv" goes by wmv, "x.mp4.txt"
    // has no back end, and the dot in "folder.mov/file" belongs to the folder.
    const struct {
        const char16_t* name;
        VideoBackendKind kind;
    } cases[] = {
            {u"clip.mov", VideoBackendKind::RgbaMovie},    {u"CLIP.MOV", VideoBackendKind::RgbaMovie},
            {u"a/b.Mp4", VideoBackendKind::RgbaMovie},     {u"x.m4v", VideoBackendKind::RgbaMovie},
            {u"x.avi", VideoBackendKind::BgrMovie},        {u"x.avi.wmv", VideoBackendKind::BgrMovie},
            {u"x.WMV", VideoBackendKind::BgrMovie},        {u"x.mp4.txt", VideoBackendKind::None},
            {u"noextension", VideoBackendKind::None},      {u"folder.mov/file", VideoBackendKind::None},
            {u"", VideoBackendKind::None},                 {u"x.mkv", VideoBackendKind::None},
    };
    // The name is UTF-16 and cannot go to the message as it is, so a failing case is identified by
    // its length.
    for (const auto& c : cases) EXPECT_EQ(video_backend_kind(c.name), c.kind) << std::u16string(c.name).size();
}

TEST(VideoBackendChoice, NamesWithoutAMovieExtensionGiveNoBackEnd) {
    for (const char16_t* name : {u"", u"movie", u"movie.mkv", u"folder.mp4/movie"})
        EXPECT_EQ(create_video_backend(name), nullptr);
}

TEST(MediaCommonBase, StartsWithVolumeOneAndAnswersItsDefaults) {
    MediaCommon media;
    EXPECT_EQ(media.state, 0);
    EXPECT_FLOAT_EQ(media.volume, 1.0f);
    EXPECT_EQ(media.frame_stamp, 0u);
    EXPECT_EQ(media.duration, 0);
    EXPECT_FALSE(media.looping);
    EXPECT_FALSE(media.ended);
    EXPECT_FLOAT_EQ(media.recording_quality, 0.0f);
    // An arbitrary marker: the failing tell and length calls must leave the caller's variable
    // alone.
    int32_t ms = 77;
    EXPECT_EQ(media.seek(10), -1);
    EXPECT_EQ(media.tell(&ms), -1);
    EXPECT_EQ(media.length(&ms), -1);
    EXPECT_EQ(ms, 77);
    EXPECT_EQ(media.update(), -1);
    EXPECT_EQ(media.close(), -1);
    EXPECT_EQ(media.add_recorded_frame(), -1);
    EXPECT_EQ(media.finish_recording(), -1);
    EXPECT_FALSE(media.texture_option_a());
    EXPECT_FALSE(media.texture_option_b());
    EXPECT_EQ(media.play(), 0);
    EXPECT_EQ(media.state, 1);
    EXPECT_EQ(media.stop(), 0);
    EXPECT_EQ(media.state, 2);
    EXPECT_EQ(media.set_volume(0.25f), 0);
    EXPECT_FLOAT_EQ(media.volume, 0.25f);
    EXPECT_EQ(media.set_looping(true), 0);
    EXPECT_TRUE(media.looping);
}

TEST(MediaCommonBase, FrameStampsNeverRepeatAndAreNeverZero) {
    uint32_t stamp = 0;
    for (int i = 0; i < 1000; ++i) {
        const uint32_t next = next_frame_stamp(stamp);
        // Starting from 0 and rising strictly, the sequence can neither repeat a stamp nor return
        // to 0, the value of a back end that has shown no frame.
        ASSERT_GT(next, stamp);
        stamp = next;
    }
    EXPECT_NE(next_frame_stamp(0), 0u);
}

TEST(VideoBackendFailures, AMissingOrBrokenFileIsLoggedOncePerNameAndReason) {
    LogCapture log;
    const std::u16string missing = u"/nonexistent/folder/clip.mp4";
    // Each attempt must fail afresh with null; only the log line is held back after the first.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(create_video_backend(missing), nullptr);
    int lines = 0;
    for (const std::string& line : log.lines())
        if (line.find("/nonexistent/folder/clip.mp4") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
}

TEST(VideoBackendFailures, FixturesOpenThroughTheChoice) {
    for (videotest::Movie movie : {videotest::Movie::Avi, videotest::Movie::Wmv, videotest::Movie::Mov, videotest::Movie::Mp4}) {
        const std::string path = videotest::movie_path(movie, false);
        ASSERT_FALSE(path.empty());
        // Widens the path byte by byte, which is correct only while it is plain ASCII.
        std::unique_ptr<MediaCommon> media(create_video_backend(std::u16string(path.begin(), path.end())));
        ASSERT_TRUE(media) << path;
        // The mov and mp4 fixtures come as RGBA and the avi and wmv ones as BGR; texture_option_a
        // follows the same split.
        const bool top_down = movie == videotest::Movie::Mov || movie == videotest::Movie::Mp4;
        EXPECT_EQ(media->kind, top_down ? IMAGE_RGBA : IMAGE_BGR) << path;
        EXPECT_EQ(media->texture_option_a(), top_down) << path;
        EXPECT_FALSE(media->texture_option_b());
        EXPECT_EQ(media->width, videotest::kWidth);
        EXPECT_EQ(media->height, videotest::kHeight);
        EXPECT_EQ(media->frame_rate, videotest::kFrameRate);
        EXPECT_NEAR(media->duration, videotest::kDurationMs, 100);
        // Opening alone shows no frame, so the stamp is still 0.
        EXPECT_EQ(media->frame_stamp, 0u);
        EXPECT_EQ(media->state, 0);
        EXPECT_FLOAT_EQ(media->volume, 1.0f);
    }
}

}  // namespace
