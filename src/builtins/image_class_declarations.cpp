// Entry tables of image_buffer, image_source, effect_colorize and of the GPU resource classes: the
// texture records, the shader constants, the technique and its pass, the effect, and the blend-mode
// names.
#include "builtins/image_class_declarations.h"

#include "builtins/entry_builders.h"
#include "objects/effects/effect_colorize_object.h"
#include "objects/effects/effect_object.h"
#include "objects/gpu/shader_parameter_objects.h"
#include "objects/gpu/texture_objects.h"
#include "objects/gpu/texture_render.h"
#include "objects/images/image_buffer_methods.h"
#include "objects/images/image_buffer_object.h"
#include "objects/browser/native_browser_capture.h"
#include "objects/images/image_source_object.h"
#include "objects/nativewin/native_window_capture.h"
#include "objects/visual/scene_containers.h"

#define N(function) native_address(function)

namespace {

// native holds the size (width and height are its components); the upper-case members are the
// runtime's: the image, its change stamp, the refresh callback with its argument and the flips.
const std::vector<BuiltinEntry>& image_buffer_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("native", "vec2"),
        entry_alias("width", "real32", "0 0"),
        entry_alias("height", "real32", "0 1"),
        entry_property("IMAGE_OUT", "void*"),
        entry_property("UPDATED", "uint32"),
        entry_property("PARAM", "void*"),
        entry_property("UPDATE_CALLBACK", "void*"),
        entry_property("FLIP_VERICAL", "bool"),
        entry_property("FLIP_HORIZONTAL", "bool"),
        entry_method("sepia", "bool", "", N(sepia__b__PZ12IMAGE_BUFFER)),
        entry_method("invert", "bool", "", N(invert__b__PZ12IMAGE_BUFFER)),
        entry_method("posterize", "bool", "int32", N(posterize__b__PZ12IMAGE_BUFFERi)),
        entry_method("auto_color", "bool", "", N(auto_color__b__PZ12IMAGE_BUFFER)),
        entry_method("auto_contrast", "bool", "", N(auto_contrast__b__PZ12IMAGE_BUFFER)),
        entry_method("monochrome", "bool", "", N(monochrome__b__PZ12IMAGE_BUFFER)),
        entry_method("temperature", "bool", "real32", N(temperature__b__PZ12IMAGE_BUFFERf)),
        entry_method("fast_blur", "bool", "int32", N(fast_blur__b__PZ12IMAGE_BUFFERi)),
        entry_method("rotate90", "bool", "int32", N(rotate90__b__PZ12IMAGE_BUFFERi)),
        entry_method("crop", "bool", "int32 int32 int32 int32", N(crop__b__PZ12IMAGE_BUFFERiiii)),
        entry_method("redeye", "bool", "int32 int32 int32 int32 int32", N(redeye__b__PZ12IMAGE_BUFFERiiiii)),
        entry_method("stamp", "bool", "int32 int32 &image_buffer int32 int32 int32 int32 int32",
                     N(stamp__b__PZ12IMAGE_BUFFERiiPZ12IMAGE_BUFFERiiiii)),
        entry_method("stamp", "bool", "int32 int32 &image_buffer int32",
                     N(stamp__b__PZ12IMAGE_BUFFERiiPZ12IMAGE_BUFFERi)),
        entry_method("save_as", "bool", "string real32", N(save_as__b__PZ12IMAGE_BUFFERPZ6stringf)),
        entry_method("brightness_contrast", "bool", "int32 int32 int32 int32 int32",
                     N(brightness_contrast__b__PZ12IMAGE_BUFFERiiiii)),
        entry_method("resize", "bool", "int32 int32", N(resize__b__PZ12IMAGE_BUFFERii)),
        entry_method("resize", "bool", "int32 int32 int32", N(resize__b__PZ12IMAGE_BUFFERiii)),
        entry_method("noise", "bool", "int32", N(noise__b__PZ12IMAGE_BUFFERi)),
        entry_method("noise", "bool", "uint32 uint32 int32", N(noise__b__PZ12IMAGE_BUFFERjji)),
        entry_method("cell", "bool", "int32 int32 int32", N(cell__b__PZ12IMAGE_BUFFERiii)),
        entry_method("perlin", "bool", "real32 real32 int32 int32", N(perlin__b__PZ12IMAGE_BUFFERffii)),
        entry_method("normalize", "bool", "int32", N(normalize__b__PZ12IMAGE_BUFFERi)),
        entry_method("diff", "bool", "&image_buffer &image_buffer",
                     N(diff__b__PZ12IMAGE_BUFFERPZ12IMAGE_BUFFERPZ12IMAGE_BUFFER)),
        entry_method("sum", "int32", "", N(sum__i__PZ12IMAGE_BUFFER)),
        entry_method("clamp", "bool", "uint32 uint32", N(clamp__b__PZ12IMAGE_BUFFERjj)),
        entry_method("copy_channel", "bool", "uint32 uint32 uint32 uint32 uint32 &image_buffer uint32 uint32 uint32",
                     N(copy_channel__b__PZ12IMAGE_BUFFERjjjjjPZ12IMAGE_BUFFERjjj)),
        entry_method("copy_channel", "bool", "uint32 &image_buffer uint32",
                     N(copy_channel__b__PZ12IMAGE_BUFFERjPZ12IMAGE_BUFFERj)),
        entry_method("gradient_tint", "bool", "&image_buffer uint32 uint32",
                     N(gradient_tint__b__PZ12IMAGE_BUFFERPZ12IMAGE_BUFFERjj)),
        entry_method("cutoff", "bool", "uint32 uint32", N(cutoff__b__PZ12IMAGE_BUFFERjj)),
        entry_method("blt", "bool", "uint32 uint32 uint32 uint32 &image_buffer uint32 uint32 uint32",
                     N(blt__b__PZ12IMAGE_BUFFERjjjjPZ12IMAGE_BUFFERjjj)),
        entry_method("fill_color", "bool", "uint32 uint32 uint32 uint32 uint32",
                     N(fill_color__b__PZ12IMAGE_BUFFERjjjjj)),
        entry_method("fill_color", "bool", "uint32", N(fill_color__b__PZ12IMAGE_BUFFERj)),
        entry_method("brick", "bool", "uint32 uint32 uint32", N(brick__b__PZ12IMAGE_BUFFERjjj)),
        entry_method("distort", "bool", "uint32 uint32 uint32 uint32 &image_buffer uint32 &image_buffer",
                     N(distort__b__PZ12IMAGE_BUFFERjjjjPZ12IMAGE_BUFFERjPZ12IMAGE_BUFFER)),
        entry_method("lerp", "bool", "&image_buffer &image_buffer &image_buffer",
                     N(lerp__b__PZ12IMAGE_BUFFERPZ12IMAGE_BUFFERPZ12IMAGE_BUFFERPZ12IMAGE_BUFFER)),
        entry_method("replace_color", "bool", "uint32 uint32", N(replace_color__b__PZ12IMAGE_BUFFERjj)),
        entry_method("dimple", "bool", "uint32 uint32 real32 uint32 bool", N(dimple__b__PZ12IMAGE_BUFFERjjfjb)),
        entry_method("horizontal_blur", "bool", "uint32 bool", N(horizontal_blur__b__PZ12IMAGE_BUFFERjb)),
        entry_method("points", "bool", "uint32 uint32", N(points__b__PZ12IMAGE_BUFFERjj)),
        entry_method("flip_vertical", "bool", "", N(flip_vertical__b__PZ12IMAGE_BUFFER)),
        entry_method("flip_horizontal", "bool", "", N(flip_horizontal__b__PZ12IMAGE_BUFFER)),
        entry_method("voronoi", "bool", "uint32 uint32 bool", N(voronoi__b__PZ12IMAGE_BUFFERjjb)),
        entry_method("transfer", "bool", "&image_buffer uint32 uint32 real32",
                     N(transfer__b__PZ12IMAGE_BUFFERPZ12IMAGE_BUFFERjjf)),
        entry_method("transmogrify", "bool", "&image_buffer uint32 uint32 real32",
                     N(transmogrify__b__PZ12IMAGE_BUFFERPZ12IMAGE_BUFFERjjf)),
        entry_method("brush", "bool", "uint32 uint32 real32 uint32", N(brush__b__PZ12IMAGE_BUFFERjjfj)),
        entry_constructor(N(C1__v__PZ12IMAGE_BUFFER)),
        entry_destructor(N(D1__v__PZ12IMAGE_BUFFER)),
    };
    return entries;
}

