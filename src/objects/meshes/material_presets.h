// The named material presets (emerald, gold, red_plastic, ...): class constants of `material`
// whose values are material objects.
//
// Invariant: the 24 preset objects are the library's own storage (exported as K__material__<name>,
// the symbols compiled programs use for the constants), made on the first declaration and shared by
// every registry; they live for the whole run.
#pragma once

#include <cstddef>
#include <cstdint>

class Types;

// One preset's values (colours 0xRRGGBBAA; shininess = factor × 128).
struct MaterialPreset {
    const char* name;
    uint32_t ambient;
    uint32_t diffuse;
    uint32_t specular;
    float shininess;
};

// The 24 presets in declaration order.
const MaterialPreset* material_presets(size_t* count);

// Makes the preset objects once (material defaults, the preset's colours and shininess, named after
// the preset, owned by the current layer) and declares each as a constant of `material` in the
// registry. No constants when the registry has no material class.
void register_material_presets(Types& registry);
