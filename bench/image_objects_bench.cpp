// Frames per second of 1,000 image objects (32 x 32 pictures, each object moved every frame): the
// layer's update pass and its 2D draw pass alone, first under the null renderer, then, when a
// display is reachable (DISPLAY set; run it under tests/gl/run_under_xvfb.sh), under the OpenGL
// renderer. Beside each, what a program would otherwise write by hand for the same sprites: under
// the null renderer the per-frame work of building the 1,000 moved quads into one vertex array; under
// OpenGL that array drawn with plain vertex arrays and one texture (glDrawArrays). Both OpenGL runs
// end each frame with glFinish and a buffer swap. Prints the frames per second and milliseconds per
// frame of both beside the goals: the runtime's passes over the 1,000 objects within 0.5 ms a frame
// under the null renderer, and at least 0.8 times plain OpenGL's frame rate. Run by hand, optionally
// with a frame count.
#include <GL/glew.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "gl/gl_test_context.h"
#include "host/assets/asset_caches.h"
#include "host/layer/quorel_layer.h"
#include "objects/images/image_objects.h"
#include "objects/visual/visual_objects.h"
#include "renderers/null_renderer.h"
#include "renderers/opengl/opengl_renderer.h"
#include "renderers/texture_manager.h"
#include "support/core/builtin_class_ids.h"
#include "support/core/gc.h"
#include "support/core/library_globals.h"
#include "support/images/image_data.h"
#include "support/images/png_codec.h"
#include "support/values/string_utils.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kObjects = 1000;
constexpr int kSide = 32;
constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr double kNullGoalMs = 0.5;
constexpr double kGlGoalRatio = 0.8;

struct BenchNullRenderer : NullRenderer {
    BenchNullRenderer() : NullRenderer(nullptr, kWidth, kHeight) {}
};

// Where sprite i stands in frame f: a slow circle around a place of a 40 x 25 grid.
void place(int i, int f, float* x, float* y) {
    const float angle = 0.05f * static_cast<float>(f) + static_cast<float>(i);
    *x = static_cast<float>((i % 40) * 20) + 10.0f * std::cos(angle);
    *y = static_cast<float>((i / 40) * 24) + 10.0f * std::sin(angle);
}

// A 32 x 32 RGBA picture with an alpha gradient, written as a PNG the image objects load.
std::string write_picture(ImageData* picture) {
    picture->init(IMAGE_RGBA, kSide, kSide);
    for (int p = 0; p < kSide * kSide; ++p) {
        picture->pixels[p * 4 + 0] = static_cast<uint8_t>(p * 7);
        picture->pixels[p * 4 + 1] = static_cast<uint8_t>(p * 3);
        picture->pixels[p * 4 + 2] = 200;
        picture->pixels[p * 4 + 3] = static_cast<uint8_t>(128 + (p % kSide) * 4);
    }
    std::string path = "/tmp/quorel_image_objects_bench_" + std::to_string(getpid()) + ".png";
    if (encode_png(path.c_str(), *picture) != 0) return "";
    return path;
}

// The 1,000 image objects of a layer, all showing the picture.
std::vector<image*> make_images(Layer* layer, const std::string& path) {
    std::vector<image*> images;
    string* name = string_from_std_string(path);
    for (int i = 0; i < kObjects; ++i) {
        auto* made = reinterpret_cast<image*>(gcmalloc__Pc__i(sizeof(image)));
        made->base.base.base.LAYER = layer;
        C1__v__PZ5image(made);
        made->base.base.base.type = TYPE_IMAGE;
        made->base.base.base.NAMEREF = -1;
        layer->tree_add(nullptr, &made->base.base.base);
        made->filename = name;
        on_set_filename__v__PZ5image(made);
        made->base.size = vec2{kSide, kSide};
        images.push_back(made);
    }
    return images;
}

// One frame of the runtime: every object moved, the update pass, then the draw pass between the
// renderer's begin and end.
void runtime_frame(Layer* layer, std::vector<image*>& images, Renderer* renderer, int f, bool finish) {
    for (int i = 0; i < kObjects; ++i) place(i, f, &images[i]->base.position.x, &images[i]->base.position.y);
    layer->advance_clock();
    layer->run_tweens();
    layer->update_3d_objects(nullptr);
    layer->dispatch_events();
    layer->run_timers();
    renderer->begin_frame();
    layer->draw_frame(nullptr, true, true);
    if (finish) glFinish();
    renderer->end_frame();
}

// The hand-made peer's frame: the 1,000 moved quads as two triangles each (x, y, s, t per vertex).
void build_quads(std::vector<float>& vertices, int f) {
    vertices.clear();
    for (int i = 0; i < kObjects; ++i) {
        float x, y;
        place(i, f, &x, &y);
        const float quad[24] = {x, y, 0, 1, x + kSide, y, 1, 1, x + kSide, y + kSide, 1, 0,
                                x, y, 0, 1, x + kSide, y + kSide, 1, 0, x, y + kSide, 0, 0};
        vertices.insert(vertices.end(), quad, quad + 24);
    }
}

double fps_of(int frames, Clock::time_point start) {
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return seconds > 0 ? frames / seconds : 0;
}

double ms_per_frame(double fps) { return fps > 0 ? 1000.0 / fps : 0; }

void print_pair(const char* title, double ours, const char* peer_name, double peer) {
    std::printf("%-18s %9.1f fps %7.3f ms   %-28s %9.1f fps %7.3f ms   (runtime / peer %.2f)\n", title, ours,
                ms_per_frame(ours), peer_name, peer, ms_per_frame(peer), peer > 0 ? ours / peer : 0.0);
}