// The three members reload the picture when assigned.
const std::vector<BuiltinEntry>& image_source_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("filename", "string", N(on_set_filename__v__PZ12image_source)),
        entry_property("max_width", "int32", N(on_set_max_width__v__PZ12image_source)),
        entry_property("max_height", "int32", N(on_set_max_height__v__PZ12image_source)),
        entry_method("from_native_window", "bool", "&native_window",
                     N(from_native_window__b__PZ12image_sourcePZ13NATIVE_WINDOW)),
        entry_method("from_native_window", "bool", "&native_window int32 int32 int32 int32",
                     N(from_native_window__b__PZ12image_sourcePZ13NATIVE_WINDOWiiii)),
        entry_method("from_hwnd", "bool", "string string", N(from_hwnd__b__PZ12image_sourcePZ6stringPZ6string)),
        entry_method("from_hwnd", "bool", "string string int32 int32 int32 int32",
                     N(from_hwnd__b__PZ12image_sourcePZ6stringPZ6stringiiii)),
        entry_method("from_desktop", "bool", "", N(from_desktop__b__PZ12image_source)),
        entry_method("from_desktop", "bool", "int32 int32 int32 int32", N(from_desktop__b__PZ12image_sourceiiii)),
        entry_method("to_texture", "bool", "&texture_2d", N(to_texture__b__PZ12image_sourcePZ10texture_2d)),
        entry_method("from_native_browser", "bool", "&native_browser",
                     N(from_native_browser__b__PZ12image_sourcePZ14native_browser)),
        entry_constructor(N(C1__v__PZ12image_source)),
        entry_destructor(N(D1__v__PZ12image_source)),
    };
    return entries;
}

