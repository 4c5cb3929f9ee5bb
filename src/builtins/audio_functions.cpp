// The global functions that inspect audio files without playing them.
#include "builtins/audio_functions.h"

#include "builtins/declaration_types.h"
#include "objects/audiotags/audio_tag_natives.h"

void register_audio_functions(Types& registry) {
    // Each row holds the name, the return type, the argument types and the native, so get_tags
    // takes a string and returns string[]. Being static, the table is built once and outlives the
    // call.
    static const std::vector<BuiltinFunction> functions = {
        {"get_tags", "string[]", "string", native_address(get_tags__PA_PZ6string__PZ6string)},
        {"get_album_art", "string", "string", native_address(get_album_art__PZ6string__PZ6string)},
        {"is_drm_protected", "bool", "string", native_address(is_drm_protected__b__PZ6string)},
    };
    declare_function_group(registry, functions);
}
