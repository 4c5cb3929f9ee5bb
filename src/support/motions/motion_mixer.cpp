// The animation mixer's blend of weighted bone matrices.
#include "support/motions/motion_mixer.h"

#include <cassert>
#include <cmath>
#include <cstring>

#include "support/geometry/matrix.h"
#include "support/values/string_utils.h"

// Motion::pose_at_time does not pose this kind: called on the mixed motion it only stores the
// time, so the blended matrices survive.
MotionMixer::MotionMixer() { mixed_.kind = Motion::kKindMixed; }

bone* MotionMixer::record_for(std::u16string_view name) {
    auto found = records_.find(name);
    if (found != records_.end()) return found->second;
    bone* record = mixed_.make_bone();
    // A failed allocation is not entered in records_, so the next blend that meets the name tries
    // again.
    if (!record) return nullptr;
    record->name = string_from_wstring(std::u16string(name));
    records_.emplace(std::u16string(name), record);
    return record;
}

void MotionMixer::blend(const MixerInput* inputs, int count, float time, int32_t flag) {
    assert(count >= 0 && count <= kMaxInputs);
    mixed_.bones.clear();
    mixed_.bone_map.clear();
    mixed_.root = nullptr;
    mixed_.length = 0;

    // Summed over all inputs before any is posed, because each pose needs the final length.
    // Lengths 100 and 200 with amounts 0.25 and 0.75 give 175; time 87.5 is then fraction 0.5,
    // posing the inputs at 50 and 100.
    for (int i = 0; i < count; ++i)
        if (inputs[i].motion && inputs[i].motion != &mixed_) mixed_.length += inputs[i].motion->length * inputs[i].amount;
    // Without a weighted length there is no fraction of it to play; the inputs hold their first pose.
    float fraction = mixed_.length != 0 ? time / mixed_.length : 0;

    for (int i = 0; i < count; ++i) {
        Motion* input = inputs[i].motion;
        // A mixer fed its own motion would add into the list it walks.
        if (!input || input == &mixed_) continue;
        float amount = inputs[i].amount;
        float input_time = input->length * fraction;
        if (!std::isfinite(input_time)) input_time = 0;
        // This writes into the input itself: its time and its bones' matrices change.
        input->pose_at_time(input_time, flag != 0);

        for (const bone* source : input->bones) {
            mat4 weighted;
            for (int k = 0; k < 16; ++k) weighted.m[k] = amount * source->matrix.m[k];
            weighted.identity = 0;
            std::u16string_view name = bone_name_of(source);
            auto listed = mixed_.bone_map.find(name);
            // Only a name already met in this blend is added to, including a second bone of that
            // name within one input.
            if (listed != mixed_.bone_map.end()) {
                mat4_add_in_place(&listed->second->matrix, &weighted);
                continue;
            }
            bone* record = record_for(name);
            if (!record) continue;
            // Assigned, not added: a reused record still holds its matrix from an earlier blend.
            record->matrix = weighted;
            mixed_.bone_map.emplace(std::u16string(name), record);
            mixed_.bones.push_back(record);
        }
    }
    if (!mixed_.bones.empty()) mixed_.root = mixed_.bones.front();
}
