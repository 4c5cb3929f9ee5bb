// Tag reading speed of get_tags over 1,000 MP3 files (ten silent tracks of 30 to 120 s with ID3v2
// tags, made by the ffmpeg tool at run time and copied a hundred times each), beside TagLib's own
// reader on the same files (a file reference with audio properties at average accuracy, its tag's
// seven common fields and the length). Prints files per second for both and their ratio (best of
// three runs each after a warm-up run).
#include <taglib/fileref.h>
#include <taglib/tag.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "objects/audiotags/audio_tag_natives.h"
#include "platform/posix/audiokit/file_tags.h"
#include "support/values/string_utils.h"

// The test fixtures make the files (ffmpeg without a shell, a private temporary folder).
#include "helpers/audiokit_fixtures.h"

namespace {

constexpr int kTracks = 10;
constexpr int kCopies = 100;

std::vector<std::string> make_files(const audiotest::TempFolder& folder) {
    std::vector<std::string> files;
    for (int t = 0; t < kTracks; ++t) {
        std::string track = folder.file("track" + std::to_string(t) + ".mp3");
        std::vector<std::string> args = {"-f", "lavfi", "-i", "anullsrc=r=22050:cl=stereo", "-t",
                                         std::to_string(30 + 10 * t), "-c:a", "libmp3lame", "-b:a", "64k",
                                         "-id3v2_version", "3"};
        const std::string metadata[] = {"title= Title " + std::to_string(t) + " ", "artist=Some Artist",
                                        "album=An Album", "date=" + std::to_string(1990 + t),
                                        "track=" + std::to_string(t + 1), "genre=Ambient",
                                        "comment=made for the bench"};
        for (const std::string& m : metadata) args.insert(args.end(), {"-metadata", m});
        args.push_back(track);
        if (!audiotest::run_ffmpeg(args)) return {};
        for (int c = 0; c < kCopies; ++c) {
            std::string copy = folder.file("copy" + std::to_string(t) + "_" + std::to_string(c) + ".mp3");
            std::filesystem::copy_file(track, copy);
            files.push_back(copy);
        }
    }
    return files;
}

// Best files per second of three passes of read over every file, after one untimed pass that warms
// the page cache and the collector's heap; *kept counts the reads that found something, so the work
// cannot be skipped.
double files_per_second(const std::vector<std::string>& files, const std::function<bool(const std::string&)>& read,
                        long* kept) {
    for (const std::string& file : files) *kept += read(file) ? 1 : 0;
    double best = 0;
    for (int pass = 0; pass < 3; ++pass) {
        auto started = std::chrono::steady_clock::now();
        for (const std::string& file : files) *kept += read(file) ? 1 : 0;
        double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (elapsed > 0 && files.size() / elapsed > best) best = files.size() / elapsed;
    }
    return best;
}

bool read_with_get_tags(const std::string& file) {
    string* name = string_from_std_string(file);
    MAP* tags = get_tags__PA_PZ6string__PZ6string(name);
    string_release(name);
    return tags != nullptr;
}

bool read_with_kit(const std::string& file) {
    return audiokit::read_file_tags_summary(file).has_tag;
}

bool read_with_taglib(const std::string& file) {
    TagLib::FileRef ref(file.c_str(), true, TagLib::AudioProperties::Average);
    if (ref.isNull() || !ref.tag() || !ref.audioProperties()) return false;
    const TagLib::Tag* tag = ref.tag();
    std::string texts = tag->title().to8Bit(true) + tag->artist().to8Bit(true) + tag->album().to8Bit(true) +
                        tag->comment().to8Bit(true) + tag->genre().to8Bit(true);
    return !texts.empty() && tag->year() + tag->track() + ref.audioProperties()->lengthInSeconds() > 0;
}

}  // namespace

int main() {
    audiotest::TempFolder folder;
    std::vector<std::string> files = make_files(folder);
    if (files.empty()) {
        std::fprintf(stderr, "could not make the MP3 files (is the ffmpeg tool installed?)\n");
        return 1;
    }
    long kept = 0;
    double ours = files_per_second(files, read_with_get_tags, &kept);
    double kit = files_per_second(files, read_with_kit, &kept);
    double peer = files_per_second(files, read_with_taglib, &kept);
    std::printf("%zu files (%d tracks of 30 to 120 s, ID3v2 tags)\n", files.size(), kTracks);
    std::printf("get_tags:                %10.0f files/s\n", ours);
    std::printf("  of which the kit's read:%10.0f files/s\n", kit);
    std::printf("TagLib FileRef + tag():  %10.0f files/s\n", peer);
    std::printf("ratio get_tags / TagLib: %10.2f\n", peer > 0 ? ours / peer : 0.0);
    std::printf("(%ld reads found tags)\n", kept);
    return 0;
}
