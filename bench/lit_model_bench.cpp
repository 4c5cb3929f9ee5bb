// Frames per second of a 50,000-triangle lit model (a smooth sphere) turning in front of a camera:
// the runtime's layer draw pass with the camera's 3D view and one directional light through the
// OpenGL renderer, beside what a program would otherwise write by hand for the same triangles:
// plain OpenGL with the vertices and indices in buffer objects, one fixed-function light and one
// glDrawElements. Both end each frame with glFinish and a buffer swap. Needs a display (run it
// under tests/gl/run_under_xvfb.sh); optionally with a frame count.
#include <GL/glew.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "gl/gl_test_context.h"
#include "host/layer/quorel_layer.h"
#include "objects/scene3d/camera_object.h"
#include "objects/scene3d/light_objects.h"
#include "objects/visual/scene_containers.h"
#include "objects/visual/visual_objects.h"
#include "renderers/opengl/opengl_renderer.h"
#include "support/core/builtin_class_ids.h"
#include "support/core/gc.h"
#include "support/core/library_globals.h"
#include "support/models/model.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kColumns = 200;  // 200 x 125 quads of two triangles: 50,000 triangles
constexpr int kRows = 125;
constexpr float kRadius = 4;
constexpr float kDegreesPerFrame = 1;

int32_t draw_always(object*) { return 0; }

double fps_of(int frames, Clock::time_point start) {
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return seconds > 0 ? frames / seconds : 0;
}

// A collected object of the layer, constructed, typed and put under parent (top level for null).
template <typename Record>
Record* make(Layer* layer, object* parent, int32_t type, void (*construct)(Record*)) {
    auto* made = reinterpret_cast<Record*>(gcmalloc__Pc__i(sizeof(Record)));
    construct(made);
    object* header = reinterpret_cast<object*>(made);
    header->LAYER = layer;
    header->type = type;
    header->NAMEREF = -1;
    layer->tree_add(parent, header);
    return made;
}

