// The movie and camera records agree with the layout the registry gives the declared members:
// compiled code and the host read the same bytes for every member.
#include <gtest/gtest.h>

#include <cstddef>

#include "helpers/declared_types_fixture.h"
#include "objects/video/video_objects.h"

namespace {

using VideoLayout = DeclaredTypes;

// offsetof yields an unsigned size_t; the cast gives every offset the signed 64-bit type that the
// size checks below use too. Members are written as identifiers, so a renamed or removed record
// member stops the build instead of failing at run time.
#define AT(record, member) static_cast<int64_t>(offsetof(record, member))

TEST_F(VideoLayout, MovieAndCameraClassesMatchTheirRecords) {
    // The number in a row counts from 0 within its class, and the order is not shared between
    // related classes: filename is 0 and MEDIA 1 for the movie object, but the other way round for
    // its image source.
    expect_fields({
        {TYPE_VIDEO, 0, "filename", AT(video, filename)},
        {TYPE_VIDEO, 1, "MEDIA", AT(video, MEDIA)},
        {TYPE_VIDEO, 2, "TEXTURE_CACHE_ENTRY", AT(video, TEXTURE_CACHE_ENTRY)},
        {TYPE_VIDEO, 3, "VIDEO_FRAME_UPDATED", AT(video, VIDEO_FRAME_UPDATED)},
        {TYPE_VIDEO, 4, "state", AT(video, state)},
        {TYPE_VIDEO, 5, "volume", AT(video, volume)},
        {TYPE_VIDEO, 6, "looping", AT(video, looping)},
        {TYPE_VIDEO_SOURCE, 0, "MEDIA", AT(video_source, MEDIA)},
        {TYPE_VIDEO_SOURCE, 1, "filename", AT(video_source, filename)},
        {TYPE_VIDEO_SOURCE, 2, "state", AT(video_source, state)},
        {TYPE_VIDEO_SOURCE, 3, "volume", AT(video_source, volume)},
        {TYPE_VIDEO_SOURCE, 4, "looping", AT(video_source, looping)},
        {TYPE_WEBCAM, 0, "index", AT(webcam, index)},
        {TYPE_WEBCAM, 1, "MEDIA", AT(webcam, MEDIA)},
        {TYPE_WEBCAM, 2, "TEXTURE_CACHE_ENTRY", AT(webcam, TEXTURE_CACHE_ENTRY)},
        {TYPE_WEBCAM, 3, "WEBCAM_FRAME_UPDATED", AT(webcam, WEBCAM_FRAME_UPDATED)},
        {TYPE_WEBCAM, 4, "state", AT(webcam, state)},
        {TYPE_WEBCAM, 5, "volume", AT(webcam, volume)},
        {TYPE_WEBCAM_SOURCE, 0, "MEDIA", AT(webcam_source, MEDIA)},
        {TYPE_WEBCAM_SOURCE, 1, "index", AT(webcam_source, index)},
        {TYPE_WEBCAM_SOURCE, 2, "state", AT(webcam_source, state)},
        {TYPE_WEBCAM_SOURCE, 3, "volume", AT(webcam_source, volume)},
    });
    // Sizes are compared apart from the offsets: a member added after the last listed one, or
    // different padding at the end, leaves every offset above unchanged and shows only here.
    EXPECT_EQ(types.size_of(TYPE_VIDEO), static_cast<int64_t>(sizeof(video)));
    EXPECT_EQ(types.size_of(TYPE_VIDEO_SOURCE), static_cast<int64_t>(sizeof(video_source)));
    EXPECT_EQ(types.size_of(TYPE_WEBCAM), static_cast<int64_t>(sizeof(webcam)));
    EXPECT_EQ(types.size_of(TYPE_WEBCAM_SOURCE), static_cast<int64_t>(sizeof(webcam_source)));
}

}  // namespace
