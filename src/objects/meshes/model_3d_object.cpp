// model_3d: a skinned model posed by a motion on the object's own copy of the model, with the fade
// from the previous motion to a new one over blend_duration.
#include <cmath>
#include <unordered_map>

#include "objects/meshes/model_objects.h"
#include "objects/visual/visual_objects.h"
#include "support/models/model.h"
#include "support/models/pose_motion.h"
#include "support/motions/motion.h"

namespace {

// A motion as the skinning code reads it.
class MotionPoseView : public PoseMotion {
public:
    explicit MotionPoseView(const Motion& motion) : motion_(motion) {}
    const bone* find_bone(const std::u16string& name) const override { return motion_.find_bone(name); }
    bool has_root() const override { return motion_.root != nullptr; }
    int32_t kind() const override { return motion_.kind; }

private:
    const Motion& motion_;
};

// What a model_3d keeps alive besides its MODEL: the model its posed copy was made from, the copy,
// and the motions LAST_MOTION and TRANSITION_MOTION name.
struct PoseState {
    std::shared_ptr<Model> source;
    std::unique_ptr<Model> posed;
    std::shared_ptr<Motion> last_motion;
    std::shared_ptr<Motion> transition_motion;
};

std::unordered_map<const void*, PoseState>& pose_states() {
    static std::unordered_map<const void*, PoseState> table;
    return table;
}

void use_posed_components(visobj* visual, const Model& model) {
    std::vector<mesh_component*> components;
    for (size_t i = 0; i < model.component_count(); ++i) components.push_back(model.component(i));
    visobj_use_model_components(visual, static_cast<int32_t>(components.size()), components.data());
}

// Whether the object's component list is the model's.
bool shows(const visobj& visual, const Model& model) {
    if (visual.mesh_component_count != static_cast<int32_t>(model.component_count())) return false;
    for (size_t i = 0; i < model.component_count(); ++i)
        if (visual.mesh_components[i] != model.component(i)) return false;
    return true;
}

// Poses the copy at the object's time by the motion to play, fading it in when it replaced another.
void pose(model_3d* self, PoseState& state) {
    MESH_3D& mesh = self->base.base;
    std::shared_ptr<Motion> file_motion = load_cached_motion(self->base.filename);
    std::shared_ptr<Motion> playing;
    if (self->animation) {
        animation_motion_at(self->animation, self->time, self->looping);
        playing = animation_held_motion(self->animation);
    } else {
        playing = file_motion;
    }
    Motion* m = playing.get();
    if (!m) return;
    if (m != self->TRANSITION_MOTION) {
        self->TRANSITION_MOTION = m;
        state.transition_motion = playing;
        self->TRANSITION_START_TIME = self->time;
    }
    auto* last = static_cast<Motion*>(self->LAST_MOTION);
    float fade = self->blend_duration > 0 ? std::fabs(self->TRANSITION_START_TIME - self->time) / self->blend_duration : 1;
    if (last && last != m && self->blend_duration > 0 && fade < 1) {
        // The new motion weighs `fade`, the one it replaces (as last posed) the rest; LAST_MOTION
        // stays until the fade is over.
        m->time = self->time;
        m->blend_with(*last, fade, 1 - fade);
    } else {
        m->pose_at_time(self->time, self->looping);
        self->LAST_MOTION = m;
        state.last_motion = playing;
    }
    MotionPoseView current(*m);
    std::unique_ptr<MotionPoseView> bind = file_motion ? std::make_unique<MotionPoseView>(*file_motion) : nullptr;
    state.posed->apply_pose(*state.source, bind.get(), &current, mesh.skin, mesh.need_tangents, mesh.need_binormals);
}

}  // namespace

int32_t model_3d_render(object* obj) {
    auto* self = reinterpret_cast<model_3d*>(obj);
    if (!self) return -1;
    MESH_3D& mesh = self->base.base;
    visobj* visual = &mesh.base.base;
    if (!mesh.MODEL) return -1;
    PoseState& state = pose_states()[self];
    bool fresh = false;
    if (mesh.MODEL != self->LAST_MODEL || !state.posed) {
        state.source = mesh_held_model(&mesh);
        std::unique_ptr<Model> copy = state.source ? state.source->clone() : nullptr;
        if (!copy) return -1;
        visobj_destroy(visual);  // the list may name the old copy's components
        state.posed = std::move(copy);
        self->POSED_MODEL = state.posed.get();
        self->LAST_MODEL = mesh.MODEL;
        fresh = true;
    }
    if (fresh || self->LAST_TIME != self->time) {
        pose(self, state);
        use_posed_components(visual, *state.posed);
        self->LAST_TIME = self->time;
    } else if (!shows(*visual, *state.posed)) {
        // The list was replaced (the same file named again): show the pose made last.
        use_posed_components(visual, *state.posed);
    }
    model_set_component_flags(visual, mesh.backface_culling, mesh.is_smoothed);
    return 0;
}

extern "C" {

void C1__v__PZ8model_3d(model_3d* self) {
    if (!self) return;
    C1__v__PZ15model_static_3d(&self->base);
    self->animation = nullptr;
    self->LAST_MODEL = self->POSED_MODEL = nullptr;
    self->time = 0;
    self->LAST_TIME = -1;
    self->blend_duration = 0;
    self->looping = false;
    self->LAST_MOTION = self->TRANSITION_MOTION = nullptr;
    self->TRANSITION_START_TIME = 0;
    self->base.base.base.base.RENDER_CALLBACK = model_3d_render;
}

void D1__v__PZ8model_3d(model_3d* self) {
    if (!self) return;
    // The component list names the posed copy's components: it goes before the copy.
    D1__v__PZ7MESH_3D(&self->base.base);
    pose_states().erase(self);
    self->POSED_MODEL = self->LAST_MODEL = nullptr;
    self->LAST_MOTION = self->TRANSITION_MOTION = nullptr;
}

}  // extern "C"
