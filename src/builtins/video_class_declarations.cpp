// Entry tables of the movie and camera classes: the image buffers fed by a movie file or a camera
// (video_source, webcam_source) and their 2D visual counterparts (video, webcam).
#include "builtins/video_class_declarations.h"

#include "builtins/entry_builders.h"
#include "builtins/media_entry_helpers.h"

namespace {

constexpr void* kLater = nullptr;  // a native that does not exist in the library yet

const std::vector<BuiltinEntry>& video_source_entries() {
    static const std::vector<BuiltinEntry> entries = [] {
        std::vector<BuiltinEntry> list;
        add_state_constants(list);
        list.push_back(entry_property("MEDIA", "void*"));
        list.push_back(entry_property("filename", "string"));
        list.push_back(entry_property("state", "int32"));
        list.push_back(entry_property("volume", "real32"));
        list.push_back(entry_property("looping", "bool"));
        add_transport_methods(list, {});
        return list;
    }();
    return entries;
}

// The camera is chosen by index; there is no file and no position to seek.
const std::vector<BuiltinEntry>& webcam_source_entries() {
    static const std::vector<BuiltinEntry> entries = [] {
        std::vector<BuiltinEntry> list;
        add_state_constants(list);
        list.push_back(entry_property("MEDIA", "void*"));
        list.push_back(entry_property("index", "int32"));
        list.push_back(entry_property("state", "int32"));
        list.push_back(entry_property("volume", "real32"));
        list.push_back(entry_method("play", "void", "", kLater));
        list.push_back(entry_method("stop", "void", "", kLater));
        return list;
    }();
    return entries;
}

// A movie drawn into a texture region; VIDEO_FRAME_UPDATED stamps the frame last uploaded.
const std::vector<BuiltinEntry>& video_entries() {
    static const std::vector<BuiltinEntry> entries = [] {
        std::vector<BuiltinEntry> list;
        add_state_constants(list);
        list.push_back(entry_property("filename", "string"));
        list.push_back(entry_property("MEDIA", "void*"));
        list.push_back(entry_property("TEXTURE_CACHE_ENTRY", "void*"));
        list.push_back(entry_property("VIDEO_FRAME_UPDATED", "uint32"));
        list.push_back(entry_property("state", "int32"));
        list.push_back(entry_property("volume", "real32"));
        list.push_back(entry_property("looping", "bool"));
        add_transport_methods(list, {});
        return list;
    }();
    return entries;
}

// A camera's picture drawn into a texture region; WEBCAM_FRAME_UPDATED stamps the frame last
// uploaded.
const std::vector<BuiltinEntry>& webcam_entries() {
    static const std::vector<BuiltinEntry> entries = [] {
        std::vector<BuiltinEntry> list;
        add_state_constants(list);
        list.push_back(entry_property("index", "int32"));
        list.push_back(entry_property("MEDIA", "void*"));
        list.push_back(entry_property("TEXTURE_CACHE_ENTRY", "void*"));
        list.push_back(entry_property("WEBCAM_FRAME_UPDATED", "uint32"));
        list.push_back(entry_property("state", "int32"));
        list.push_back(entry_property("volume", "real32"));
        list.push_back(entry_method("play", "void", "", kLater));
        list.push_back(entry_method("stop", "void", "", kLater));
        return list;
    }();
    return entries;
}

}  // namespace

std::vector<ClassDeclaration> video_class_declarations() {
    return {
        {"video_source", TYPE_VIDEO_SOURCE, video_source_entries},
        {"webcam_source", TYPE_WEBCAM_SOURCE, webcam_source_entries},
        {"video", TYPE_VIDEO, video_entries},
        {"webcam", TYPE_WEBCAM, webcam_entries},
    };
}
