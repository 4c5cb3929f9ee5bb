// The movie and camera classes bind every method, setter, constructor and destructor to an export
// that the library has under the declared name.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "helpers/declared_types_fixture.h"

namespace {

using VideoDeclarations = DeclaredTypes;

// Checks the video and webcam classes, and their source counterparts, in two independent ways:
// whether the registry binds a name, and whether the running process has a symbol of that name.
// Methods and setters must pass both checks. Constructors and destructors are looked up as
// symbols, and their presence in the type records is checked separately.
TEST_F(VideoDeclarations, EveryNamedExportIsBoundAndInTheLibrary) {
    const std::set<std::string> bound = bound_names();
    const char* const methods_and_setters[] = {
            "on_set_filename__v__PZ5video", "on_set_filename__v__PZ12video_source",
            "on_set_index__v__PZ6webcam", "on_set_index__v__PZ13webcam_source",
            "on_set_volume__v__PZ5video", "on_set_volume__v__PZ6webcam",
            "on_set_volume__v__PZ12video_source", "on_set_volume__v__PZ13webcam_source",
            "on_set_looping__v__PZ5video", "on_set_looping__v__PZ12video_source",
            "play__v__PZ5video", "play__v__PZ6webcam", "play__v__PZ12video_source", "play__v__PZ13webcam_source",
            "stop__v__PZ5video", "stop__v__PZ6webcam", "stop__v__PZ12video_source", "stop__v__PZ13webcam_source",
            "rewind__v__PZ5video", "rewind__v__PZ12video_source", "seek__v__PZ5videoj",
            "seek__v__PZ12video_sourcej", "tell__j__PZ5video", "tell__j__PZ12video_source",
            "length__j__PZ5video", "length__j__PZ12video_source",
    };
    for (const char* name : methods_and_setters) {
        EXPECT_TRUE(bound.count(name)) << name;
        // dlsym with RTLD_DEFAULT searches the symbols visible in the process, so a native that is
        // linked in but hidden from the dynamic symbol table fails here.
        EXPECT_NE(dlsym(RTLD_DEFAULT, name), nullptr) << name;
    }
    for (const char* name : {"C1__v__PZ5video", "C1__v__PZ12video_source", "C1__v__PZ6webcam", "C1__v__PZ13webcam_source",
                             "D1__v__PZ5video", "D1__v__PZ12video_source", "D1__v__PZ6webcam", "D1__v__PZ13webcam_source"})
        EXPECT_NE(dlsym(RTLD_DEFAULT, name), nullptr) << name;
    // A symbol can exist without being attached to its class, so each record must also hold a
    // constructor and a destructor.
    for (int32_t id : {TYPE_VIDEO, TYPE_VIDEO_SOURCE, TYPE_WEBCAM, TYPE_WEBCAM_SOURCE}) {
        const TypeRecord* record = types.type_record(id);
        EXPECT_NE(record->constructor, nullptr) << id;
        EXPECT_NE(record->destructor, nullptr) << id;
    }
}

}  // namespace
