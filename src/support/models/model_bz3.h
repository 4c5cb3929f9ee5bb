// BZ3 model files (".bz3", ".b3d"): the model reader, the skeleton reader and the writer.
//
// The model reader builds a Model from the geometry and materials chunks and takes only the bone
// names from the skeleton; the skeleton reader gives the bones with their rest pose and keys to the
// motion code; the writer saves a model's geometry and materials with an empty skeleton.
//
// Invariants: a reader fails cleanly (null or false, with a log line) on any short, corrupt or
// over-promising input; nothing is read outside the given bytes and no count from the file sizes an
// allocation beyond what the remaining bytes can fill. Names keep their letter case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "support/geometry/vector_types.h"

class Model;

// One bone of a BZ3 skeleton as stored.
struct Bz3Bone {
    std::u16string name;
    std::u16string parent_name;
    bool animated = true;  // false: a layout 1 bone flagged as having no animation (only names)
    mat4 base_matrix{};    // layout 1 only; zero otherwise
    vec3 position{};
    quat rotation{};
    std::vector<vec3_track> position_keys;
    std::vector<quat_track> rotation_keys;
    std::vector<vec3_track> scale_keys;  // layout 1 only
};

// A file's skeleton: the layout (-1 when the chunk is empty), the motion kind it gives a motion (2 for
// layout 0, 3 for layout 1, 4 for layout 2, else 0), the largest key frame (0 without keys) and the
// bones of layouts 0 and 1 in file order.
struct Bz3Skeleton {
    int32_t layout = -1;
    int32_t motion_kind = 0;
    int32_t frame_count = 0;
    std::vector<Bz3Bone> bones;
};

// A new model from the file's bytes, textures resolved beside path; null (logged) when the bytes are
// not a readable BZ3 model.
std::unique_ptr<Model> bz3_load(const std::u16string& path, const uint8_t* bytes, size_t count);
// The file's skeleton; false (logged) when the bytes are not a readable BZ3 file.
bool bz3_load_skeleton(const uint8_t* bytes, size_t count, Bz3Skeleton* out);
// The whole file the writer makes for the model.
std::vector<uint8_t> bz3_encode(const Model& model);
// Writes bz3_encode (model) to the file at path: 0, or -1 (logged) when it cannot be written whole.
int32_t bz3_save(const std::u16string& path, const Model& model);