// The runtime's frames per second with the renderer (the layer, its images and a texture manager
// made for it), after a few warm-up frames that load the pictures into the texture pages.
double runtime_fps(Renderer* renderer, const std::string& path, int frames, bool finish) {
    TextureManager manager(renderer);
    TextureManager* previous_manager = process_texture_manager();
    set_process_texture_manager(&manager);
    set_active_renderer(renderer);
    Layer* layer = new Layer;
    layer->resume();
    layer->register_builtins();
    set_current_layer(layer);
    std::vector<image*> images = make_images(layer, path);
    for (int f = 0; f < 5; ++f) runtime_frame(layer, images, renderer, f, finish);
    auto start = Clock::now();
    for (int f = 0; f < frames; ++f) runtime_frame(layer, images, renderer, f, finish);
    double fps = fps_of(frames, start);
    for (image* made : images) D1__v__PZ5image(made);
    set_current_layer(nullptr);
    delete layer;
    // The cached regions live in this manager's pages: they go with it.
    if (AssetCaches* caches = process_asset_caches()) caches->texture_cache.clear();
    set_active_renderer(nullptr);
    set_process_texture_manager(previous_manager);
    return fps;
}

double peer_null_fps(int frames) {
    std::vector<float> vertices;
    vertices.reserve(kObjects * 24);
    volatile float sink = 0;
    auto start = Clock::now();
    for (int f = 0; f < frames; ++f) {
        build_quads(vertices, f);
        sink = sink + vertices[static_cast<size_t>(f) % vertices.size()];
    }
    return fps_of(frames, start);
}

// Plain OpenGL: an orthographic projection, one texture, client-side vertex arrays.
double peer_gl_fps(TestGlContext& context, const ImageData& picture, int frames) {
    context.make_current();  // the renderer let go of it when it was destroyed
    glUseProgram(0);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kWidth, kHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture.pixels);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    std::vector<float> vertices;
    vertices.reserve(kObjects * 24);
    while (glGetError() != GL_NO_ERROR) {
    }  // the check below is about the draws: errors of the set-up and of the renderer before it go
    auto frame = [&](int f) {
        build_quads(vertices, f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glVertexPointer(2, GL_FLOAT, 4 * sizeof(float), vertices.data());
        glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(float), vertices.data() + 2);
        glDrawArrays(GL_TRIANGLES, 0, kObjects * 6);
        glFinish();
        context.swap_buffers();
    };
    for (int f = 0; f < 5; ++f) frame(f);
    auto start = Clock::now();
    for (int f = 0; f < frames; ++f) frame(f);
    double fps = fps_of(frames, start);
    // A peer that drew nothing would time nothing: a sprite's texel must be on the screen.
    build_quads(vertices, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLES, 0, kObjects * 6);
    uint8_t pixel[4] = {};
    glReadPixels(static_cast<GLint>(vertices[0]) + kSide / 2, kHeight - 1 - (static_cast<GLint>(vertices[1]) + kSide / 2),
                 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    const GLenum error = glGetError();
    if (pixel[2] == 0 || error != GL_NO_ERROR)
        std::printf("warning: the plain OpenGL peer drew nothing (pixel %d %d %d, error 0x%x)\n", pixel[0], pixel[1], pixel[2], error);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDeleteTextures(1, &texture);
    return fps;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = argc > 1 ? atoi(argv[1]) : 200;
    if (frames <= 0) frames = 200;
    install_visual_object_hooks();
    set_display_scale(1, 1);
    ImageData picture;
    const std::string path = write_picture(&picture);
    if (path.empty()) {
        std::fprintf(stderr, "cannot write the bench picture\n");
        return 1;
    }
    std::printf("%d image objects of %dx%d moving, %d frames (update and draw passes)\n", kObjects, kSide, kSide,
                frames);

    BenchNullRenderer null_renderer;
    const double null_fps = runtime_fps(&null_renderer, path, frames, false);
    print_pair("null renderer:", null_fps, "hand-built vertex array:", peer_null_fps(frames));
    std::printf("goal: the passes within %.1f ms a frame: %.3f ms, %s\n", kNullGoalMs, ms_per_frame(null_fps),
                ms_per_frame(null_fps) <= kNullGoalMs ? "met" : "NOT met");

    std::string reason;
    std::unique_ptr<TestGlContext> context = TestGlContext::create(kWidth, kHeight, &reason);
    if (!context) {
        std::printf("OpenGL: skipped (%s)\n", reason.c_str());
    } else {
        auto renderer = std::make_unique<OpenGLRenderer>(nullptr, context.get());
        if (!renderer->is_ready()) {
            std::printf("OpenGL: skipped (the renderer is not ready)\n");
        } else {
            std::printf("OpenGL: %s, %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                        reinterpret_cast<const char*>(glGetString(GL_VERSION)));
            const double ours = runtime_fps(renderer.get(), path, frames, true);
            renderer.reset();
            const double theirs = peer_gl_fps(*context, picture, frames);
            print_pair("OpenGL renderer:", ours, "plain OpenGL vertex arrays:", theirs);
            const double ratio = theirs > 0 ? ours / theirs : 0;
            std::printf("goal: at least %.1f x plain OpenGL's frame rate: %.2f, %s\n", kGlGoalRatio, ratio,
                        ratio >= kGlGoalRatio ? "met" : "NOT met");
        }
    }
    picture.release_pixels();
    std::remove(path.c_str());
    return 0;
}
