// Native groups of the runtime core and the host declared with the built-in library.
#pragma once

class Types;

// gc_collect, gc_collect_a_little, gc_enable, gc_disable, gc_bytes, private_bytes,
// pagefile_usage_bytes.
void declare_gc_functions(Types& registry);
// The nine registration exports, so that a compiled program's registration function resolves them.
void declare_registration_natives(Types& registry);
// var_as, the run-time check generated code calls when it converts a variant to a class reference,
// a map or an array; and the variants a raise hands maps, records and fixed-size arrays over in.
void declare_variant_checks(Types& registry);
// The members of the object header (NAMEREF, LAYER, type), unless the object class has members (as
// it has once the library's declaration of `object` ran).
// Declared after the built-ins by whatever starts a program (the script loader, a compiled
// program's start), so that every class laid out on top of object has the header's fields; it
// makes no record.
void declare_object_header(Types& registry);