// The sampling parameters and transform of a material's texture layer; the upper-case members hold
// the device texture and its drawn extent.
const std::vector<BuiltinEntry>& texture_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("lod_bias", "real32"),
        entry_property("priority", "real32"),
        entry_property("translate", "vec3"),
        entry_alias("translate_x", "real32", "2 0"),
        entry_alias("translate_y", "real32", "2 1"),
        entry_alias("translate_z", "real32", "2 2"),
        entry_property("rotate", "vec3"),
        entry_alias("rotate_x", "real32", "3 0"),
        entry_alias("rotate_y", "real32", "3 1"),
        entry_alias("rotate_z", "real32", "3 2"),
        entry_property("scale", "vec3"),
        entry_alias("scale_x", "real32", "4 0"),
        entry_alias("scale_y", "real32", "4 1"),
        entry_alias("scale_z", "real32", "4 2"),
        entry_property("EXTENT", "vec4"),
        entry_property("TEXTURE", "void*"),
        entry_property("TEXTURE_TYPE", "int32"),
        entry_property("has_mipmaps", "bool"),
        entry_property("has_border", "bool"),
        entry_property("defer_loading", "bool"),
        entry_property("wrap_s", "bool"),
        entry_property("wrap_t", "bool"),
        entry_property("wrap_r", "bool"),
        entry_method("aS", "void", "&texture", N(aS__v__PZ7TEXTUREPZ7TEXTURE)),
        entry_constructor(N(C1__v__PZ7TEXTURE)),
        entry_destructor(N(D1__v__PZ7TEXTURE)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& texture_1d_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("size", "real32"),
        entry_property("filename", "string"),
        entry_constructor(N(C1__v__PZ10texture_1d)),
        entry_destructor(N(D1__v__PZ10texture_1d)),
    };
    return entries;
}

