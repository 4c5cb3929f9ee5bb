// Fixtures of the movie tests: small movies made by the ffmpeg tool at test time, once per process,
// in a folder removed when the process ends, and the colour checks made on decoded pictures.
//
// Every movie is 64 × 48 at 10 frames a second and lasts 2 s: for the first second the top half is
// green and the bottom half red, for the second second the top half is green and the bottom half blue.
// So a picture tells both the time (red or blue below) and its row order (green above).
#pragma once

#include <cstdint>
#include <string>

namespace videotest {

constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 48;
constexpr int32_t kFrameRate = 10;
constexpr int32_t kDurationMs = 2000;

// The container and codecs of a fixture.
enum class Movie { Avi, Wmv, Mov, Mp4 };

// The extension of the movie's file name (".avi", ...).
const char* extension(Movie movie);

// The path of the fixture with or without sound, made on first use; "" when ffmpeg failed.
std::string movie_path(Movie movie, bool with_sound);

// A 1920 × 1080 H.264 movie of seconds length (the benchmark's), made on first use.
std::string full_hd_path(int seconds);

// A colour of a decoded picture.
struct Rgb {
    int r, g, b;
};

// The colour at (x, y) counted from the top-left corner of the picture, for BGR rows stored bottom
// first (bgr_bottom_up) or RGBA rows stored top first.
Rgb pixel_at(const uint8_t* pixels, int32_t width, int32_t height, int32_t x, int32_t y, bool bgr_bottom_up);

// Whether the colour is near the named one: "red", "green" or "blue" (each channel within 60).
bool near(const Rgb& colour, const std::string& name);

}  // namespace videotest
