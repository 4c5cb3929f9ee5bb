// The class table of the built-in library and its declaration into a registry.
#include "builtins/class_table.h"

#include <cstring>

#include "builtins/class_declarations.h"
#include "compiler/registry/types.h"

namespace {

// Every built-in class: fixed id, name, base id (none, or a row above) and hidden flag.
const BuiltinClassRow kClassTable[] = {
        {TYPE_BONE, "bone", TYPE_NONE, false},
        {TYPE_BONE_WEIGHT, "bone_weight", TYPE_NONE, false},
        {TYPE_MESH_COMPONENT, "mesh_component", TYPE_NONE, false},
        {TYPE_OBJECT, "object", TYPE_NONE, false},
        {TYPE_ANIMATION, "animation", TYPE_OBJECT, false},
        {TYPE_ANIMATION_MIXER, "animation_mixer", TYPE_ANIMATION, false},
        {TYPE_AUDIO, "audio", TYPE_OBJECT, false},
        {TYPE_AUDIO_EFFECT, "audio_effect", TYPE_AUDIO, false},
        {TYPE_BLENDMODE, "blendmode", TYPE_OBJECT, false},
        {TYPE_DATABASE, "database", TYPE_OBJECT, true},
        {TYPE_DATABASE_SQLITE, "database_sqlite", TYPE_DATABASE, false},
        {TYPE_DRAG_N_DROP_HELPER, "drag_n_drop_helper", TYPE_OBJECT, false},
        {TYPE_EFFECT, "effect", TYPE_OBJECT, false},
        {TYPE_FILE_WATCHER, "file_watcher", TYPE_OBJECT, false},
        {TYPE_GEOMETRY, "geometry", TYPE_OBJECT, true},
        {TYPE_HTTP, "http", TYPE_OBJECT, false},
        {TYPE_IMAGE_BUFFER, "image_buffer", TYPE_OBJECT, true},
        {TYPE_EFFECT_COLORIZE, "effect_colorize", TYPE_IMAGE_BUFFER, false},
        {TYPE_IMAGE_SOURCE, "image_source", TYPE_IMAGE_BUFFER, false},
        {TYPE_VIDEO_SOURCE, "video_source", TYPE_IMAGE_BUFFER, false},
        {TYPE_WEBCAM_SOURCE, "webcam_source", TYPE_IMAGE_BUFFER, false},
        {TYPE_IO, "io", TYPE_OBJECT, true},
        {TYPE_KEY, "key", TYPE_OBJECT, false},
        {TYPE_LOCALE_INFO, "locale_info", TYPE_OBJECT, false},
        {TYPE_MATERIAL, "material", TYPE_OBJECT, false},
        {TYPE_MIDI, "midi", TYPE_OBJECT, false},
        {TYPE_NETWORK, "network", TYPE_OBJECT, false},
        {TYPE_PASS, "pass", TYPE_OBJECT, false},
        {TYPE_PROCESS, "process", TYPE_OBJECT, false},
        {TYPE_PROGRAM, "program", TYPE_OBJECT, true},
        {TYPE_SERVICE_MANAGER, "service_manager", TYPE_OBJECT, true},
        {TYPE_STATE, "state", TYPE_OBJECT, true},
        {TYPE_STYLE, "style", TYPE_OBJECT, false},
        {TYPE_SYSTEM, "system", TYPE_OBJECT, true},
        {TYPE_TECHNIQUE, "technique", TYPE_OBJECT, false},
        {TYPE_TEXTURE, "texture", TYPE_OBJECT, true},
        {TYPE_TEXTURE_1D, "texture_1d", TYPE_TEXTURE, false},
        {TYPE_TEXTURE_2D, "texture_2d", TYPE_TEXTURE, false},
        {TYPE_TEXTURE_3D, "texture_3d", TYPE_TEXTURE, false},
        {TYPE_TIMER, "timer", TYPE_OBJECT, true},
        {TYPE_TIMER_ONESHOT, "timer_oneshot", TYPE_TIMER, false},
        {TYPE_TIMER_PERIODIC, "timer_periodic", TYPE_TIMER, false},
        {TYPE_TUNING, "tuning", TYPE_OBJECT, true},
        {TYPE_QRLFILE, "qrlfile", TYPE_OBJECT, false},
        {TYPE_UNIFORM, "uniform", TYPE_OBJECT, true},
        {TYPE_UNIFORM_FLOAT, "uniform_float", TYPE_UNIFORM, false},
        {TYPE_UNIFORM_FLOAT2, "uniform_float2", TYPE_UNIFORM, false},
        {TYPE_UNIFORM_FLOAT3, "uniform_float3", TYPE_UNIFORM, false},
        {TYPE_UNIFORM_FLOAT4, "uniform_float4", TYPE_UNIFORM, false},
        {TYPE_UNIFORM_TEXTURE, "uniform_texture", TYPE_OBJECT, false},
        {TYPE_VISOBJ, "visobj", TYPE_OBJECT, false},
        {TYPE_VISOBJ_2D, "visobj_2d", TYPE_VISOBJ, false},
        {TYPE_BROWSER, "browser", TYPE_VISOBJ_2D, false},
        {TYPE_DISPLAY_2D, "display_2d", TYPE_VISOBJ_2D, false},
        {TYPE_FLASH, "flash", TYPE_VISOBJ_2D, false},
        {TYPE_GROUP, "group", TYPE_VISOBJ_2D, false},
        {TYPE_IMAGE, "image", TYPE_VISOBJ_2D, false},
        {TYPE_IMAGE_REFLECTED, "image_reflected", TYPE_IMAGE, false},
        {TYPE_IMAGE_RECT, "image_rect", TYPE_IMAGE, false},
        {TYPE_IMAGE_RECT_REFLECTED, "image_rect_reflected", TYPE_IMAGE, false},
        {TYPE_IMAGE_SLICER, "image_slicer", TYPE_IMAGE, false},
        {TYPE_PARTICLE_2D, "particle_2d", TYPE_IMAGE, false},
        {TYPE_THUMBNAIL, "thumbnail", TYPE_IMAGE, false},
        {TYPE_LAYER, "layer", TYPE_VISOBJ_2D, false},
        {TYPE_NATIVE_MENU_ITEM, "native_menu_item", TYPE_VISOBJ_2D, false},
        {TYPE_NATIVE_MENU, "native_menu", TYPE_NATIVE_MENU_ITEM, false},
        {TYPE_NATIVE_WINDOW, "native_window", TYPE_VISOBJ_2D, true},
        {TYPE_NATIVE_BROWSER, "native_browser", TYPE_NATIVE_WINDOW, false},
        {TYPE_NATIVE_FLASH, "native_flash", TYPE_NATIVE_WINDOW, false},
        {TYPE_NATIVE_VIDEO, "native_video", TYPE_NATIVE_WINDOW, false},
        {TYPE_PATH_2D, "path_2d", TYPE_VISOBJ_2D, false},
        {TYPE_SHAPE, "shape", TYPE_PATH_2D, false},
        {TYPE_TEXT_STATIC_2D, "text_static_2d", TYPE_VISOBJ_2D, false},
        {TYPE_TEXT_EDITABLE_2D, "text_editable_2d", TYPE_TEXT_STATIC_2D, false},
        {TYPE_VIDEO, "video", TYPE_VISOBJ_2D, false},
        {TYPE_VISOBJ_CAMERA, "visobj_camera", TYPE_VISOBJ_2D, true},
        {TYPE_CAMERA, "camera", TYPE_VISOBJ_CAMERA, false},
        {TYPE_VISOBJ_CAMERA_AND_3D, "visobj_camera_and_3d", TYPE_VISOBJ_CAMERA, true},
        {TYPE_MESH_2D, "mesh_2d", TYPE_VISOBJ_CAMERA_AND_3D, true},
        {TYPE_MODEL_STATIC_2D, "model_static_2d", TYPE_MESH_2D, false},
        {TYPE_WEBCAM, "webcam", TYPE_VISOBJ_2D, false},
        {TYPE_VISOBJ_3D, "visobj_3d", TYPE_VISOBJ, false},
        {TYPE_AUDIO_3D, "audio_3d", TYPE_VISOBJ_3D, false},
        {TYPE_AUDIO_BLOCKER_3D, "audio_blocker_3d", TYPE_VISOBJ_3D, false},
        {TYPE_LIGHT, "light", TYPE_VISOBJ_3D, true},
        {TYPE_LIGHT_AMBIENT, "light_ambient", TYPE_LIGHT, false},
        {TYPE_LIGHT_DIRECTIONAL, "light_directional", TYPE_LIGHT, false},
        {TYPE_LIGHT_POINT, "light_point", TYPE_LIGHT, false},
        {TYPE_LIGHT_SPOT, "light_spot", TYPE_LIGHT, false},
        {TYPE_MESH_3D, "mesh_3d", TYPE_VISOBJ_3D, true},
        {TYPE_MODEL_STATIC_3D, "model_static_3d", TYPE_MESH_3D, false},
        {TYPE_MODEL_3D, "model_3d", TYPE_MODEL_STATIC_3D, false},
        {TYPE_PRIMITIVE, "primitive", TYPE_MESH_3D, true},
        {TYPE_BOX, "box", TYPE_PRIMITIVE, false},
        {TYPE_CONE, "cone", TYPE_PRIMITIVE, false},
        {TYPE_CYLINDER, "cylinder", TYPE_PRIMITIVE, false},
        {TYPE_EXTRUDE, "extrude", TYPE_PRIMITIVE, false},
        {TYPE_GEAR, "gear", TYPE_PRIMITIVE, false},
        {TYPE_LATHE, "lathe", TYPE_PRIMITIVE, false},
        {TYPE_PLANE, "plane", TYPE_PRIMITIVE, false},
        {TYPE_SPHERE, "sphere", TYPE_PRIMITIVE, false},
        {TYPE_TORUS, "torus", TYPE_PRIMITIVE, false},
        {TYPE_PATH_3D, "path_3d", TYPE_VISOBJ_3D, false},
        {TYPE_SKY_DOME, "sky_dome", TYPE_VISOBJ_3D, false},
        {TYPE_WORLD, "world", TYPE_VISOBJ_3D, false},
        {TYPE_WEB_REQUEST, "web_request", TYPE_OBJECT, false},
        {TYPE_WEB_SERVER, "web_server", TYPE_OBJECT, false},
        {TYPE_WINDOW, "window", TYPE_OBJECT, true},
        {TYPE_XML_NODE, "xml_node", TYPE_OBJECT, false},
        {TYPE_QUAT, "quat", TYPE_NONE, false},
        {TYPE_QUAT_TRACK, "quat_track", TYPE_NONE, false},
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
