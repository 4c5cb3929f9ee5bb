// Common tags and cover pictures read through TagLib's file classes; see file_tags.h.
#include "platform/posix/audiokit/file_tags.h"

#include <taglib/attachedpictureframe.h>
#include <taglib/fileref.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4coverart.h>
#include <taglib/mp4file.h>
#include <taglib/mp4tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tfilestream.h>

#include <cassert>

namespace audiokit {

namespace {

std::string utf8_of(const TagLib::String& text) { return text.to8Bit(true); }

std::vector<uint8_t> bytes_of(const TagLib::ByteVector& data) {
    const auto* first = reinterpret_cast<const uint8_t*>(data.data());
    return std::vector<uint8_t>(first, first + data.size());
}

// Every reader below opens the file through a read-only stream: nothing of the player writes into a
// music file, and a file opened for writing would wake every watcher of the folder on its close
// and fail on files the user may only read. (The path constructors of TagLib open for writing.)

// The picture of the first APIC frame of the MPEG file's ID3v2 tag when it is a PNG or a JPEG.
CoverPicture mpeg_cover(const std::string& path) {
    CoverPicture cover;
    TagLib::FileStream stream(path.c_str(), true);
    if (!stream.isOpen()) return cover;
    TagLib::MPEG::File file(&stream, TagLib::ID3v2::FrameFactory::instance(), true, TagLib::AudioProperties::Average);
    if (!file.isValid() || !file.hasID3v2Tag()) return cover;
    TagLib::ID3v2::Tag* tag = file.ID3v2Tag(false);
    if (!tag) return cover;
    const TagLib::ID3v2::FrameList& frames = tag->frameListMap()["APIC"];
    if (frames.isEmpty()) return cover;
    const auto* picture = dynamic_cast<const TagLib::ID3v2::AttachedPictureFrame*>(frames.front());
    if (!picture) return cover;
    const TagLib::String mime = picture->mimeType().upper();
    if (mime == "IMAGE/PNG")
        cover.format = CoverFormat::Png;
    else if (mime == "IMAGE/JPEG")
        cover.format = CoverFormat::Jpeg;
    else
        return cover;
    cover.bytes = bytes_of(picture->picture());
    return cover;
}

// The first PNG or JPEG cover of the MP4 file's "covr" item.
CoverPicture mp4_cover(const std::string& path) {
    CoverPicture cover;
    TagLib::FileStream stream(path.c_str(), true);
    if (!stream.isOpen()) return cover;
    TagLib::MP4::File file(&stream, true, TagLib::AudioProperties::Average);
    if (!file.isValid() || !file.tag()) return cover;
    const TagLib::MP4::ItemMap& items = file.tag()->itemMap();
    auto found = items.find("covr");
    if (found == items.end()) return cover;
    for (const TagLib::MP4::CoverArt& art : found->second.toCoverArtList()) {
        if (art.format() == TagLib::MP4::CoverArt::PNG)
            cover.format = CoverFormat::Png;
        else if (art.format() == TagLib::MP4::CoverArt::JPEG)
            cover.format = CoverFormat::Jpeg;
        else
            continue;
        cover.bytes = bytes_of(art.data());
        return cover;
    }
    return cover;
}

}  // namespace

FileTags read_file_tags_summary(const std::string& path) {
    FileTags result;
    if (path.empty()) return result;
    TagLib::FileStream stream(path.c_str(), true);
    if (!stream.isOpen()) return result;
    TagLib::FileRef file(&stream, true, TagLib::AudioProperties::Average);
    if (file.isNull()) return result;
    if (const TagLib::AudioProperties* properties = file.audioProperties()) {
        result.has_properties = true;
        result.length_seconds = properties->lengthInSeconds();
    }
    if (const TagLib::Tag* tag = file.tag()) {
        result.has_tag = true;
        result.title = utf8_of(tag->title());
        result.artist = utf8_of(tag->artist());
        result.album = utf8_of(tag->album());
        result.comment = utf8_of(tag->comment());
        result.genre = utf8_of(tag->genre());
        result.year = tag->year();
        result.track = tag->track();
    }
    return result;
}

CoverPicture read_cover_picture(const std::string& path) {
    if (path.empty()) return {};
    CoverPicture cover = mpeg_cover(path);
    if (cover.format == CoverFormat::None) cover = mp4_cover(path);
    assert(cover.format != CoverFormat::None || cover.bytes.empty());
    return cover;
}

}  // namespace audiokit
