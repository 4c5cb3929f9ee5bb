// The class table of the built-in library and its declaration into a registry.
#include "builtins/class_table.h"

#include <cstring>

#include "builtins/class_declarations.h"
#include "compiler/registry/types.h"

namespace {

// Every built-in class: fixed id, name, base id (0 for none; always a row above) and hidden flag.
const BuiltinClassRow kClassTable[] = {
        {-50, "bone", 0, false},
        {-51, "bone_weight", 0, false},
        {-103, "mesh_component", 0, false},
        {-115, "object", 0, false},
        {-43, "animation", -115, false},
        {-44, "animation_mixer", -43, false},
        {-45, "audio", -115, false},
        {-48, "audio_effect", -45, false},
        {-49, "blendmode", -115, false},
        {-60, "database", -115, true},
        {-61, "database_sqlite", -60, false},
        {-64, "drag_n_drop_helper", -115, false},
        {-65, "effect", -115, false},
        {-68, "file_watcher", -115, false},
        {-71, "geometry", -115, true},
        {-73, "http", -115, false},
        {-75, "image_buffer", -115, true},
        {-66, "effect_colorize", -75, false},
        {-80, "image_source", -75, false},
        {-170, "video_source", -75, false},
        {-181, "webcam_source", -75, false},
        {-85, "io", -115, true},
        {-86, "key", -115, false},
        {-96, "locale_info", -115, false},
        {-100, "material", -115, false},
        {-104, "midi", -115, false},
        {-114, "network", -115, false},
        {-117, "pass", -115, false},
        {-122, "process", -115, false},
        {-123, "program", -115, true},
        {-128, "service_manager", -115, true},
        {-132, "state", -115, true},
        {-134, "style", -115, false},
        {-135, "system", -115, true},
        {-136, "technique", -115, false},
        {-139, "texture", -115, true},
        {-140, "texture_1d", -139, false},
        {-141, "texture_2d", -139, false},
        {-142, "texture_3d", -139, false},
        {-145, "timer", -115, true},
        {-146, "timer_oneshot", -145, false},
        {-147, "timer_periodic", -145, false},
        {-149, "tuning", -115, true},
        {-154, "qrlfile", -115, false},
        {-155, "uniform", -115, true},
        {-156, "uniform_float", -155, false},
        {-157, "uniform_float2", -155, false},
        {-158, "uniform_float3", -155, false},
        {-159, "uniform_float4", -155, false},
        {-160, "uniform_texture", -115, false},
        {-171, "visobj", -115, false},
        {-172, "visobj_2d", -171, false},
        {-54, "browser", -172, false},
        {-63, "display_2d", -172, false},
        {-69, "flash", -172, false},
        {-72, "group", -172, false},
        {-74, "image", -172, false},
        {-78, "image_reflected", -74, false},
        {-76, "image_rect", -74, false},
        {-77, "image_rect_reflected", -74, false},
        {-79, "image_slicer", -74, false},
        {-116, "particle_2d", -74, false},
        {-143, "thumbnail", -74, false},
        {-88, "layer", -172, false},
        {-111, "native_menu_item", -172, false},
        {-110, "native_menu", -111, false},
        {-113, "native_window", -172, true},
        {-108, "native_browser", -113, false},
        {-109, "native_flash", -113, false},
        {-112, "native_video", -113, false},
        {-118, "path_2d", -172, false},
        {-129, "shape", -118, false},
        {-138, "text_static_2d", -172, false},
        {-137, "text_editable_2d", -138, false},
        {-169, "video", -172, false},
        {-174, "visobj_camera", -172, true},
        {-55, "camera", -174, false},
        {-175, "visobj_camera_and_3d", -174, true},
        {-101, "mesh_2d", -175, true},
        {-106, "model_static_2d", -101, false},
        {-180, "webcam", -172, false},
        {-173, "visobj_3d", -171, false},
        {-46, "audio_3d", -173, false},
        {-47, "audio_blocker_3d", -173, false},
        {-91, "light", -173, true},
        {-92, "light_ambient", -91, false},
        {-93, "light_directional", -91, false},
        {-94, "light_point", -91, false},
        {-95, "light_spot", -91, false},
        {-102, "mesh_3d", -173, true},
        {-107, "model_static_3d", -102, false},
        {-105, "model_3d", -107, false},
        {-121, "primitive", -102, true},
        {-53, "box", -121, false},
        {-57, "cone", -121, false},
        {-59, "cylinder", -121, false},
        {-67, "extrude", -121, false},
        {-70, "gear", -121, false},
        {-87, "lathe", -121, false},
        {-120, "plane", -121, false},
        {-131, "sphere", -121, false},
        {-148, "torus", -121, false},
        {-119, "path_3d", -173, false},
        {-130, "sky_dome", -173, false},
        {-183, "world", -173, false},
        {-178, "web_request", -115, false},
        {-179, "web_server", -115, false},
        {-182, "window", -115, true},
        {-184, "xml_node", -115, false},
        {-124, "quat", 0, false},
        {-125, "quat_track", 0, false},
};

// The order in which the per-class (and value-type) declarations run; all classes exist by then, so
// a member may have the type of any class.
const char* const kDeclarationOrder[] = {
        "animation", "animation_mixer", "audio", "audio_3d", "audio_blocker_3d", "audio_effect", "blendmode",
        "bone", "bone_weight", "box", "browser", "camera", "color", "cone", "cylinder", "database",
        "database_sqlite", "datetime", "display_2d", "drag_n_drop_helper", "effect", "effect_colorize",
        "extrude", "file_watcher", "flash", "gear", "geometry", "group", "http", "image", "image_buffer",
        "image_rect", "image_rect_reflected", "image_reflected", "image_slicer", "image_source", "io", "key",
        "lathe", "layer", "light", "light_ambient", "light_directional", "light_point", "light_spot",
        "locale_info", "mat4", "material", "mesh_2d", "mesh_3d", "mesh_component", "midi", "model_3d",
        "model_static_2d", "model_static_3d", "native_browser", "native_flash", "native_menu",
        "native_menu_item", "native_video", "native_window", "network", "object", "particle_2d", "pass",
        "path_2d", "path_3d", "plane", "primitive", "process", "program", "quat", "quat_track",
        "service_manager", "shape", "sky_dome", "sphere", "state", "style", "system", "technique",
        "text_editable_2d", "text_static_2d", "texture", "texture_1d", "texture_2d", "texture_3d",
        "thumbnail", "time_unix", "timer", "timer_oneshot", "timer_periodic", "torus", "tuning", "qrlfile",
        "uniform", "uniform_float", "uniform_float2", "uniform_float3", "uniform_float4", "uniform_texture",
        "vec2", "vec3", "vec3_track", "vec4", "video", "video_source", "visobj", "visobj_2d", "visobj_3d",
        "visobj_camera", "visobj_camera_and_3d", "web_request", "web_server", "webcam", "webcam_source",
        "window", "world", "xml_node",
};

}  // namespace

const BuiltinClassRow* builtin_class_rows(size_t* count) {
    *count = sizeof kClassTable / sizeof kClassTable[0];
    return kClassTable;
}

const BuiltinClassRow* builtin_class_row(const std::string& name) {
    for (const BuiltinClassRow& row : kClassTable)
        if (name == row.name) return &row;
    return nullptr;
}

const BuiltinClassRow* builtin_class_row_by_id(int32_t id) {
    for (const BuiltinClassRow& row : kClassTable)
        if (row.id == id) return &row;
    return nullptr;
}

void declare_builtin_classes(Types& registry) {
    for (const BuiltinClassRow& row : kClassTable) registry.declare_builtin_class(row.id, row.name, row.base, row.hidden);
    for (const char* name : kDeclarationOrder)
        if (const ClassDeclaration* declaration = find_class_declaration(name)) declare_class(registry, *declaration);
}
