// What skinning reads of a motion: its bones by name, whether it has a root bone, and its kind.
//
// The motion code adapts its motions to this view, so that models need not know how motions are
// stored. Bones are the script's bone records: name, parent_name, parent link, base_matrix and the
// posed matrix.
#pragma once

#include <cstdint>
#include <string>

struct bone;

class PoseMotion {
public:
    virtual ~PoseMotion() = default;
    // The bone of that name, or null.
    virtual const bone* find_bone(const std::u16string& name) const = 0;
    // True when the motion has a root bone.
    virtual bool has_root() const = 0;
    // The motion's kind; kinds 0 and 1 carry no skinning pose.
    virtual int32_t kind() const = 0;
};
