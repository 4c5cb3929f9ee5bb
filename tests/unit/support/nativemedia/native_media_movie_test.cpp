// The movie player over the movie back end, without a main window: a real movie gives its size and
// length and takes positions; a missing or broken file gives the ".mov"/".m4v"/".mp4" family a
// player without a movie (every transport operation failing) and the ".avi"/".wmv" family none.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "helpers/log_capture.h"
#include "helpers/temp_folder.h"
#include "helpers/video_fixtures.h"
#include "support/nativemedia/native_media_movie.h"

namespace {

std::u16string wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

TEST(NativeMediaMovie, AMovieGivesItsSizeAndLengthAndTakesPositions) {
    // The movie's sound plays to no device: on a machine without a sound card the audio library
    // would fail to start and stay failed for the movies of later tests in this process.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string file = videotest::movie_path(videotest::Movie::Mp4, true);
    ASSERT_FALSE(file.empty()) << "ffmpeg could not make the movie";
    std::unique_ptr<NativeMediaCommon> player(create_native_media_movie(wide(file), nullptr));
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(static_cast<NativeMediaMovie*>(player.get())->has_movie());
    EXPECT_EQ(player->width, videotest::kWidth);
    EXPECT_EQ(player->height, videotest::kHeight);
    EXPECT_EQ(player->window, 0) << "no main window, no child";
    uint32_t ms = 0;
    ASSERT_EQ(player->get_length(&ms), 0);
    EXPECT_NEAR(ms, uint32_t(videotest::kDurationMs), 100u);
    EXPECT_EQ(player->set_position(1200), 0);
    ASSERT_EQ(player->get_position(&ms), 0);
    EXPECT_EQ(ms, 1200u);
    EXPECT_EQ(player->update(), 0);
    EXPECT_EQ(player->close(), 0);
    EXPECT_EQ(player->state, 3);
}

TEST(NativeMediaMovie, MissingAndBrokenFilesFollowTheirFamilysRule) {
    ScratchFolder folder;
    const std::string broken = folder.file("broken.mp4");
    {
        std::ofstream out(broken, std::ios::binary);
        out << "ftypisom this is not a movie at all" << std::string(4096, '\x7f');
    }
    const std::string broken_avi = folder.file("broken.avi");
    {
        std::ofstream out(broken_avi, std::ios::binary);
        out << "RIFF" << std::string(4, '\x10') << "AVI LIST" << std::string(300, '\0');
    }
    for (const std::string& name : {broken, folder.file("missing.mov")}) {
        SCOPED_TRACE(name);
        LogCapture log;
        std::unique_ptr<NativeMediaCommon> player(create_native_media_movie(wide(name), nullptr));
        ASSERT_NE(player, nullptr) << "a player without a movie";
        EXPECT_FALSE(static_cast<NativeMediaMovie*>(player.get())->has_movie());
        EXPECT_TRUE(log.contains("Unable to open movie"));
        uint32_t ms = 5;
        EXPECT_EQ(player->play(), -1);
        EXPECT_EQ(player->get_length(&ms), -1);
        EXPECT_EQ(ms, 5u);
        EXPECT_EQ(player->update(), 0);
    }
    for (const std::string& name : {broken_avi, folder.file("missing.wmv")}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(create_native_media_windows_movie(wide(name), nullptr), nullptr);
    }
}

}  // namespace
