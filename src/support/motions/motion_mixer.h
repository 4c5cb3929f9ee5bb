// MotionMixer: the animation mixer's blend, up to four posed motions summed into one mixed motion
// (kind 6) by weight.
//
// Each blend poses every input at the same fraction of its own length and adds amount × each bone's
// matrix into the mixed bone of that name. With amounts summing to 1 the result is the weighted
// average of the inputs' poses; other sums scale the matrices.
//
// Invariants:
// - The mixed motion is owned by the mixer. Its bone records are made once per bone name and kept by
//   the mixer for its whole life: a blend empties the bone list and map and refills them with the
//   records of the names it meets, so blending frame after frame allocates no further records or
//   name texts once every name has been seen.
// - The mixed motion's bones are always a subset of those records, each listed once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "support/motions/motion.h"

// One input of the mixer: a motion (null: the input is skipped) and its weight.
struct MixerInput {
    Motion* motion = nullptr;
    float amount = 0;
};

class MotionMixer {
public:
    static constexpr int kMaxInputs = 4;

    // An empty mixed motion of kind 6.
    MotionMixer();
    MotionMixer(const MotionMixer&) = delete;
    MotionMixer& operator=(const MotionMixer&) = delete;

    // The mixed motion the blends fill (the mixer's MOTION).
    Motion& motion() { return mixed_; }

    // Rebuilds the mixed motion from up to kMaxInputs inputs at the time: its length is the sum of
    // the inputs' lengths times their amounts; each input is posed (pose_at_time with loop = flag != 0)
    // at its length × time / mixed length, and each of its bones adds amount × its matrix to the mixed
    // bone of the same name, made on first sight in input order. When the mixed length is 0 (no
    // inputs, all amounts 0, amounts that cancel) or the input time is not a finite number, the inputs
    // are posed at 0. An input that is the mixed motion itself is skipped. The first mixed bone becomes
    // the root; mixed bones are not linked.
    void blend(const MixerInput* inputs, int count, float time, int32_t flag);

    // Number of mixed bone records the mixer keeps (one per bone name it has met).
    size_t bone_records() const { return records_.size(); }

private:
    // The record of the name, made (zeroed, named) on first use; null when memory runs out.
    bone* record_for(std::u16string_view name);

    Motion mixed_;
    std::map<std::u16string, bone*, std::less<>> records_;
};
