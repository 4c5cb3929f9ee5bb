// Entry tables of the movie and camera classes: the image buffers fed by a movie file or a camera
// (video_source, webcam_source) and their 2D visual counterparts (video, webcam).
#include "builtins/video_class_declarations.h"

#include "builtins/entry_builders.h"
#include "builtins/media_entry_helpers.h"
#include "objects/video/video_objects.h"

#define N(function) native_address(function)

namespace {

const std::vector<BuiltinEntry>& video_source_entries() {
    static const std::vector<BuiltinEntry> entries = [] {
        std::vector<BuiltinEntry> list;
        add_state_constants(list);
        list.push_back(entry_property("MEDIA", "void*"));
        list.push_back(entry_property("filename", "string", N(on_set_filename__v__PZ12video_source)));
        list.push_back(entry_property("state", "int32"));
        list.push_back(entry_property("volume", "real32", N(on_set_volume__v__PZ12video_source)));
        list.push_back(entry_property("looping", "bool", N(on_set_looping__v__PZ12video_source)));
        add_transport_methods(list, {N(length__j__PZ12video_source), N(play__v__PZ12video_source),
                                     N(rewind__v__PZ12video_source), N(stop__v__PZ12video_source),
                                     N(tell__j__PZ12video_source), N(seek__v__PZ12video_sourcej)});
        list.push_back(entry_constructor(N(C1__v__PZ12video_source)));
        list.push_back(entry_destructor(N(D1__v__PZ12video_source)));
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
        list.push_back(entry_property("index", "int32", N(on_set_index__v__PZ13webcam_source)));
        list.push_back(entry_property("state", "int32"));
        list.push_back(entry_property("volume", "real32", N(on_set_volume__v__PZ13webcam_source)));
        list.push_back(entry_method("play", "void", "", N(play__v__PZ13webcam_source)));
        list.push_back(entry_method("stop", "void", "", N(stop__v__PZ13webcam_source)));
        list.push_back(entry_constructor(N(C1__v__PZ13webcam_source)));
        list.push_back(entry_destructor(N(D1__v__PZ13webcam_source)));
        return list;
    }();
    return entries;
}

// A movie drawn into a texture region; VIDEO_FRAME_UPDATED stamps the frame last uploaded.
const std::vector<BuiltinEntry>& video_entries() {
    static const std::vector<BuiltinEntry> entries = [] {
        std::vector<BuiltinEntry> list;
        add_state_constants(list);
        list.push_back(entry_property("filename", "string", N(on_set_filename__v__PZ5video)));
        list.push_back(entry_property("MEDIA", "void*"));
        list.push_back(entry_property("TEXTURE_CACHE_ENTRY", "void*"));
        list.push_back(entry_property("VIDEO_FRAME_UPDATED", "uint32"));
        list.push_back(entry_property("state", "int32"));
        list.push_back(entry_property("volume", "real32", N(on_set_volume__v__PZ5video)));
        list.push_back(entry_property("looping", "bool", N(on_set_looping__v__PZ5video)));
        add_transport_methods(list, {N(length__j__PZ5video), N(play__v__PZ5video), N(rewind__v__PZ5video),
                                     N(stop__v__PZ5video), N(tell__j__PZ5video), N(seek__v__PZ5videoj)});
        list.push_back(entry_constructor(N(C1__v__PZ5video)));
        list.push_back(entry_destructor(N(D1__v__PZ5video)));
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
        list.push_back(entry_property("index", "int32", N(on_set_index__v__PZ6webcam)));
        list.push_back(entry_property("MEDIA", "void*"));
        list.push_back(entry_property("TEXTURE_CACHE_ENTRY", "void*"));
        list.push_back(entry_property("WEBCAM_FRAME_UPDATED", "uint32"));
        list.push_back(entry_property("state", "int32"));
        list.push_back(entry_property("volume", "real32", N(on_set_volume__v__PZ6webcam)));
        list.push_back(entry_method("play", "void", "", N(play__v__PZ6webcam)));
        list.push_back(entry_method("stop", "void", "", N(stop__v__PZ6webcam)));
        list.push_back(entry_constructor(N(C1__v__PZ6webcam)));
        list.push_back(entry_destructor(N(D1__v__PZ6webcam)));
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