// A picture file loaded into a page of its own, or a scene drawn into one; the upper-case member is
// the owned region.
const std::vector<BuiltinEntry>& texture_2d_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("size", "vec2"),
        entry_alias("width", "real32", "0 0"),
        entry_alias("height", "real32", "0 1"),
        entry_property("filename", "string", N(on_set_filename__v__PZ10texture_2d)),
        entry_property("TEXTURE_CACHE_ENTRY", "void*"),
        entry_method("render_from", "bool", "&object int32 int32 int32 int32",
                     N(render_from__b__PZ10texture_2dPZ6objectiiii)),
        entry_method("render_from", "bool", "int32 int32 int32 int32", N(render_from__b__PZ10texture_2diiii)),
        entry_method("save_as", "bool", "string real32", N(save_as__b__PZ10texture_2dPZ6stringf)),
        entry_method("save_as", "bool", "string int32 int32 int32 int32",
                     N(save_as__b__PZ10texture_2dPZ6stringiiii)),
        entry_method("get_color", "uint32", "int32 int32", N(get_color__j__PZ10texture_2dii)),
        entry_constructor(N(C1__v__PZ10texture_2d)),
        entry_destructor(N(D1__v__PZ10texture_2d)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& texture_3d_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("size", "vec3"),
        entry_alias("width", "real32", "0 0"),
        entry_alias("height", "real32", "0 1"),
        entry_alias("depth", "real32", "0 2"),
        entry_property("filename", "string"),
        entry_constructor(N(C1__v__PZ10texture_3d)),
        entry_destructor(N(D1__v__PZ10texture_3d)),
    };
    return entries;
}

// The register a shader constant is bound to and the address of its floats.
const std::vector<BuiltinEntry>& uniform_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("reg", "int32"),
        entry_property("reg_count", "int32"),
        entry_property("UNIFORM_TYPE", "int32"),
        entry_property("DATAP", "&real32"),
        entry_constructor(N(C1__v__PZ7UNIFORM)),
        entry_destructor(N(D1__v__PZ7UNIFORM)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& uniform_float_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("data", "real32"),
        entry_constructor(N(C1__v__PZ13uniform_float)),
        entry_destructor(N(D1__v__PZ13uniform_float)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& uniform_float2_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("data", "vec2"),
        entry_alias("x", "real32", "0 0"),
        entry_alias("y", "real32", "0 1"),
        entry_constructor(N(C1__v__PZ14uniform_float2)),
        entry_destructor(N(D1__v__PZ14uniform_float2)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& uniform_float3_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("data", "vec3"),
        entry_alias("x", "real32", "0 0"),
        entry_alias("y", "real32", "0 1"),
        entry_alias("z", "real32", "0 2"),
        entry_constructor(N(C1__v__PZ14uniform_float3)),
        entry_destructor(N(D1__v__PZ14uniform_float3)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& uniform_float4_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("data", "vec4"),
        entry_alias("x", "real32", "0 0"),
        entry_alias("y", "real32", "0 1"),
        entry_alias("z", "real32", "0 2"),
        entry_alias("w", "real32", "0 3"),
        entry_constructor(N(C1__v__PZ14uniform_float4)),
        entry_destructor(N(D1__v__PZ14uniform_float4)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& uniform_texture_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("texture", "&texture"),
        entry_constructor(N(C1__v__PZ15uniform_texture)),
        entry_destructor(N(D1__v__PZ15uniform_texture)),
    };
    return entries;
}

// The constants are declared in this order (glsl after asm), whatever their values.
const std::vector<BuiltinEntry>& technique_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_int_constant("arb", TECHNIQUE_ARB),
        entry_int_constant("asm", TECHNIQUE_ASM),
        entry_int_constant("glsl", TECHNIQUE_GLSL),
        entry_int_constant("hlsl", TECHNIQUE_HLSL),
        entry_int_constant("fx10", TECHNIQUE_FX10),
        entry_property("profile", "int32", N(on_set_profile__v__PZ9technique)),
        entry_property("fx_program", "string", N(on_set_fx_program__v__PZ9technique)),
        entry_property("DIRTY", "bool"),
        entry_constructor(N(C1__v__PZ9technique)),
        entry_destructor(N(D1__v__PZ9technique)),
    };
    return entries;
}

// The program setters share one body; each member is bound to the export of its own name.
const std::vector<BuiltinEntry>& pass_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("vertex_program", "string", N(on_set_vertex_program__v__PZ4pass)),
        entry_property("fragment_program", "string", N(on_set_fragment_program__v__PZ4pass)),
        entry_property("geometry_program", "string", N(on_set_geometry_program__v__PZ4pass)),
        entry_property("DIRTY", "bool"),
        entry_constructor(N(C1__v__PZ4pass)),
        entry_destructor(N(D1__v__PZ4pass)),
    };
    return entries;
}

