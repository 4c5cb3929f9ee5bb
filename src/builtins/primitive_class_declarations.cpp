// Entry tables of the generated meshes, the sky dome and the particle emitter.
#include "builtins/primitive_class_declarations.h"

#include "builtins/entry_builders.h"
#include "objects/particles/particle_2d_object.h"
#include "objects/primitives/primitive_objects.h"
#include "objects/primitives/sky_dome_object.h"

#define N(function) native_address(function)

namespace {

// uv_scale and solid are read at the next generation; they have no setters.
const std::vector<BuiltinEntry>& primitive_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("uv_scale", "vec3"),
        entry_property("solid", "bool"),
        entry_constructor(N(C1__v__PZ9PRIMITIVE)),
        entry_destructor(N(D1__v__PZ9PRIMITIVE)),
    };
    return entries;
}

// Every member of the kinds runs a setter that marks the object dirty.
const std::vector<BuiltinEntry>& box_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("nx", "int32", N(on_set_nx__v__PZ3box)),
        entry_property("ny", "int32", N(on_set_ny__v__PZ3box)),
        entry_property("nz", "int32", N(on_set_nz__v__PZ3box)),
        entry_constructor(N(C1__v__PZ3box)),
        entry_destructor(N(D1__v__PZ3box)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& cone_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("ny", "int32", N(on_set_ny__v__PZ4cone)),
        entry_property("bottom_radius", "real32", N(on_set_bottom_radius__v__PZ4cone)),
        entry_constructor(N(C1__v__PZ4cone)),
        entry_destructor(N(D1__v__PZ4cone)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& cylinder_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("ny", "int32", N(on_set_ny__v__PZ8cylinder)),
        entry_property("top_radius", "real32", N(on_set_top_radius__v__PZ8cylinder)),
        entry_property("bottom_radius", "real32", N(on_set_bottom_radius__v__PZ8cylinder)),
        entry_constructor(N(C1__v__PZ8cylinder)),
        entry_destructor(N(D1__v__PZ8cylinder)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& extrude_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("ny", "int32", N(on_set_ny__v__PZ7extrude)),
        entry_property("path", "&path_2d", N(on_set_path__v__PZ7extrude)),
        entry_constructor(N(C1__v__PZ7extrude)),
        entry_destructor(N(D1__v__PZ7extrude)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& gear_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("inner_radius", "real32", N(on_set_inner_radius__v__PZ4gear)),
        entry_property("outer_radius", "real32", N(on_set_outer_radius__v__PZ4gear)),
        entry_property("tooth_depth", "real32", N(on_set_tooth_depth__v__PZ4gear)),
        entry_property("teeth", "int32", N(on_set_teeth__v__PZ4gear)),
        entry_constructor(N(C1__v__PZ4gear)),
        entry_destructor(N(D1__v__PZ4gear)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& lathe_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("nx", "int32", N(on_set_nx__v__PZ5lathe)),
        entry_property("path", "&path_2d", N(on_set_path__v__PZ5lathe)),
        entry_constructor(N(C1__v__PZ5lathe)),
        entry_destructor(N(D1__v__PZ5lathe)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& plane_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("nx", "int32", N(on_set_nx__v__PZ5plane)),
        entry_property("ny", "int32", N(on_set_ny__v__PZ5plane)),
        entry_constructor(N(C1__v__PZ5plane)),
        entry_destructor(N(D1__v__PZ5plane)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& sphere_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("nx", "int32", N(on_set_nx__v__PZ6sphere)),
        entry_property("ny", "int32", N(on_set_ny__v__PZ6sphere)),
        entry_property("x_radius", "real32", N(on_set_x_radius__v__PZ6sphere)),
        entry_property("y_radius", "real32", N(on_set_y_radius__v__PZ6sphere)),
        entry_property("z_radius", "real32", N(on_set_z_radius__v__PZ6sphere)),
        entry_constructor(N(C1__v__PZ6sphere)),
        entry_destructor(N(D1__v__PZ6sphere)),
    };
    return entries;
}

const std::vector<BuiltinEntry>& torus_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("nx", "int32", N(on_set_nx__v__PZ5torus)),
        entry_property("ny", "int32", N(on_set_ny__v__PZ5torus)),
        entry_property("inner_radius", "real32", N(on_set_inner_radius__v__PZ5torus)),
        entry_property("outer_radius", "real32", N(on_set_outer_radius__v__PZ5torus)),
        entry_constructor(N(C1__v__PZ5torus)),
        entry_destructor(N(D1__v__PZ5torus)),
    };
    return entries;
}

// Every member marks the dome dirty; the draw step rebuilds it.
const std::vector<BuiltinEntry>& sky_dome_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("filename", "string", N(on_set_filename__v__PZ8sky_dome)),
        entry_property("nx", "int32", N(on_set_nx__v__PZ8sky_dome)),
        entry_property("ny", "int32", N(on_set_ny__v__PZ8sky_dome)),
        entry_property("radius", "real32", N(on_set_radius__v__PZ8sky_dome)),
        entry_property("texture_amount", "real32", N(on_set_texture_amount__v__PZ8sky_dome)),
        entry_property("sphere_amount", "real32", N(on_set_sphere_amount__v__PZ8sky_dome)),
        entry_constructor(N(C1__v__PZ8sky_dome)),
        entry_destructor(N(D1__v__PZ8sky_dome)),
    };
    return entries;
}

// Only count rebuilds at once; the others are read at the next update or birth. The particle list
// and the clocks are the runtime's.
const std::vector<BuiltinEntry>& particle_2d_entries() {
    static const std::vector<BuiltinEntry> entries = {
        entry_property("velocity", "vec3"),
        entry_property("spread", "vec3"),
        entry_property("time_to_live", "uint32"),
        entry_property("time_to_live_spread", "uint32"),
        entry_property("angular_velocity", "real32"),
        entry_property("angular_velocity_spread", "real32"),
        entry_property("count", "int32", N(on_set_count__v__PZ11particle_2d)),
        entry_property("gravity", "vec3"),
        entry_property("ground_plane", "vec3"),
        entry_property("random_tint", "bool"),
        entry_property("min_tint", "color"),
        entry_property("max_tint", "color"),
        entry_property("min_x_start", "real32"),
        entry_property("max_x_start", "real32"),
        entry_property("min_y_start", "real32"),
        entry_property("max_y_start", "real32"),
        entry_property("release_mode", "real32"),
        entry_property("x_sin_period", "real32"),
        entry_property("x_sin_amplitude", "real32"),
        entry_property("y_sin_period", "real32"),
        entry_property("y_sin_amplitude", "real32"),
        entry_property("x2_sin_period", "real32"),
        entry_property("x2_sin_amplitude", "real32"),
        entry_property("y2_sin_period", "real32"),
        entry_property("y2_sin_amplitude", "real32"),
        entry_property("start_alpha", "int8"),
        entry_property("end_alpha", "int8"),
        entry_property("PARTICLES", "void*"),
        entry_property("BIT_TIME", "int32"),
        entry_property("LAST_TIME", "int32"),
        entry_constructor(N(C1__v__PZ11particle_2d)),
        entry_destructor(N(D1__v__PZ11particle_2d)),
    };
    return entries;
}

}  // namespace

std::vector<ClassDeclaration> primitive_class_declarations() {
    return {
        {"primitive", TYPE_PRIMITIVE, primitive_entries},
        {"box", TYPE_BOX, box_entries},
        {"cone", TYPE_CONE, cone_entries},
        {"cylinder", TYPE_CYLINDER, cylinder_entries},
        {"extrude", TYPE_EXTRUDE, extrude_entries},
        {"gear", TYPE_GEAR, gear_entries},
        {"lathe", TYPE_LATHE, lathe_entries},
        {"plane", TYPE_PLANE, plane_entries},
        {"sphere", TYPE_SPHERE, sphere_entries},
        {"torus", TYPE_TORUS, torus_entries},
        {"sky_dome", TYPE_SKY_DOME, sky_dome_entries},
        {"particle_2d", TYPE_PARTICLE_2D, particle_2d_entries},
    };
}
