// Native groups of the runtime core and the host declared with the built-in library.
#pragma once

class Types;

// gc_collect, gc_collect_a_little, gc_enable, gc_disable, gc_bytes, private_bytes,
// pagefile_usage_bytes.
void declare_gc_functions(Types& registry);
// The nine registration exports, so that a compiled program's registration function resolves them.
void declare_registration_natives(Types& registry);
