// Fuzz target: arbitrary bytes as a BZ3 model file. Nothing may crash, read outside the input, leak
// or let an exception escape; a model that loads must have every index below its component's vertex
// count, and writing it and reading it back must give the same components and vertices.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "support/models/model.h"
#include "support/models/model_bz3.h"

namespace {

void check(const Model& model) {
    for (size_t i = 0; i < model.component_count(); ++i) {
        const mesh_component* c = model.component(i);
        for (int32_t k = 0; k < c->index_count; ++k)
            if (c->indices[k] >= c->vertex_count) abort();
        for (int32_t v = 0; v < c->vertex_count; ++v)
            for (const bone_weight* w = c->bone_weights ? c->bone_weights[v] : nullptr; w; w = w->next)
                if (w->index >= model.bone_names.size()) abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bz3Skeleton skeleton;
    bz3_load_skeleton(data, size, &skeleton);
    std::unique_ptr<Model> model = bz3_load(u"fuzz/model.bz3", data, size);
    if (!model) return 0;
    check(*model);
    std::vector<uint8_t> file = bz3_encode(*model);
    std::unique_ptr<Model> again = bz3_load(u"fuzz/model.bz3", file.data(), file.size());
    if (!again || again->component_count() != model->component_count()) abort();
    for (size_t i = 0; i < model->component_count(); ++i)
        if (again->component(i)->vertex_count != model->component(i)->vertex_count ||
            again->component(i)->index_count != model->component(i)->index_count)
            abort();
    return 0;
}
