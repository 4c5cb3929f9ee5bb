// The material presets and their declaration as constants of the material class.
#include "objects/meshes/material_presets.h"

#include <mutex>

#include "compiler/registry/types.h"
#include "renderers/mesh_records.h"
#include "support/core/symbol_names.h"

// The preset objects. Compiled programs name a class constant of a class type by the symbol
// K__<class>__<name>, which is the object itself: the presets are the library's exported storage.
extern "C" {
// These objects carry no preset values until register_material_presets has run for the first time.
material K__material__emerald;
material K__material__jade;
material K__material__obsidian;
material K__material__pearl;
material K__material__ruby;
material K__material__turquoise;
material K__material__brass;
material K__material__bronze;
material K__material__chrome;
material K__material__copper;
material K__material__gold;
material K__material__silver;
material K__material__black_plastic;
material K__material__cyan_plastic;
material K__material__green_plastic;
material K__material__red_plastic;
material K__material__white_plastic;
material K__material__yellow_plastic;
material K__material__black_rubber;
material K__material__cyan_rubber;
material K__material__green_rubber;
material K__material__red_rubber;
material K__material__white_rubber;
material K__material__yellow_rubber;
}

namespace {

// Runs parallel to kPresets: the same index must mean the same material in both, as index 10 is
// gold here and there. A new preset needs a definition above, an entry here and a row below, at
// matching positions.
material* const kStorage[] = {&K__material__emerald, &K__material__jade, &K__material__obsidian, &K__material__pearl, &K__material__ruby, &K__material__turquoise, &K__material__brass, &K__material__bronze, &K__material__chrome, &K__material__copper, &K__material__gold, &K__material__silver, &K__material__black_plastic, &K__material__cyan_plastic, &K__material__green_plastic, &K__material__red_plastic, &K__material__white_plastic, &K__material__yellow_plastic, &K__material__black_rubber, &K__material__cyan_rubber, &K__material__green_rubber, &K__material__red_rubber, &K__material__white_rubber, &K__material__yellow_rubber};

// Columns are name, ambient, diffuse, specular and shininess. Ruby's diffuse 0x9C0A0AFF is red
// 156, green 10, blue 10 with alpha 255, and its shininess 76.8 is 0.6 × 128.
const MaterialPreset kPresets[] = {
        {"emerald", 0x052C05FF, 0x139C13FF, 0xA1B9A1FF, 76.8f},
        {"jade", 0x223828FF, 0x89E2A0FF, 0x505050FF, 12.8f},
        {"obsidian", 0x0D0C10FF, 0x2E2B39FF, 0x545358FF, 38.4f},
        {"pearl", 0x3F3434FF, 0xFFD3D3FF, 0x4B4B4BFF, 11.264f},
        {"ruby", 0x2C0202FF, 0x9C0A0AFF, 0xB99F9FFF, 76.8f},
        {"turquoise", 0x192F2CFF, 0x64BDB0FF, 0x4B4E4EFF, 12.8f},
        {"brass", 0x543807FF, 0xC6901CFF, 0xFDEFCDFF, 27.897472f},
        {"bronze", 0x36200DFF, 0xB66D2EFF, 0x64452AFF, 25.6f},
        {"chrome", 0x3F3F3FFF, 0x666666FF, 0xC5C5C5FF, 76.8f},
        {"copper", 0x301205FF, 0xB34415FF, 0x412315FF, 12.8f},
        {"gold", 0x3F3212FF, 0xBF9A39FF, 0xA08D5DFF, 51.2f},
        {"silver", 0x313131FF, 0x818181FF, 0x818181FF, 51.2f},
        {"black_plastic", 0x000000FF, 0x020202FF, 0x7F7F7FFF, 32.0f},
        {"cyan_plastic", 0x00190FFF, 0x008181FF, 0x7F7F7FFF, 32.0f},
        {"green_plastic", 0x000000FF, 0x195919FF, 0x728C72FF, 32.0f},
        {"red_plastic", 0x000000FF, 0x7F0000FF, 0xB29999FF, 32.0f},
        {"white_plastic", 0x000000FF, 0x8C8C8CFF, 0xB2B2B2FF, 32.0f},
        {"yellow_plastic", 0x000000FF, 0x7F7F00FF, 0x99997FFF, 32.0f},
        {"black_rubber", 0x050505FF, 0x020202FF, 0x666666FF, 10.0f},
        {"cyan_rubber", 0x000C0CFF, 0x667F7FFF, 0x0AB2B2FF, 10.0f},
        {"green_rubber", 0x000C00FF, 0x667F66FF, 0x0AB20AFF, 10.0f},
        {"red_rubber", 0x0C0000FF, 0x7F6666FF, 0xB20A0AFF, 10.0f},
        {"white_rubber", 0x0C0C0CFF, 0x7F7F7FFF, 0xB2B2B2FF, 10.0f},
        {"yellow_rubber", 0x0C0C00FF, 0x7F7F66FF, 0xB2B20AFF, 10.0f},
};

}  // namespace

// The count is written without a null test, so the caller must pass a valid pointer. The table is
// static and must not be freed.
const MaterialPreset* material_presets(size_t* count) {
    *count = sizeof kPresets / sizeof kPresets[0];
    return kPresets;
}

void register_material_presets(Types& registry) {
    // Compares only the lengths of the two tables; a swapped pair of entries would compile and
    // give materials each other's colours.
    static_assert(sizeof kStorage / sizeof kStorage[0] == sizeof kPresets / sizeof kPresets[0]);
    // Made once, on the first declaration; every later registry declares the same objects.
    static std::once_flag made;
    // Running this again for a second registry would reset objects that programs may already be
    // using. Threads that arrive during the first run wait until it has finished, so none declares
    // a half-filled preset. It also runs when the registry turns out to have no material class.
    std::call_once(made, [] {
        for (size_t i = 0; i < sizeof kPresets / sizeof kPresets[0]; ++i) {
            const MaterialPreset& preset = kPresets[i];
            material* m = kStorage[i];
            // Construction comes first so that the defaults cannot overwrite the preset's values
            // set below.
            C1__v__PZ8material(m);
            // The same text names the constant declared below, so the object's name and the
            // constant's name agree.
            m->base.NAMEREF = symbol_id(preset.name);
            m->ambient = preset.ambient;
            m->diffuse = preset.diffuse;
            m->specular = preset.specular;
            m->shininess = preset.shininess;
        }
    });
    TypeRecord* record = registry.type_record(TYPE_MATERIAL);
    if (!record) return;
    // The constants hold addresses of materials, so their type is the pointer type, looked up once
    // for the whole loop.
    int32_t reference = registry.pointer_type_of_record(record);
    // Each registry receives the same addresses, so a change made to a preset through one is seen
    // through the others.
    for (size_t i = 0; i < sizeof kPresets / sizeof kPresets[0]; ++i)
        registry.declare_constant(record, kPresets[i].name, reference, ConstantInput::address(kStorage[i]));
}
