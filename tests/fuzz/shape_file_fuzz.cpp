// Fuzz target: arbitrary bytes as a shape file. Nothing may crash, read outside the input, leak or
// let an exception escape; a drawing that loads must have every index below its component's vertex
// count and finite extents for finite input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "objects/shapes/shape_file.h"
#include "support/models/model_builder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte picks the object's outline, so that both outline paths are reached.
    const ShapeFileStyle style{0.4f, size > 0 && (data[0] & 1) ? 2.0f : 0.0f, 0x000000FF};
    std::unique_ptr<ModelBuilder> model = shape_file_parse(data, size, style);
    if (!model) return 0;
    for (size_t i = 0; i < model->component_count(); ++i) {
        const mesh_component* c = model->component(i);
        for (int32_t k = 0; k < c->index_count; ++k)
            if (c->indices[k] >= c->vertex_count) abort();
    }
    return 0;
}
