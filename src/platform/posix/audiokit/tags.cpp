/*
 * Gathers a sound's metadata through TagLib into a flat list of typed name and value records. The
 * two entry points wrap a file or a block of memory in a TagLib stream, and read_tags picks the
 * collectors that suit the detected file type. Text and binary values all end in add_record, which
 * is where empty ones are dropped. Records are appended to the caller's list, and input that
 * cannot be opened or recognised adds none and reports no error.
 */
#include "platform/posix/audiokit/tags.h"

#include <taglib/aifffile.h>
#include <taglib/asffile.h>
#include <taglib/asftag.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/commentsframe.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tfilestream.h>
#include <taglib/unsynchronizedlyricsframe.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

#include <string>

namespace audiokit {

namespace {

// Copies exactly size bytes, so the record outlives the TagLib objects. No terminator is added;
// readers must go by the length of data.
void add_record(std::vector<TagRecord>* out, TagType type, TagDataType datatype, const std::string& name,
                const char* bytes, size_t size) {
    if (size == 0) return;  // empty values are not reported
    TagRecord record;
    record.type = type;
    record.datatype = datatype;
    record.name = name;
    record.data.assign(bytes, bytes + size);
    out->push_back(std::move(record));
}

void add_text(std::vector<TagRecord>* out, TagType type, const std::string& name, const TagLib::String& value) {
    // The true argument asks TagLib for UTF-8, matching the StringUtf8 type given to the record;
    // without it the text would come out as Latin-1.
    std::string utf8 = value.to8Bit(true);
    add_record(out, type, TagDataType::StringUtf8, name, utf8.data(), utf8.size());
}

void add_binary(std::vector<TagRecord>* out, TagType type, const std::string& name, const TagLib::ByteVector& value) {
    add_record(out, type, TagDataType::Binary, name, value.data(), value.size());
}

// The common fields under the ID3v1 names, as every format without names of its own reports them.
void add_common(std::vector<TagRecord>* out, TagType type, const TagLib::Tag* tag) {
    if (!tag) return;
    add_text(out, type, "TITLE", tag->title());
    add_text(out, type, "ARTIST", tag->artist());
    add_text(out, type, "ALBUM", tag->album());
    // TagLib returns 0 for a year or track that is not set. Text fields need no such test because
    // an empty string is dropped later, but 0 would become the text "0". With year 0 and track 7,
    // the list gets TRACK "7" and no YEAR.
    if (tag->year() != 0) add_text(out, type, "YEAR", TagLib::String::number(static_cast<int>(tag->year())));
    add_text(out, type, "COMMENT", tag->comment());
    if (tag->track() != 0) add_text(out, type, "TRACK", TagLib::String::number(static_cast<int>(tag->track())));
    add_text(out, type, "GENRE", tag->genre());
}

// Reports each frame under its own frame ID, such as TIT2, in the order of the tag. The casts run
// from special to general: a user text frame is also a text identification frame, so it has to be
// tested first or the general branch would take it.
void add_id3v2(std::vector<TagRecord>* out, const TagLib::ID3v2::Tag* tag) {
    if (!tag) return;
    for (const TagLib::ID3v2::Frame* frame : tag->frameList()) {
        // Built from pointer and length, because a ByteVector is not a C string.
        std::string id(frame->frameID().data(), frame->frameID().size());
        if (auto* picture = dynamic_cast<const TagLib::ID3v2::AttachedPictureFrame*>(frame)) {
            // Just the image bytes are kept; the picture's MIME type, description and kind are not
            // recorded.
            add_binary(out, TagType::Id3v2, id, picture->picture());
        } else if (auto* user_text = dynamic_cast<const TagLib::ID3v2::UserTextIdentificationFrame*>(frame)) {
            // One record for the whole frame, since toString() joins the description with the
            // values.
            add_text(out, TagType::Id3v2, id, user_text->toString());
        } else if (auto* text = dynamic_cast<const TagLib::ID3v2::TextIdentificationFrame*>(frame)) {
            // A text frame may hold several values, and each gets a record: a TPE1 frame with "A"
            // and "B" gives two records named TPE1.
            for (const TagLib::String& value : text->fieldList()) add_text(out, TagType::Id3v2, id, value);
        } else if (auto* comment = dynamic_cast<const TagLib::ID3v2::CommentsFrame*>(frame)) {
            add_text(out, TagType::Id3v2, id, comment->text());
        } else if (auto* lyrics = dynamic_cast<const TagLib::ID3v2::UnsynchronizedLyricsFrame*>(frame)) {
            add_text(out, TagType::Id3v2, id, lyrics->text());
        } else {
            // Other frames give whatever text TagLib can make of them; one with an empty text form
            // leaves no record.
            add_text(out, TagType::Id3v2, id, frame->toString());
        }
    }
}

void add_xiph(std::vector<TagRecord>* out, const TagLib::Ogg::XiphComment* comment) {
    if (!comment) return;
    // A field name may occur more than once in a Vorbis comment, so two ARTIST values become two
    // records with the same name.
    for (const auto& [name, values] : comment->fieldListMap())
        for (const TagLib::String& value : values) add_text(out, TagType::VorbisComment, name.to8Bit(true), value);
}

// Numbers become decimal text and flags "1" or "0", so a DWordType attribute of 5 is reported as
// "5". Types without a text form here, such as a GUID, give an empty string, which add_record then
// drops.
std::string asf_attribute_text(const TagLib::ASF::Attribute& attribute) {
    switch (attribute.type()) {
        case TagLib::ASF::Attribute::UnicodeType: return attribute.toString().to8Bit(true);
        case TagLib::ASF::Attribute::BoolType: return attribute.toBool() ? "1" : "0";
        case TagLib::ASF::Attribute::DWordType: return std::to_string(attribute.toUInt());
        case TagLib::ASF::Attribute::QWordType: return std::to_string(attribute.toULongLong());
        case TagLib::ASF::Attribute::WordType: return std::to_string(attribute.toUShort());
        default: return "";
    }
}

void add_asf(std::vector<TagRecord>* out, const TagLib::ASF::Tag* tag) {
    if (!tag) return;
    // These five come from the tag's fixed fields and get fixed names. Other details, such as the
    // album, arrive through the attribute loop under their ASF names.
    add_text(out, TagType::Asf, "TITLE", tag->title());
    add_text(out, TagType::Asf, "AUTHOR", tag->artist());
    add_text(out, TagType::Asf, "COPYRIGHT", tag->copyright());
    add_text(out, TagType::Asf, "DESCRIPTION", tag->comment());
    add_text(out, TagType::Asf, "RATING", tag->rating());
    for (const auto& [name, attributes] : tag->attributeListMap()) {
        for (const TagLib::ASF::Attribute& attribute : attributes) {
            // Bytes are split off first because asf_attribute_text has no text for them. The other
            // types come back as UTF-8 and are labelled so when wrapped again; otherwise TagLib
            // would read them as Latin-1 and non-ASCII letters would be encoded twice.
            if (attribute.type() == TagLib::ASF::Attribute::BytesType)
                add_binary(out, TagType::Asf, name.to8Bit(true), attribute.toByteVector());
            else
                add_text(out, TagType::Asf, name.to8Bit(true), TagLib::String(asf_attribute_text(attribute), TagLib::String::UTF8));
        }
    }
}

// The order of the tests matters for FLAC, whose tag() is a union of tags and not a Xiph comment,
// so it needs its own branch. The Xiph test after it looks at the tag and not the file class, and
// so covers the Ogg formats together.
void read_tags(TagLib::IOStream* stream, std::vector<TagRecord>* out) {
    // The false skips reading audio properties, which are not used here. FileRef does not take
    // over the stream, so the caller must keep it alive until this returns.
    TagLib::FileRef ref(stream, false);
    TagLib::File* file = ref.file();
    if (!file || !file->isValid()) return;
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(file)) {
        // The has checks tell whether the file really carries a tag, as TagLib can return a tag
        // object even when it does not. Both kinds are reported, so one title may appear as TIT2
        // and again as TITLE.
        if (mpeg->hasID3v2Tag()) add_id3v2(out, mpeg->ID3v2Tag());
        if (mpeg->hasID3v1Tag()) add_common(out, TagType::Id3v1, mpeg->ID3v1Tag());
    } else if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(file)) {
        if (flac->hasXiphComment()) add_xiph(out, flac->xiphComment());
        if (flac->hasID3v2Tag()) add_id3v2(out, flac->ID3v2Tag());
    } else if (auto* xiph = dynamic_cast<TagLib::Ogg::XiphComment*>(file->tag())) {
        add_xiph(out, xiph);
    } else if (auto* asf = dynamic_cast<TagLib::ASF::File*>(file)) {
        add_asf(out, asf->tag());
    } else if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(file)) {
        // tag() of a WAV file is the ID3v2 tag only; the RIFF INFO chunk is separate.
        if (wav->hasID3v2Tag()) add_id3v2(out, wav->ID3v2Tag());
        if (wav->hasInfoTag()) add_common(out, TagType::RiffInfo, wav->InfoTag());
    } else if (auto* aiff = dynamic_cast<TagLib::RIFF::AIFF::File*>(file)) {
        if (aiff->hasID3v2Tag()) add_id3v2(out, aiff->tag());
    } else if (dynamic_cast<TagLib::MP4::File*>(file)) {
        add_common(out, TagType::Mp4, file->tag());
    } else {
        add_common(out, TagType::Unknown, file->tag());
    }
}

}  // namespace

void read_file_tags(const std::string& path, std::vector<TagRecord>* out) {
    // The true opens the file read-only, so files without write permission can be read and none is
    // changed.
    TagLib::FileStream stream(path.c_str(), true);
    if (!stream.isOpen()) return;
    read_tags(&stream, out);
}

void read_memory_tags(const std::vector<uint8_t>& bytes, std::vector<TagRecord>* out) {
    // The ByteVector makes its own copy, so reading tags needs about as much extra memory as the
    // sound itself, and the caller's bytes are not touched.
    TagLib::ByteVector data(reinterpret_cast<const char*>(bytes.data()), static_cast<unsigned>(bytes.size()));
    TagLib::ByteVectorStream stream(data);
    read_tags(&stream, out);
}

}  // namespace audiokit