// Whether the centre pixel of the frame just drawn is lit (not the black clear colour).
bool centre_lit() {
    uint8_t pixel[4] = {};
    glReadPixels(kWidth / 2, kHeight / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return pixel[0] + pixel[1] + pixel[2] > 0;
}

// The runtime: a camera over the window showing a world with the sphere and one light.
double runtime_fps(OpenGLRenderer* renderer, mesh_component* component, int frames) {
    set_active_renderer(renderer);
    renderer->set_clear_color(0x000000FF);
    Layer* layer = new Layer;
    layer->resume();
    layer->register_builtins();
    set_current_layer(layer);
    auto* scene = make<world>(layer, nullptr, TYPE_WORLD, C1__v__PZ5world);
    auto* cam = make<camera>(layer, nullptr, TYPE_CAMERA, C1__v__PZ6camera);
    cam->base.base.size = vec2{kWidth, kHeight};
    cam->base.world = &scene->base.base.base;
    auto* sun = make<LIGHT>(layer, &scene->base.base.base, TYPE_LIGHT_DIRECTIONAL, C1__v__PZ17light_directional);
    sun->base.position = vec3{1, 1, 1};
    auto* ball = make<visobj_3d>(layer, &scene->base.base.base, TYPE_VISOBJ_3D, C1__v__PZ9visobj_3d);
    ball->base.RENDER_CALLBACK = draw_always;
    visobj_use_model_components(&ball->base, 1, &component);

    auto frame = [&](int f) {
        ball->rotation.y = kDegreesPerFrame * static_cast<float>(f);
        renderer->begin_frame();
        layer->draw_frame(nullptr, true, true);
        glFinish();
        renderer->end_frame();
    };
    for (int f = 0; f < 5; ++f) frame(f);
    auto start = Clock::now();
    for (int f = 0; f < frames; ++f) frame(f);
    const double fps = fps_of(frames, start);

    renderer->begin_frame();
    layer->draw_frame(nullptr, true, true);
    glFinish();
    if (!centre_lit()) std::printf("warning: the runtime drew nothing at the centre\n");
    renderer->end_frame();
    renderer->release_mesh_buffers(*component);
    visobj_destroy(&ball->base);
    set_current_layer(nullptr);
    delete layer;
    set_active_renderer(nullptr);
    return fps;
}

// Plain OpenGL: the same projection and view, the vertices and indices in buffer objects, one
// directional light on the fixed-function pipeline with colour material.
double peer_fps(TestGlContext& context, const mesh_component& component, int frames) {
    context.make_current();
    glUseProgram(0);
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double near = 0.1, top = near * std::tan(15 * M_PI / 180), right = top * kWidth / kHeight;
    glFrustum(-right, right, -top, top, near, 10000);
    glMatrixMode(GL_MODELVIEW);
    glClearColor(0, 0, 0, 1);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    for (int i = 0; i < 8; ++i) glDisable(GL_LIGHT0 + i);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
    const GLfloat diffuse[4] = {0.8f, 0.8f, 0.8f, 1}, ambient[4] = {0.2f, 0.2f, 0.2f, 1}, sun[4] = {1, 1, 1, 0};
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);

    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(component.vertex_count) * sizeof(vertex), component.vertices,
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(component.index_count) * sizeof(uint16_t),
                 component.indices, GL_STATIC_DRAW);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(vertex), reinterpret_cast<const void*>(offsetof(vertex, position)));
    glNormalPointer(GL_FLOAT, sizeof(vertex), reinterpret_cast<const void*>(offsetof(vertex, normal)));
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(vertex), reinterpret_cast<const void*>(offsetof(vertex, color)));

    while (glGetError() != GL_NO_ERROR) {
    }  // the check below is about the peer's draws, not what the runtime left behind
    auto frame = [&](int f) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        glTranslatef(0, 0, -20);
        glLightfv(GL_LIGHT0, GL_POSITION, sun);
        glRotatef(kDegreesPerFrame * static_cast<float>(f), 0, 1, 0);
        glDrawElements(GL_TRIANGLES, component.index_count, GL_UNSIGNED_SHORT, nullptr);
        glFinish();
        context.swap_buffers();
    };
    for (int f = 0; f < 5; ++f) frame(f);
    auto start = Clock::now();
    for (int f = 0; f < frames; ++f) frame(f);
    const double fps = fps_of(frames, start);

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDrawElements(GL_TRIANGLES, component.index_count, GL_UNSIGNED_SHORT, nullptr);
    glFinish();
    if (!centre_lit() || glGetError() != GL_NO_ERROR) std::printf("warning: the plain OpenGL peer drew nothing\n");
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glDeleteBuffers(2, buffers);
    return fps;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? atoi(argv[1]) : 100;
    if (frames <= 0) frames = 100;
    install_visual_object_hooks();
    install_light_reader();
    set_display_scale(1, 1);

    Model sphere;
    sphere.build_sphere(kRadius, kRadius, kRadius, kColumns, kRows);
    if (sphere.component_count() != 1) {
        std::fprintf(stderr, "cannot build the sphere\n");
        return 1;
    }
    mesh_component* component = sphere.component(0);
    uint32_t buffer_cell = 0;  // the runtime keeps the vertices in a buffer object, as the peer does
    component->VBO = &buffer_cell;
    std::printf("lit sphere of %d triangles (%d vertices), %dx%d, %d frames\n", component->index_count / 3,
                component->vertex_count, kWidth, kHeight, frames);

    std::string reason;
    std::unique_ptr<TestGlContext> context = TestGlContext::create(kWidth, kHeight, &reason);
    if (!context) {
        std::printf("OpenGL: skipped (%s)\n", reason.c_str());
        return 0;
    }
    auto renderer = std::make_unique<OpenGLRenderer>(nullptr, context.get());
    if (!renderer->is_ready()) {
        std::printf("OpenGL: skipped (the renderer is not ready)\n");
        return 0;
    }
    std::printf("OpenGL: %s, %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    const double ours = runtime_fps(renderer.get(), component, frames);
    renderer.reset();
    component->VBO = nullptr;
    const double peer = peer_fps(*context, *component, frames);
    std::printf("%-44s %9.1f fps\n%-44s %9.1f fps\n(runtime / peer %.2f)\n",
                "runtime (camera pass, OpenGL renderer):", ours,
                "plain OpenGL (buffer objects, one light):", peer, peer > 0 ? ours / peer : 0.0);
    return 0;
}
