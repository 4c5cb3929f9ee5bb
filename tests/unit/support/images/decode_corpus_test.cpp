// Files written by Debian's Python Imaging Library (and a few written byte by byte where it cannot
// write the variant) decode through load_image_from_memory to the pixels that library reads from
// them. make_image_corpus.py writes the files, their reference pixels and a manifest.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "helpers/temp_folder.h"
#include "support/core/text_codecs.h"
#include "support/images/image_files.h"

// POSIX leaves this declaration to the program. Passing it to the child gives the script the
// test's own environment.
extern char** environ;

namespace {

using Bytes = std::vector<uint8_t>;
// The path is absolute because posix_spawn does not search PATH.
const char* const kPython = "/usr/bin/python3";

// Runs the program with its arguments and answers its exit status (-1 when it could not run).
int run(const std::vector<std::string>& args) {
    // The array points into the strings of args, which outlive the call, and must end with a null
    // pointer. The cast is needed because posix_spawn takes pointers to non-const char.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0].c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    // A child ended by a signal has no exit status, so it also answers -1 and cannot pass for a
    // success.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// A file that cannot be opened gives an empty vector; for a reference file the size check in the
// test then stops the run.
Bytes read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads little-endian. Each byte is widened before its shift, because p[3] << 24 as an int would
// overflow from 128 upwards.
uint32_t read_u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// The image's pixels as RGBA, top row first (the record stores the bottom row first).
Bytes display_rgba(const ImageData& image) {
    Bytes out;
    int bpp = image.bytes_per_pixel;
    for (int32_t y = image.height - 1; y >= 0; --y) {
        const uint8_t* row = image.pixels + static_cast<size_t>(y) * static_cast<size_t>(image.width * bpp);
        for (int32_t x = 0; x < image.width; ++x) {
            const uint8_t* p = row + x * bpp;
            // Grey is spread over the three colours, and a pixel without alpha counts as opaque,
            // so every kind can be compared with the same four-byte reference.
            if (bpp == 1) out.insert(out.end(), {p[0], p[0], p[0], 255});
            else out.insert(out.end(), {p[0], p[1], p[2], bpp == 4 ? p[3] : uint8_t{255}});
        }
    }
    return out;
}

// Compares two RGBA pixels by the manifest's rule; see make_image_corpus.py.
bool same_pixel(const uint8_t* got, const uint8_t* want, const std::string& compare) {
    // "rgb" ignores alpha, and "visible" accepts any colours where both pixels are fully
    // transparent. Every other word requires all four bytes to match.
    if (compare == "rgb") return got[0] == want[0] && got[1] == want[1] && got[2] == want[2];
    if (compare == "visible" && got[3] == 0 && want[3] == 0) return true;
    return got[0] == want[0] && got[1] == want[1] && got[2] == want[2] && got[3] == want[3];
}

TEST(DecodeCorpus, FilesFromDebiansImagingLibraryDecodeToItsPixels) {
    if (access(kPython, X_OK) != 0) GTEST_SKIP() << kPython << " is missing: no corpus (install python3)";
    // Probing the import first keeps a missing library a skip, while an error in the script itself
    // fails the test.
    if (run({kPython, "-c", "import PIL"}) != 0)
        GTEST_SKIP() << "Python's PIL is missing: no corpus (install python3-pil)";
    ScratchFolder folder;
    ASSERT_FALSE(folder.path().empty());
    std::string script = std::string(QUOREL_TEST_DATA_DIR) + "/unit/support/images/make_image_corpus.py";
    ASSERT_EQ(run({kPython, script, folder.path()}), 0) << "the corpus script failed";

    std::ifstream manifest(folder.file("manifest.txt"));
    std::string line;
    int files = 0;
    while (std::getline(manifest, line)) {
        std::istringstream fields(line);
        std::string name, compare;
        fields >> name >> compare;
        ++files;
        Bytes file = read_file(folder.file(name));
        // The reference holds width and height as 32-bit numbers, then RGBA pixels with the top
        // row first, the order display_rgba produces.
        Bytes reference = read_file(folder.file(name + ".rgba"));
        ASSERT_GE(reference.size(), 8u) << name;
        int32_t width = static_cast<int32_t>(read_u32(reference.data()));
        int32_t height = static_cast<int32_t>(read_u32(reference.data() + 4));
        std::u16string wide_name = utf8_to_wide(name.data(), name.size());
        ImageData* image = load_image_from_memory(wide_name, file.data(), file.size(), 0, 0);
        EXPECT_NE(image, nullptr) << name << " was not decoded";
        // Going on to the next file lets one run report every file that fails to decode.
        if (!image) continue;
        Bytes got = display_rgba(*image);
        EXPECT_EQ(image->width, width) << name;
        EXPECT_EQ(image->height, height) << name;
        image_data_destroy(image);
        // The loop below uses one index for both buffers, so it needs equal lengths once the
        // 8-byte header is taken off.
        if (got.size() != reference.size() - 8) continue;
        int wrong = 0, first = -1;
        for (size_t i = 0; i < got.size(); i += 4) {
            if (same_pixel(&got[i], &reference[8 + i], compare)) continue;
            if (first < 0) first = static_cast<int>(i / 4);
            ++wrong;
        }
        if (wrong == 0) continue;
        // Turns the pixel number back into a byte offset. In an image 5 wide, pixel 13 is reported
        // as x 3, y 2. The unary plus in the message prints bytes as numbers instead of
        // characters.
        size_t at = static_cast<size_t>(first) * 4;
        ADD_FAILURE() << name << ": " << wrong << " pixels differ, the first at x " << first % width << " y "
                      << first / width << ": got " << +got[at] << " " << +got[at + 1] << " " << +got[at + 2] << " "
                      << +got[at + 3] << ", want " << +reference[8 + at] << " " << +reference[9 + at] << " "
                      << +reference[10 + at] << " " << +reference[11 + at];
    }
    // Without this check a missing or empty manifest would pass with nothing compared.
    EXPECT_GT(files, 0) << "the manifest lists no file";
}

}  // namespace