// SHADER is the renderer's shader the effect owns.
const std::vector<BuiltinEntry>& effect_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("SHADER", "void*"),
        entry_property("effect_children", "bool"),
        entry_property("clip_rect", "bool"),
        entry_property("clip_x", "uint32"),
        entry_property("clip_y", "uint32"),
        entry_property("clip_width", "uint32"),
        entry_property("clip_height", "uint32"),
        entry_constructor(N(C1__v__PZ6effect)),
        entry_destructor(N(D1__v__PZ6effect)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& effect_colorize_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("image_in", "&image_buffer"),
        entry_constructor(N(C1__v__PZ15effect_colorize)),
        entry_destructor(N(D1__v__PZ15effect_colorize)),
    };
    return entries;
}

// Constants only, in value order.
const std::vector<BuiltinEntry>& blendmode_entries() {
    static const std::vector<BuiltinEntry> entries = [] {
        std::vector<BuiltinEntry> list;
        size_t count = 0;
        const BlendModeName* names = blend_mode_names(&count);
        for (size_t i = 0; i < count; ++i) list.push_back(entry_int_constant(names[i].name, names[i].value));
        list.push_back(entry_constructor(N(C1__v__PZ9blendmode)));
        list.push_back(entry_destructor(N(D1__v__PZ9blendmode)));
        return list;
    }();
    return entries;
}

}  // namespace

std::vector<ClassDeclaration> image_class_declarations() {
    return {
        {"blendmode", TYPE_BLENDMODE, blendmode_entries},
        {"effect", TYPE_EFFECT, effect_entries},
        {"image_buffer", TYPE_IMAGE_BUFFER, image_buffer_entries},
        {"effect_colorize", TYPE_EFFECT_COLORIZE, effect_colorize_entries},
        {"image_source", TYPE_IMAGE_SOURCE, image_source_entries},
        {"pass", TYPE_PASS, pass_entries},
        {"technique", TYPE_TECHNIQUE, technique_entries},
        {"texture", TYPE_TEXTURE, texture_entries},
        {"texture_1d", TYPE_TEXTURE_1D, texture_1d_entries},
        {"texture_2d", TYPE_TEXTURE_2D, texture_2d_entries},
        {"texture_3d", TYPE_TEXTURE_3D, texture_3d_entries},
        {"uniform", TYPE_UNIFORM, uniform_entries},
        {"uniform_float", TYPE_UNIFORM_FLOAT, uniform_float_entries},
        {"uniform_float2", TYPE_UNIFORM_FLOAT2, uniform_float2_entries},
        {"uniform_float3", TYPE_UNIFORM_FLOAT3, uniform_float3_entries},
        {"uniform_float4", TYPE_UNIFORM_FLOAT4, uniform_float4_entries},
        {"uniform_texture", TYPE_UNIFORM_TEXTURE, uniform_texture_entries},
    };
}
