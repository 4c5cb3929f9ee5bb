// The animation classes: a motion loaded through the motion cache, and the mixer that blends up to
// four animations into a motion of its own.
#include <cmath>
#include <unordered_map>

#include "host/assets/motion_cache.h"
#include "objects/core/object_exports.h"
#include "objects/meshes/model_objects.h"
#include "support/motions/motion_files.h"
#include "support/motions/motion_mixer.h"

namespace {

// What keeps each animation's MOTION alive, by object: the cache entry of its file (through an
// aliasing pointer) or the mixer's own motion. An entry exists exactly while MOTION is not null.
std::unordered_map<const void*, std::shared_ptr<Motion>>& held_motions() {
    static std::unordered_map<const void*, std::shared_ptr<Motion>> table;
    return table;
}

// The mixers, by object; made by the mixer's constructor, dropped by its destructor.
std::unordered_map<const void*, std::shared_ptr<MotionMixer>>& mixers() {
    static std::unordered_map<const void*, std::shared_ptr<MotionMixer>> table;
    return table;
}

void hold_motion(animation* self, std::shared_ptr<Motion> motion) {
    std::shared_ptr<Motion> old;  // released after MOTION no longer names it
    if (auto it = held_motions().find(self); it != held_motions().end()) {
        old = std::move(it->second);
        held_motions().erase(it);
    }
    self->MOTION = motion.get();
    if (motion) held_motions().emplace(self, std::move(motion));
}

}  // namespace

std::shared_ptr<Motion> load_cached_motion(const string* filename) {
    if (!filename || filename->empty()) return nullptr;
    std::shared_ptr<MotionCacheEntry> entry = motion_cache_acquire(string_to_wstring(filename));
    if (!entry) return nullptr;
    // load() decodes on this thread at once, whatever the cache's loader thread is doing.
    if (!entry->load() || !entry->motion()) return nullptr;
    return std::shared_ptr<Motion>(entry, entry->motion());
}

std::shared_ptr<Motion> animation_held_motion(const animation* self) {
    if (!self) return nullptr;
    auto it = held_motions().find(self);
    return it == held_motions().end() ? nullptr : it->second;
}

Motion* animation_motion_at(animation* self, float time, bool loop) {
    if (!self) return nullptr;
    auto it = mixers().find(self);
    if (it == mixers().end()) return static_cast<Motion*>(self->MOTION);
    auto* mixer = reinterpret_cast<animation_mixer*>(self);
    std::shared_ptr<MotionMixer> blend = it->second;
    MixerInput inputs[MotionMixer::kMaxInputs] = {
            {mixer->animation0 ? static_cast<Motion*>(mixer->animation0->MOTION) : nullptr, mixer->amount0},
            {mixer->animation1 ? static_cast<Motion*>(mixer->animation1->MOTION) : nullptr, mixer->amount1},
            {mixer->animation2 ? static_cast<Motion*>(mixer->animation2->MOTION) : nullptr, mixer->amount2},
            {mixer->animation3 ? static_cast<Motion*>(mixer->animation3->MOTION) : nullptr, mixer->amount3},
    };
    blend->blend(inputs, MotionMixer::kMaxInputs, time, loop ? 1 : 0);
    mixer->DIRTY = false;
    hold_motion(self, std::shared_ptr<Motion>(blend, &blend->motion()));
    return static_cast<Motion*>(self->MOTION);
}

extern "C" {

void C1__v__PZ9animation(animation* self) {
    if (!self) return;
    object_construct(&self->base);
    self->filename = nullptr;
    self->MOTION = nullptr;
}

void D1__v__PZ9animation(animation* self) {
    if (self) hold_motion(self, nullptr);
}

void on_set_filename__v__PZ9animation(animation* self) {
    if (!self) return;
    hold_motion(self, nullptr);
    hold_motion(self, load_cached_motion(self->filename));
}

uint32_t length__j__PZ9animation(animation* self) {
    if (!self || !self->MOTION) return 0;
    float length = static_cast<const Motion*>(self->MOTION)->length;
    if (!(length > 0)) return 0;
    return length >= 4294967295.0f ? 4294967295u : static_cast<uint32_t>(length);
}

void save_as__v__PZ9animationPZ6string(animation* self, const string* name) {
    if (!self || !self->MOTION || !name || name->empty()) return;
    animation_save_as(string_to_wstring(name), *static_cast<const Motion*>(self->MOTION));
}

void C1__v__PZ15animation_mixer(animation_mixer* self) {
    if (!self) return;
    C1__v__PZ9animation(&self->base);
    self->animation0 = self->animation1 = self->animation2 = self->animation3 = nullptr;
    self->amount0 = self->amount1 = self->amount2 = self->amount3 = 0;
    self->DIRTY = false;
    mixers()[self] = std::make_shared<MotionMixer>();
}

void D1__v__PZ15animation_mixer(animation_mixer* self) {
    if (!self) return;
    hold_motion(&self->base, nullptr);
    mixers().erase(self);
}

void on_set_amount0__v__PZ15animation_mixer(animation_mixer* self) {
    if (self) self->DIRTY = true;
}

// The same change mark under the setter names of the other inputs.
void on_set_amount1__v__PZ15animation_mixer(animation_mixer* self) { on_set_amount0__v__PZ15animation_mixer(self); }
void on_set_amount2__v__PZ15animation_mixer(animation_mixer* self) { on_set_amount0__v__PZ15animation_mixer(self); }
void on_set_amount3__v__PZ15animation_mixer(animation_mixer* self) { on_set_amount0__v__PZ15animation_mixer(self); }
void on_set_animation0__v__PZ15animation_mixer(animation_mixer* self) { on_set_amount0__v__PZ15animation_mixer(self); }
void on_set_animation1__v__PZ15animation_mixer(animation_mixer* self) { on_set_amount0__v__PZ15animation_mixer(self); }
void on_set_animation2__v__PZ15animation_mixer(animation_mixer* self) { on_set_amount0__v__PZ15animation_mixer(self); }
void on_set_animation3__v__PZ15animation_mixer(animation_mixer* self) { on_set_amount0__v__PZ15animation_mixer(self); }

}  // extern "C"
