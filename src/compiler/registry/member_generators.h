// The code generators the registry stores in records: the built-in members of maps and fixed
// arrays and the colour channels. Each emits at the insertion point of the builder of
// building_types() and must only be called while a layer is being built.
#pragma once

#include "compiler/registry/type_records.h"

// Map members: length, clear, keys, values, and the reading / creating indexers by int32 and by
// string key. The argument values are those of the member's function record.
ValueRecord* generate_map_length(const std::vector<ValueRecord*>& args);
ValueRecord* generate_map_clear(const std::vector<ValueRecord*>& args);
ValueRecord* generate_map_keys(const std::vector<ValueRecord*>& args);
ValueRecord* generate_map_values(const std::vector<ValueRecord*>& args);
ValueRecord* generate_map_int_read(const std::vector<ValueRecord*>& args);
ValueRecord* generate_map_int_create(const std::vector<ValueRecord*>& args);
ValueRecord* generate_map_string_read(const std::vector<ValueRecord*>& args);
ValueRecord* generate_map_string_create(const std::vector<ValueRecord*>& args);

// Fixed-array members: clear fills the storage with zero bytes, length is the element count.
ValueRecord* generate_array_clear(const std::vector<ValueRecord*>& args);
ValueRecord* generate_array_length(const std::vector<ValueRecord*>& args);

// Colour channels (0xRRGGBBAA): a uint8 reference into the colour's storage, and the channel value.
ValueRecord* generate_color_r_address(ValueRecord* color);
ValueRecord* generate_color_g_address(ValueRecord* color);
ValueRecord* generate_color_b_address(ValueRecord* color);
ValueRecord* generate_color_alpha_address(ValueRecord* color);
ValueRecord* generate_color_r_value(ValueRecord* color);
ValueRecord* generate_color_g_value(ValueRecord* color);
ValueRecord* generate_color_b_value(ValueRecord* color);
ValueRecord* generate_color_alpha_value(ValueRecord* color);
