// The sound-blocking box: its construction and the draw step that keeps its geometry in the kit.
#include "objects/audio3d/audio_blocker_object.h"

#include "objects/visual/visual_objects.h"
#include "support/audio/audio_fmod.h"
#include "support/core/error_log.h"
#include "support/geometry/visual_matrix.h"

namespace {

// Keeps a box-shaped sound obstacle in the audio kit, in step with a visual object. The
// constructor installs the draw step as the render callback and leaves GEOMETRY null. The first
// draw step that finds it null builds the six faces from the object's size and occlusion values,
// and each later step only moves the finished geometry to the object's place in the world. Kit
// failures are logged as warnings and make the step answer -1.
constexpr int kBoxFaces = 6;
constexpr int kFaceCorners = 4;

// Builds the six faces of the box (0, 0, 0)-(w, h, d); null when the kit could not make the
// geometry. A face the kit refuses ends the building, keeping the faces before it.
audiokit::Geometry* build_box(const audio_blocker_3d& self, bool* complete) {
    *complete = false;
    audiokit::System* system = audio_fmod_system();
    audiokit::Geometry* geometry = nullptr;
    // Without a kit system no call is made, and the case is reported as ERR_UNINITIALIZED through
    // the same warning as a refused creation.
    const audiokit::Result made =
        system ? system->create_geometry(kBoxFaces, kBoxFaces * kFaceCorners, &geometry) : audiokit::ERR_UNINITIALIZED;
    if (made != audiokit::OK || !geometry) {
        log_printf(LOG_WARN, "FMOD_System_CreateGeometry failed, res=%d", static_cast<int>(made));
        return nullptr;
    }
    const float w = self.base.size.x, h = self.base.size.y, d = self.base.size.z;
    // Each row is one side, its corners listed in order around the edge: z = 0, z = d, x = 0, x =
    // w, y = 0, y = h. For a size of (2, 3, 4) the second row is the side at z = 4, from (0, 0, 4)
    // to (2, 3, 4).
    const audiokit::Vector3 faces[kBoxFaces][kFaceCorners] = {
        {{0, 0, 0}, {0, h, 0}, {w, h, 0}, {w, 0, 0}},
        {{0, 0, d}, {w, 0, d}, {w, h, d}, {0, h, d}},
        {{0, 0, 0}, {0, 0, d}, {0, h, d}, {0, h, 0}},
        {{w, 0, 0}, {w, h, 0}, {w, h, d}, {w, 0, d}},
        {{0, 0, 0}, {w, 0, 0}, {w, 0, d}, {0, 0, d}},
        {{0, h, 0}, {0, h, d}, {w, h, d}, {w, h, 0}},
    };
    for (const auto& face : faces) {
        const audiokit::Result added = geometry->add_polygon(self.direct_occlusion, self.reverb_occlusion, true,
                                                             kFaceCorners, face, nullptr);
        if (added != audiokit::OK) {
            log_printf(LOG_WARN, "FMOD_Geometry_AddPolygon failed, res=%d", static_cast<int>(added));
            return geometry;
        }
    }
    *complete = true;
    return geometry;
}

}  // namespace

int32_t audio_blocker_3d_draw_step(object* obj) {
    if (!obj) return -1;
    auto* self = reinterpret_cast<audio_blocker_3d*>(obj);
    // Size and occlusion are read only during this build, so changing them afterwards does not
    // alter existing geometry. If the build returns null, GEOMETRY stays null and the next draw
    // step tries again.
    if (!self->GEOMETRY) {
        bool complete = false;
        self->GEOMETRY = build_box(*self, &complete);
        if (!complete) return -1;
    }
    // The faces are built from the local corner (0, 0, 0), so the place of that corner in the
    // world is the position of the whole geometry.
    vec3 p{0, 0, 0};
    mat4_transform_point(&self->base.base.world_matrix, &p);
    const audiokit::Vector3 position{p.x, p.y, p.z};
    const audiokit::Result placed = static_cast<audiokit::Geometry*>(self->GEOMETRY)->set_position(&position);
    if (placed != audiokit::OK) {
        log_printf(LOG_WARN, "FMOD_Geometry_SetPosition failed, res=%d", static_cast<int>(placed));
        return -1;
    }
    return 0;
}

extern "C" {

void C1__v__PZ16audio_blocker_3d(audio_blocker_3d* self) {
    if (!self) return;
    C1__v__PZ9visobj_3d(&self->base);
    // Set after the base construction, so that this draw step is the one that stays installed.
    self->base.base.RENDER_CALLBACK = audio_blocker_3d_draw_step;
    self->direct_occlusion = 1.0f;
    self->reverb_occlusion = 1.0f;
    // Null is what tells the draw step to build the box, so it must be set before the first draw.
    self->GEOMETRY = nullptr;
    self->MODEL = nullptr;
}

void D1__v__PZ16audio_blocker_3d(audio_blocker_3d* self) {
    if (self) visobj_destroy(&self->base.base);
}

}  // extern "C"
