// Extension dispatch of model reading and writing.
#include "support/models/model_files.h"

#include "support/core/error_log.h"
#include "support/models/model.h"
#include "support/models/model_assimp.h"
#include "support/models/model_bz3.h"
#include "support/text/path_text.h"

namespace {

// True when the path has an extension; *bz3 tells whether it is ".b3d" or ".bz3".
bool classify(const std::u16string& path, bool* bz3) {
    size_t dot = path_extension(path);
    if (dot == std::u16string::npos) return false;
    std::u16string extension = wstring_to_lower(path.substr(dot));
    *bz3 = extension == u".b3d" || extension == u".bz3";
    return true;
}

}  // namespace

std::unique_ptr<Model> load_model_by_extension(const std::u16string& path, const uint8_t* bytes, size_t count) {
    bool bz3 = false;
    if (!classify(path, &bz3)) return nullptr;
    return bz3 ? bz3_load(path, bytes, count) : model_import(path, bytes, count);
}

int32_t mesh_save_as(const std::u16string& path, const Model& model) {
    bool bz3 = false;
    if (!classify(path, &bz3)) return 0;
    if (bz3) return bz3_save(path, model);
    log_printf(LOG_INFO, "not supported.");
    return -1;
}
