// Entry tables of image_buffer and image_source.
#include "builtins/image_class_declarations.h"

#include "builtins/entry_builders.h"
#include "objects/images/image_buffer_methods.h"
#include "objects/images/image_buffer_object.h"
#include "objects/images/image_source_object.h"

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

// The three members reload the picture when assigned. The captures of native window and browser
// objects and the copy into a texture are declared without natives for now: calls to them stay
// unbound.
const std::vector<BuiltinEntry>& image_source_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("filename", "string", N(on_set_filename__v__PZ12image_source)),
        entry_property("max_width", "int32", N(on_set_max_width__v__PZ12image_source)),
        entry_property("max_height", "int32", N(on_set_max_height__v__PZ12image_source)),
        entry_method("from_native_window", "bool", "&native_window", nullptr),
        entry_method("from_native_window", "bool", "&native_window int32 int32 int32 int32", nullptr),
        entry_method("from_hwnd", "bool", "string string", N(from_hwnd__b__PZ12image_sourcePZ6stringPZ6string)),
        entry_method("from_hwnd", "bool", "string string int32 int32 int32 int32",
                     N(from_hwnd__b__PZ12image_sourcePZ6stringPZ6stringiiii)),
        entry_method("from_desktop", "bool", "", N(from_desktop__b__PZ12image_source)),
        entry_method("from_desktop", "bool", "int32 int32 int32 int32", N(from_desktop__b__PZ12image_sourceiiii)),
        entry_method("to_texture", "bool", "&texture_2d", nullptr),
        entry_method("from_native_browser", "bool", "&native_browser", nullptr),
        entry_constructor(N(C1__v__PZ12image_source)),
        entry_destructor(N(D1__v__PZ12image_source)),
    };
    return entries;
}

}  // namespace

std::vector<ClassDeclaration> image_class_declarations() {
    return {
        {"image_buffer", TYPE_IMAGE_BUFFER, image_buffer_entries},
        {"image_source", TYPE_IMAGE_SOURCE, image_source_entries},
    };
}
