// Fuzz target: arbitrary bytes as a motion in package form and as HTR text. Nothing may crash, hang,
// read outside the input or leak; a motion that comes back is linked, put at rest, posed, blended
// with itself and mixed, so that whatever a reader leaves in its bones is used the way the runtime
// uses it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "support/motions/motion.h"
#include "support/motions/motion_htr.h"
#include "support/motions/motion_mixer.h"
#include "support/motions/motion_qrl.h"

namespace {

void exercise(Motion* motion) {
    if (!motion) return;
    if (motion->kind != Motion::kKindOffsets) abort();
    motion->link_bones();
    motion->compute_base_matrices();
    motion->pose_at_time(motion->length / 2, true);
    motion->pose_at_time(motion->length + 1, false);
    motion->blend_with(*motion, 1, 3);
    MotionMixer mixer;
    MixerInput inputs[] = {{motion, 0.5f}, {motion, 0.5f}};
    mixer.blend(inputs, 2, motion->length / 3, 1);
    if (mixer.motion().bones.size() > motion->bones.size()) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    exercise(qrl_motion_read(data, size).motion.get());
    // Text readers get the bytes followed by a 0, as the file cache hands them over.
    std::vector<uint8_t> text(data, data + size);
    text.push_back(0);
    exercise(htr_load(text.data(), size).motion.get());
    return 0;
}
