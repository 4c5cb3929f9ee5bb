// The image objects: defaults of the five kinds, the load states and their events, the geometry and
// texture coordinates each kind writes, the alpha-tested hit mask, save_as, and failures.
#include "objects/images/image_objects.h"
#include "objects/images/thumbnail_object.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "helpers/picture_scene_fixture.h"
#include "host/assets/asset_caches.h"
#include "helpers/http_test_server.h"
#include "renderers/renderer.h"
#include "support/geometry/visual_matrix.h"
#include "support/images/image_files.h"
#include "support/images/png_codec.h"
#include "support/core/text_codecs.h"

namespace {

// Counted by the two handlers below. They are globals because the handlers are plain functions
// that receive only the object; SetUp puts them back to zero for each test.
int g_loads = 0, g_loadings = 0;
void note_load(object*) { ++g_loads; }
void note_loading(object*) { ++g_loadings; }

// The picture of a file decoded by its extension; null when it cannot be read.
ImageData* read_picture(const std::string& path) {
    // A file that cannot be opened leaves the string empty, and the decoder is then given zero
    // bytes. The caller owns the picture returned and must destroy it.
    std::ifstream in(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return load_image_from_memory(utf8_string_to_wide(path), reinterpret_cast<const uint8_t*>(bytes.data()),
                                  bytes.size(), 0, 0);
}

// The time the image objects see while the fixture is active. It moves only when a test assigns
// it, which makes the pacing of events repeatable.
uint32_t g_now_ms = 0;
uint32_t test_clock() { return g_now_ms; }

// Writes a PNG of the kind and size whose pixel bytes come from fill(column, row-from-top, byte).
template <typename Fill>
std::string write_png(const std::string& path, uint32_t kind, int32_t width, int32_t height, Fill fill) {
    ImageData picture;
    EXPECT_TRUE(picture.init(kind, width, height));
    const int32_t channels = picture.bytes_per_pixel;
    // Pixels are stored bottom row first, while fill counts rows from the top. For a height of 8,
    // row 0 goes to stored row 7 and row 7 to stored row 0.
    for (int32_t row = 0; row < height; ++row)
        for (int32_t column = 0; column < width; ++column)
            for (int32_t b = 0; b < channels; ++b)
                picture.pixels[((height - 1 - row) * width + column) * channels + b] = fill(column, row, b);
    // The encoder answers 0 for success.
    EXPECT_EQ(encode_png(path.c_str(), picture), 0);
    // The picture is a local that no object owns, so its pixels are given back by hand once the
    // file is written.
    picture.release_pixels();
    return path;
}

// Adds to the scene a clock under the test's control, counters for the two events, and a list of
// made objects so that each is destroyed at the end.
class ImageObjects : public PictureScene {
protected:
    void SetUp() override {
        // The base comes first because it provides the layer whose type record is used a few lines
        // down.
        PictureScene::SetUp();
        set_image_clock_for_tests(test_clock);
        g_now_ms = 1000;
        g_loads = g_loadings = 0;
        // The handlers are attached to the type, not to one object, so the counters add up the
        // events of all plain images a test makes.
        add_method(layer->type_record(TYPE_IMAGE), "on_load", reinterpret_cast<void*>(&note_load), {});
        add_method(layer->type_record(TYPE_IMAGE), "on_loading", reinterpret_cast<void*>(&note_loading), {});
    }
    void TearDown() override {
        // Objects are destroyed while the layer still exists, so the base's TearDown has to stay
        // last. The image destructor is used for the other kinds too, since each of them begins
        // with an image.
        for (image* made : objects) D1__v__PZ5image(made);
        // Takes the test clock out again, so that code running after this test does not read a
        // time that stands still.
        set_image_clock_for_tests(nullptr);
        PictureScene::TearDown();
    }

    // A constructed object of the kind, in the layer's tree.
    template <typename T>
    T* make(int32_t type, void (*construct)(T*)) {
        // The size of T is passed because the derived kinds carry extra fields after the image.
        // Room for a bare image would be too small for them.
        auto* made = reinterpret_cast<T*>(make_object(type, nullptr, sizeof(T)));
        construct(made);
        reinterpret_cast<object*>(made)->type = type;
        // Recording the object here is what gets it destroyed in TearDown; an object built without
        // make would need its own D1 call.
        objects.push_back(reinterpret_cast<image*>(made));
        layer->tree_add(nullptr, reinterpret_cast<object*>(made));
        return made;
    }
    image* make_image() { return make<image>(TYPE_IMAGE, C1__v__PZ5image); }

    void assign(image* target, const std::string& file) {
        // Writing the field does not load anything. The setter called next does that, and some
        // tests below leave it out on purpose.
        target->filename = text(file);
        on_set_filename__v__PZ5image(target);
    }

    // A 16 x 8 opaque RGB picture.
    std::string plain_png() {
        // The largest byte is 15 * 10 + 7 = 157, so the cast loses nothing and neighbouring
        // columns and rows differ.
        return write_png(folder.file("plain.png"), IMAGE_RGB, 16, 8, [](int32_t c, int32_t r, int32_t) {
            return static_cast<uint8_t>(c * 10 + r);
        });
    }

    std::vector<image*> objects;
};

// All five kinds go through one table by way of their image base. Only the draw callback and the
// mipmap default differ between them.
TEST_F(ImageObjects, EachKindStartsWithItsDefaultsAndDrawStep) {
    image* plain = make_image();
    auto* reflected = make<image_reflected>(TYPE_IMAGE_REFLECTED, C1__v__PZ15image_reflected);
    auto* rect = make<image_rect>(TYPE_IMAGE_RECT, C1__v__PZ10image_rect);
    auto* rect_reflected = make<image_rect_reflected>(TYPE_IMAGE_RECT_REFLECTED, C1__v__PZ20image_rect_reflected);
    auto* slicer = make<image_slicer>(TYPE_IMAGE_SLICER, C1__v__PZ12image_slicer);
    struct Case {
        image* object;
        VisobjRenderCallback draw;
        bool mipmaps;
    };
    // The slicer is the only kind that starts without mipmaps. Each draw function is listed
    // explicitly, so mixing up two constructors shows at once.
    const Case cases[] = {
            {plain, _image_2d_render_callback, true},
            {&reflected->base, _image_2d_reflected_render_callback, true},
            {&rect->base, _image_rect_render_callback, true},
            {&rect_reflected->base, _image_rect_reflected_render_callback, true},
            {&slicer->base, _image_slicer_render_callback, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.object->base.base.RENDER_CALLBACK, c.draw);
        EXPECT_EQ(c.object->base.base.HIT_CALLBACK, image_hit_test);
        EXPECT_EQ(c.object->base.base.hit_detection_mode, HIT_RECTANGLE);
        EXPECT_EQ(c.object->has_mipmaps, c.mipmaps);
        EXPECT_TRUE(c.object->is_alpha_tested);
        EXPECT_EQ(c.object->state, 0);
        EXPECT_EQ(c.object->base.base.mesh_component_count, 0);
        // Also shows that a draw callback can be called on a fresh object without a file name: it
        // answers -1 and does not touch the mesh.
        EXPECT_EQ(c.draw(&c.object->base.base.base), -1) << "no file: nothing drawn";
    }
    // The defaults give a mirror of full height directly under the picture, fading from opaque to
    // clear. The crop test further down relies on the gap of 0 and the scale of 1.
    for (const ImageReflection* r : {&reflected->reflection, &rect_reflected->reflection}) {
        EXPECT_EQ(r->gap, 0);
        EXPECT_EQ(r->min_alpha, 0);
        EXPECT_EQ(r->max_alpha, 255);
        EXPECT_EQ(r->reflection_scale, 1.0f);
    }
    for (const ImageAlignment* a : {&rect->alignment, &rect_reflected->alignment}) {
        EXPECT_EQ(a->valign, IMAGE_VALIGN_CENTRE);
        EXPECT_EQ(a->align, IMAGE_ALIGN_CENTRE);
    }
}

// A thumbnail is an image in every respect but its limits: it asks for at most 120 x 120 pixels, so a
// large picture arrives reduced.
TEST_F(ImageObjects, AThumbnailAsksForAReducedPicture) {
    auto* small = make<thumbnail>(TYPE_THUMBNAIL, C1__v__PZ9thumbnail);
    EXPECT_EQ(small->base.max_width, 120);
    EXPECT_EQ(small->base.max_height, 120);
    EXPECT_EQ(small->preferred.x, 0.0f);
    EXPECT_EQ(small->preferred.y, 0.0f);
    EXPECT_EQ(small->base.base.base.RENDER_CALLBACK, _image_2d_render_callback);
    EXPECT_TRUE(small->base.is_alpha_tested);

    // At 480 x 240 the picture exceeds the limit on both sides, so neither side can pass the
    // checks without being reduced.
    std::string wide = write_png(folder.file("wide.png"), IMAGE_RGB, 480, 240, [](int32_t c, int32_t r, int32_t) {
        return static_cast<uint8_t>(c + r);
    });
    assign(&small->base, wide);
    // A failed load would leave native at 0, which also satisfies both upper bounds. This line
    // rules that out.
    EXPECT_GT(small->base.base.native.x, 0.0f);
    EXPECT_LE(small->base.base.native.x, 120.0f);
    EXPECT_LE(small->base.base.native.y, 120.0f);
    // Loads the same file without limits. It proves that the file really is 480 wide and that the
    // reduced picture is not handed to an object that asked for the full one.
    image* full = make_image();
    assign(full, wide);
    EXPECT_EQ(full->base.native.x, 480.0f) << "an image without limits keeps the picture's size";
}

TEST_F(ImageObjects, AnAsyncLoadRunsThroughTheStatesWithOneOnLoad) {
    image* picture = make_image();
    // Must be set before the assignment: the setter loads at once when the object is synchronous.
    picture->async = true;
    assign(picture, plain_png());
    EXPECT_EQ(picture->state, 0);

    // Draw until the loader thread has the picture; every draw before that reports loading.
    VisobjRenderCallback draw = picture->base.base.RENDER_CALLBACK;
    object* obj = &picture->base.base.base;
    int32_t result = -1;
    // At most 2000 rounds with a pause of 5 ms give the loader about ten seconds. After that the
    // ASSERT below fails instead of the test hanging.
    for (int i = 0; i < 2000 && result != 0; ++i) {
        result = draw(obj);
        if (result != 0) {
            // State 1 stands for a load in progress. A draw that cannot show the picture yet
            // answers -1 and must leave the object in this state.
            EXPECT_EQ(picture->state, 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ASSERT_EQ(result, 0);
    EXPECT_EQ(picture->state, 2);
    EXPECT_EQ(picture->base.native.x, 16.0f);
    EXPECT_EQ(picture->base.size.y, 8.0f) << "size follows native when it was unset";
    // A second successful draw before the events are dispatched. If each drawn frame announced the
    // load, the counter below would be 2.
    EXPECT_EQ(draw(obj), 0);
    // The handlers run from here, so the counters are read only after a dispatch.
    layer->dispatch_events();
    EXPECT_EQ(g_loads, 1) << "only the first drawn frame announces the load";

    // The name is the same as before and the picture is already cached, yet assigning it still
    // takes the state from 2 back to 0.
    assign(picture, plain_png());
    EXPECT_EQ(picture->state, 0) << "a new file starts again";
}

// A picture from a slow loopback server (eight parts 150 ms apart): the object reports loading
// while the download runs, never more often than every 250 ms of its clock, then loads once.
TEST_F(ImageObjects, APictureFromASlowServerReportsLoadingThenLoadsOnce) {
    HttpTestServer server;
    ASSERT_TRUE(server.running());
    const std::string local = plain_png();
    std::ifstream in(local, std::ios::binary);
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the server is asked for it.
    std::ofstream(server.file("slow.png"), std::ios::binary) << in.rdbuf();
    image* picture = make_image();
    picture->async = true;
    // The setter returns while the picture is still on the server, which is why the state is 0
    // here and becomes 1 with the first draw.
    assign(picture, server.http("/slow/slow.png"));
    EXPECT_EQ(picture->state, 0);

    VisobjRenderCallback draw = picture->base.base.RENDER_CALLBACK;
    object* obj = &picture->base.base.base;
    const auto start = std::chrono::steady_clock::now();
    auto elapsed_ms = [&] {
        return static_cast<uint32_t>(
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    };
    int32_t result = -1;
    // The limit of 20 seconds turns a picture that never arrives into a failure at the ASSERT
    // below.
    while (result != 0 && elapsed_ms() < 20000) {
        // Here the test clock follows real time, offset by the 1000 it starts from, because the
        // download itself runs in real time.
        g_now_ms = 1000 + elapsed_ms();
        result = draw(obj);
        // Dispatching in each round hands over the loading reports as they arise, as a running
        // layer would between frames.
        layer->dispatch_events();
        if (result != 0) {
            EXPECT_EQ(picture->state, 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ASSERT_EQ(result, 0) << "the picture never arrived";
    // The last clock value a draw has seen, less the start value: the time span in which reports
    // could have been made.
    const uint32_t took = g_now_ms - 1000;
    EXPECT_EQ(picture->state, 2);
    EXPECT_EQ(picture->base.native.x, 16.0f);
    EXPECT_EQ(draw(obj), 0);
    layer->dispatch_events();
    EXPECT_EQ(g_loads, 1);
    // How many reports fit in the download depends on how often this loop got the processor (a loaded
    // or sanitized run may draw only a few times): at least one, never more than the pace allows.
    EXPECT_GE(g_loadings, 1) << "loading is reported while the download runs";
    // The extra one is the report at the start. With 1100 ms the integer division gives 4, so five
    // are allowed: at 0, 250, 500, 750 and 1000 ms.
    EXPECT_LE(g_loadings, static_cast<int>(took / 250 + 1)) << "at most one on_loading per 250 ms";
}

// Uses the fixed clock and an entry that never finishes, so the exact moment of each report can be
// checked without waiting.
TEST_F(ImageObjects, OnLoadingComesAtMostEvery250Milliseconds) {
    // The loader is kept busy-free by asking for a picture whose load the test never lets finish:
    // the entry is queued by hand before the loader exists, so every draw sees it still queued.
    image* picture = make_image();
    picture->async = true;
    // The setter is not called, so no load is started before the entry has been prepared.
    picture->filename = text(plain_png());
    // Asks with the object's name and its limits of 0 x 0. The draws look up the same entry only
    // because all three agree.
    auto entry = image_cache_get(process_asset_caches()->image_cache, string_to_wstring(picture->filename), 0, 0);
    entry->set_state(AssetCacheBase::kStateQueued);  // counts as loading and is never queued again
    struct Step {
        uint32_t now;
        int loadings;
    };
    // The first draw reports at once. At 1249 only 249 ms have passed; at 1250 the interval is
    // full and restarts from there. So 1260 stays silent, and 1600 reports again, 350 ms after the
    // second report.
    const Step steps[] = {{1000, 1}, {1100, 1}, {1249, 1}, {1250, 2}, {1260, 2}, {1600, 3}};
    for (const Step& s : steps) {
        g_now_ms = s.now;
        EXPECT_EQ(_image_2d_render_callback(&picture->base.base.base), -1);
        EXPECT_EQ(picture->state, 1);
        // Without a dispatch in every step the reports would pile up and the count could not be
        // tied to a time.
        layer->dispatch_events();
        EXPECT_EQ(g_loadings, s.loadings) << "at " << s.now;
    }
    EXPECT_EQ(g_loads, 0);
}

TEST_F(ImageObjects, DrawingUsesTheTextureCacheRegion) {
    image* picture = make_image();
    assign(picture, plain_png());
    EXPECT_EQ(picture->base.native.x, 16.0f) << "a synchronous assignment loads at once";
    ASSERT_EQ(_image_2d_render_callback(&picture->base.base.base), 0);
    // Same name, limits and mipmap choice as the object uses, so this returns the entry the draw
    // has just filled instead of a new one.
    auto entry = texture_cache_get(process_asset_caches()->texture_cache, string_to_wstring(picture->filename), 0, 0, true);
    ASSERT_TRUE(entry->region());
    const float* uv = entry->region()->uv;
    const mesh_component& c = *picture->base.base.mesh_components[0];
    // The object draws from a shared page, so the texture belongs to the region's page and the
    // coordinates pick out the picture's part of it.
    EXPECT_EQ(c.material.texture0.TEXTURE, entry->region()->page->texture);
    EXPECT_TRUE(c.material.texture0.has_mipmaps);
    EXPECT_FALSE(c.material.lighting);
    EXPECT_EQ(c.material.diffuse, 0xFFFFFFFFu);
    // EXTENT keeps the region as two opposite corners: x is the lower-left u from uv[0], and w is
    // the upper-right v from uv[7].
    EXPECT_EQ(c.material.texture0.EXTENT.x, uv[0]);
    EXPECT_EQ(c.material.texture0.EXTENT.w, uv[7]);
    // The picture's lower-left corner (local (0, height)) takes the region's (left, top) corner.
    EXPECT_EQ(c.vertices[0].position.y, 8.0f);
    EXPECT_EQ(c.vertices[0].uv.x, uv[0]);
    EXPECT_EQ(c.vertices[0].uv.y, uv[1]);
    // Vertex 2 is the upper-right corner, which uses the last pair of the region's eight numbers.
    EXPECT_EQ(c.vertices[2].uv.x, uv[6]);
    EXPECT_EQ(c.vertices[2].uv.y, uv[7]);
    // The pointer is remembered to show that a second frame rewrites the same component.
    // Allocating one per frame would change the address.
    mesh_component* first = picture->base.base.mesh_components[0];
    EXPECT_EQ(_image_2d_render_callback(&picture->base.base.base), 0);
    EXPECT_EQ(picture->base.base.mesh_components[0], first) << "the component is reused";
}

// A frame shows what the caches answer for the object's name and limits now: after the name was
// rewritten in place, a limit changed, or the entry left a cache, never the entry of an earlier frame;
// and an entry drawn every frame is kept fresh in its cache as a lookup keeps it.
TEST_F(ImageObjects, EachFrameShowsTheCachesEntryForTheNameAndLimitsOfNow) {
    AssetCaches* caches = process_asset_caches();
    image* picture = make_image();
    // The two pictures have different widths, so native.x alone tells which of them a frame has
    // used.
    const std::string wide = grey_png("wide.png", 16, 8), square = grey_png("square.png", 4, 4);
    assign(picture, wide);
    // Draws one frame and returns the texture it put into the mesh. The draw is the point of most
    // calls below; their return value is then ignored.
    auto drawn_texture = [&]() -> Texture* {
        EXPECT_EQ(_image_2d_render_callback(&picture->base.base.base), 0);
        return picture->base.base.mesh_components[0]->material.texture0.TEXTURE;
    };
    auto texture_entry = [&](const std::string& file, int32_t max_width) {
        return texture_cache_get(caches->texture_cache, utf8_string_to_wide(file), max_width, 0, true);
    };
    ASSERT_TRUE(drawn_texture());
    auto first = texture_entry(wide, 0);
    ASSERT_TRUE(first && first->region());

    // The loop makes no lookup of its own, since a lookup would keep the entry fresh by itself.
    // Only the draws can save it from the repeated purges.
    for (int frame = 0; frame < 4; ++frame) {
        caches->texture_cache.purge(2);
        caches->image_cache.purge(2);
        drawn_texture();
    }
    // Comparing with first is meaningful because that handle is still held: a new entry cannot
    // take over the same address.
    EXPECT_EQ(texture_entry(wide, 0), first) << "drawn every frame, the entry never aged out";

    *picture->filename = string(utf8_string_to_wide(square).c_str());  // rewritten without the setter
    drawn_texture();
    // Native went from 16 to 4 without the setter, so the draw must compare the text of the name
    // and not just the pointer to it.
    EXPECT_EQ(picture->base.native.x, 4.0f) << "the frame follows the name's new text";
    EXPECT_TRUE(texture_entry(square, 0)->region());

    // Written directly, with no setter call. The 4 x 4 picture has to be reduced to a width of 2
    // by the next frame.
    picture->max_width = 2;
    drawn_texture();
    EXPECT_EQ(picture->base.native.x, 2.0f) << "the frame follows the new limit";
    auto limited = texture_entry(square, 2);
    ASSERT_TRUE(limited->region());

    // The removed entry lives on while held here; the frame still asks the cache again.
    ASSERT_TRUE(caches->texture_cache.remove(utf8_string_to_wide(square)));
    // If the object kept the entry of its last frame, this draw would succeed from it and leave
    // the cache without a new entry.
    drawn_texture();
    auto again = texture_entry(square, 2);
    ASSERT_TRUE(again && again->region()) << "the draw stored a new entry";
    // The old entry is still held in limited, so two different handles prove that the cache made a
    // new one.
    EXPECT_NE(again, limited);
    const texture& drawn = picture->base.base.mesh_components[0]->material.texture0;
    EXPECT_EQ(drawn.EXTENT.x, again->region()->uv[0]);
    EXPECT_EQ(drawn.EXTENT.y, again->region()->uv[1]);
    // Both regions exist at the same time and cannot share a place, so at least one coordinate of
    // the lower-left corner differs. That shows the mesh uses the new region.
    EXPECT_TRUE(drawn.EXTENT.x != limited->region()->uv[0] || drawn.EXTENT.y != limited->region()->uv[1]);
}

TEST_F(ImageObjects, DeferredLoadingWaitsForTheFirstDraw) {
    image* picture = make_image();
    // Set before the assignment, which otherwise loads a synchronous object immediately.
    picture->defer_loading = true;
    assign(picture, plain_png());
    EXPECT_EQ(picture->base.native.x, 0.0f);
    EXPECT_EQ(picture->base.native.y, 0.0f);
    // One call both loads the picture and draws it: this object is not async, so the first draw
    // waits for the load and answers 0.
    EXPECT_EQ(_image_2d_render_callback(&picture->base.base.base), 0);
    // The draw clears the flag, so later assignments on this object load at once again unless it
    // is set anew.
    EXPECT_FALSE(picture->defer_loading);
    EXPECT_EQ(picture->base.native.x, 16.0f);
}

TEST_F(ImageObjects, MissingAndBrokenFilesDrawNothing) {
    {
        // The inner block closes the stream, so the bytes are on disk before the loader reads the
        // file.
        std::ofstream broken(folder.file("broken.png"), std::ios::binary);
        // A correct PNG signature followed by text gets past a check of the first bytes and fails
        // only in the decoder. The missing file covers the failure before that.
        broken << "\x89PNG\r\n\x1a\nnot really";
    }
    const std::string files[] = {folder.file("missing.png"), folder.file("broken.png")};
    for (const std::string& file : files) {
        image* picture = make_image();
        assign(picture, file);
        EXPECT_EQ(_image_2d_render_callback(&picture->base.base.base), -1) << file;
        // A failed load goes back to state 0. Staying at 1 would report loading for a picture that
        // will never come.
        EXPECT_EQ(picture->state, 0) << file;
        EXPECT_EQ(picture->base.native.x, 0.0f) << file;
        EXPECT_EQ(picture->base.base.mesh_component_count, 0) << file;
        EXPECT_FALSE(save_as__b__PZ5imagePZ6stringf(picture, text(folder.file("out.png")), 1.0f)) << file;
        // The failed load left the size at 0, where every point is outside. With a size of 10 x 10
        // the point (1, 1) is inside, so the answer has to come from the missing picture.
        picture->base.size = {10, 10};
        // Forces the hit test to try building a mask, which is the step that needs the file.
        picture->hit_mask_dirty = true;
        EXPECT_FALSE(image_hit_test(&picture->base.base.base, 1, 1)) << file;
    }
    layer->dispatch_events();
    EXPECT_EQ(g_loads, 0);
    EXPECT_FALSE(std::filesystem::exists(folder.file("out.png")));
}

// ---- Geometry ----

// A region whose picture lies in u 0.1-0.9 and v 0.2-0.8: u then v of the picture's lower-left,
// lower-right, upper-left and upper-right corners.
const float kUv[8] = {0.1f, 0.2f, 0.9f, 0.2f, 0.1f, 0.8f, 0.9f, 0.8f};

struct Corner {
    float x, y, u, v;
};

// The float comparison allows for rounding, because the cropped and sliced coordinates are
// calculated. The text names the case and vertex in a failure.
void expect_vertex(const mesh_component& c, int32_t i, const Corner& want, const std::string& what) {
    EXPECT_FLOAT_EQ(c.vertices[i].position.x, want.x) << what << " vertex " << i;
    EXPECT_FLOAT_EQ(c.vertices[i].position.y, want.y) << what << " vertex " << i;
    EXPECT_FLOAT_EQ(c.vertices[i].uv.x, want.u) << what << " vertex " << i;
    EXPECT_FLOAT_EQ(c.vertices[i].uv.y, want.v) << what << " vertex " << i;
}

TEST_F(ImageObjects, PlainAndReflectedQuads) {
    auto* reflected = make<image_reflected>(TYPE_IMAGE_REFLECTED, C1__v__PZ15image_reflected);
    reflected->base.base.size = {40, 20};
    // In order: gap, min_alpha, max_alpha, scale. With a height of 20 the mirror starts at 20 + 4
    // = 24 and is 20 * 0.5 = 10 high, so it ends at 34.
    reflected->reflection = {4, 10, 300, 0.5f};  // max_alpha beyond a byte: clamped
    // The geometry is written from the coordinates alone, so these tests pass no texture and need
    // no cache or loaded file.
    ASSERT_TRUE(image_write_geometry(&reflected->base, ImageGeometry::REFLECTED, kUv, nullptr, false));
    const mesh_component& c = *reflected->base.base.base.mesh_components[0];
    ASSERT_EQ(c.vertex_count, 8);
    ASSERT_EQ(c.index_count, 12);
    // The first four vertices are the picture, the last four its mirror. In the mirror the v
    // values are swapped: its near edge at y 24 shows the picture's lower edge, 0.2.
    const Corner want[8] = {{0, 20, 0.1f, 0.2f},  {0, 0, 0.1f, 0.8f},   {40, 0, 0.9f, 0.8f},   {40, 20, 0.9f, 0.2f},
                            {0, 34, 0.1f, 0.8f},  {0, 24, 0.1f, 0.2f},  {40, 24, 0.9f, 0.2f},  {40, 34, 0.9f, 0.8f}};
    for (int32_t i = 0; i < 8; ++i) expect_vertex(c, i, want[i], "reflected");
    // Two triangles per quad. The second six are the first six plus 4, pointing at the mirror's
    // vertices.
    const uint16_t indices[12] = {0, 2, 1, 0, 3, 2, 4, 6, 5, 4, 7, 6};
    for (int32_t i = 0; i < 12; ++i) EXPECT_EQ(c.indices[i], indices[i]);
    EXPECT_EQ(c.vertices[0].color, 0xFFFFFFFFu);
    // Alpha is the lowest byte of the colour, so a min_alpha of 10 appears as 0A. The 300 given as
    // max_alpha becomes FF on the near edge.
    EXPECT_EQ(c.vertices[4].color, 0xFFFFFF0Au) << "far edge: min_alpha";
    EXPECT_EQ(c.vertices[5].color, 0xFFFFFFFFu) << "near edge: max_alpha";
    EXPECT_FLOAT_EQ(c.material.texture0.EXTENT.y, 0.2f);

    image* plain = make_image();
    plain->base.size = {40, 20};
    ASSERT_TRUE(image_write_geometry(plain, ImageGeometry::PLAIN, kUv, nullptr, false));
    const mesh_component& p = *plain->base.base.mesh_components[0];
    ASSERT_EQ(p.vertex_count, 4);
    // The plain kind must produce exactly the first quad of the reflected one, so the same table
    // is used.
    for (int32_t i = 0; i < 4; ++i) expect_vertex(p, i, want[i], "plain");
}

// The picture is scaled until it covers the box and the overhang is cut off through the texture
// coordinates. The vertices keep to the edges of the box.
TEST_F(ImageObjects, RectCropCoversTheBoxKeepingTheAspectRatio) {
    struct Case {
        const char* what;
        vec2 native, size;
        int32_t valign, align;
        float u_lo, v_lo, u_hi, v_hi;
    };
    // In the first case 100 x 100 must grow to 200 x 200 to cover a 200 x 100 box, so half its
    // height shows. Half of the v span of 0.6 is 0.3: top gives 0.5 to 0.8, bottom 0.2 to 0.5,
    // centre 0.35 to 0.65.
    const Case cases[] = {
            // A box twice as wide as the picture's aspect: half of the v range is visible.
            {"wide box, top", {100, 100}, {200, 100}, IMAGE_VALIGN_TOP, IMAGE_ALIGN_LEFT, 0.1f, 0.5f, 0.9f, 0.8f},
            {"wide box, bottom", {100, 100}, {200, 100}, IMAGE_VALIGN_BOTTOM, IMAGE_ALIGN_LEFT, 0.1f, 0.2f, 0.9f, 0.5f},
            {"wide box, centre", {100, 100}, {200, 100}, IMAGE_VALIGN_CENTRE, IMAGE_ALIGN_LEFT, 0.1f, 0.35f, 0.9f, 0.65f},
            // A tall box: half of the u range is visible.
            {"tall box, left", {100, 100}, {50, 100}, IMAGE_VALIGN_TOP, IMAGE_ALIGN_LEFT, 0.1f, 0.2f, 0.5f, 0.8f},
            {"tall box, right", {100, 100}, {50, 100}, IMAGE_VALIGN_TOP, IMAGE_ALIGN_RIGHT, 0.5f, 0.2f, 0.9f, 0.8f},
            {"tall box, centre", {100, 100}, {50, 100}, 0, 7, 0.3f, 0.2f, 0.7f, 0.8f},
            // A wide picture in a square box: the middle half of its width.
            {"wide picture", {200, 100}, {100, 100}, IMAGE_VALIGN_CENTRE, IMAGE_ALIGN_CENTRE, 0.3f, 0.2f, 0.7f, 0.8f},
            // A tall picture in a square box: the middle half of its height.
            {"tall picture", {100, 200}, {100, 100}, IMAGE_VALIGN_CENTRE, IMAGE_ALIGN_CENTRE, 0.1f, 0.35f, 0.9f, 0.65f},
            {"same aspect", {100, 50}, {300, 150}, IMAGE_VALIGN_TOP, IMAGE_ALIGN_RIGHT, 0.1f, 0.2f, 0.9f, 0.8f},
    };
    for (const Case& k : cases) {
        auto* rect = make<image_rect>(TYPE_IMAGE_RECT, C1__v__PZ10image_rect);
        auto* mirrored = make<image_rect_reflected>(TYPE_IMAGE_RECT_REFLECTED, C1__v__PZ20image_rect_reflected);
        // Both kinds get the same sizes and alignment, because the mirrored one must crop its
        // upright half exactly as the plain one does.
        rect->base.base.native = mirrored->base.base.native = k.native;
        rect->base.base.size = mirrored->base.base.size = k.size;
        rect->alignment = mirrored->alignment = {k.valign, k.align};
        ASSERT_TRUE(image_write_geometry(&rect->base, ImageGeometry::RECT, kUv, nullptr, false));
        ASSERT_TRUE(image_write_geometry(&mirrored->base, ImageGeometry::RECT_REFLECTED, kUv, nullptr, false));
        const mesh_component& c = *rect->base.base.base.mesh_components[0];
        const mesh_component& m = *mirrored->base.base.base.mesh_components[0];
        const Corner want[4] = {{0, k.size.y, k.u_lo, k.v_lo},
                                {0, 0, k.u_lo, k.v_hi},
                                {k.size.x, 0, k.u_hi, k.v_hi},
                                {k.size.x, k.size.y, k.u_hi, k.v_lo}};
        for (int32_t i = 0; i < 4; ++i) {
            expect_vertex(c, i, want[i], k.what);
            expect_vertex(m, i, want[i], std::string(k.what) + " (reflected)");
        }
        // The mirror shows the cropped part upside down.
        expect_vertex(m, 4, {0, 2 * k.size.y, k.u_lo, k.v_hi}, std::string(k.what) + " (mirror)");
        // With the default gap of 0 the near edge of the mirror lies on the box's lower edge. It
        // repeats the v value found there, so picture and mirror join without a jump.
        expect_vertex(m, 6, {k.size.x, k.size.y, k.u_hi, k.v_lo}, std::string(k.what) + " (mirror)");
        // The visible part, in picture pixels, has the box's aspect ratio; the extent is uncropped.
        const float shown_w = (k.u_hi - k.u_lo) / 0.8f * k.native.x, shown_h = (k.v_hi - k.v_lo) / 0.6f * k.native.y;
        // For the first case the full u span shows 100 pixels and 0.3 of the 0.6 v span shows 50.
        // Their ratio of 2 equals 200 / 100, so nothing is stretched.
        EXPECT_NEAR(shown_w / shown_h, k.size.x / k.size.y, 1e-4) << k.what;
        EXPECT_FLOAT_EQ(c.material.texture0.EXTENT.x, 0.1f) << k.what;
        EXPECT_FLOAT_EQ(c.material.texture0.EXTENT.w, 0.8f) << k.what;
    }
}

// The four corners keep their pixel size while the middle parts take up the rest. The cases
// include boxes too small for the two opposite slices.
TEST_F(ImageObjects, SlicerCornersKeepTheirPixelSize) {
    struct Case {
        const char* what;
        vec2 size;
        float xs[4], ys[4];
        vec2 contents_position, contents_size;
    };
    // Stretched: the inner edges are at 8 and 100 - 12 = 88, leaving 80 for the contents. At a
    // width of 15 the slices need 20, so both inner edges meet in the middle at 7.5 and the
    // contents width is 0. A height of 6 against 4 + 4 meets at 3 in the same way.
    const Case cases[] = {
            {"stretched", {100, 60}, {0, 8, 88, 100}, {60, 56, 4, 0}, {8, 4}, {80, 52}},
            {"narrower than the side slices", {15, 60}, {0, 7.5f, 7.5f, 15}, {60, 56, 4, 0}, {7.5f, 4}, {0, 52}},
            {"lower than the top and bottom slices", {100, 6}, {0, 8, 88, 100}, {6, 3, 3, 0}, {8, 3}, {80, 0}},
    };
    for (const Case& k : cases) {
        auto* slicer = make<image_slicer>(TYPE_IMAGE_SLICER, C1__v__PZ12image_slicer);
        slicer->base.base.native = {32, 16};
        slicer->base.base.size = k.size;
        // Left and right differ, so swapping them would move the inner edges. Top and bottom are
        // equal and cannot show such a swap.
        slicer->slice_left = 8;
        slicer->slice_right = 12;
        slicer->slice_top = 4;
        slicer->slice_bottom = 4;
        ASSERT_TRUE(image_write_geometry(&slicer->base, ImageGeometry::SLICER, kUv, nullptr, true));
        const mesh_component& c = *slicer->base.base.base.mesh_components[0];
        // A grid of 4 x 4 vertices forms nine cells, and two triangles for each cell make 9 * 6 =
        // 54 indices.
        ASSERT_EQ(c.vertex_count, 16);
        ASSERT_EQ(c.index_count, 54);
        // Texture fractions of the slices: 8/32 and 20/32 across, 4/16 and 12/16 up.
        const float us[4] = {0.1f, 0.1f + 0.8f * 0.25f, 0.1f + 0.8f * 0.625f, 0.9f};
        const float vs[4] = {0.2f, 0.2f + 0.6f * 0.25f, 0.2f + 0.6f * 0.75f, 0.8f};
        // Vertices run left to right within a row, and the rows go from the bottom of the box to
        // the top: row 0 has the largest y and the lowest v.
        for (int32_t i = 0; i < 4; ++i)
            for (int32_t j = 0; j < 4; ++j) expect_vertex(c, 4 * i + j, {k.xs[j], k.ys[i], us[j], vs[i]}, k.what);
        for (int32_t n = 0; n < 54; ++n) EXPECT_LT(c.indices[n], 16) << k.what;
        EXPECT_EQ(c.indices[0], 0);
        // The first cell ends at its upper-left vertex, which is the first one of row 1: 4 * 1 + 0
        // = 4. The last cell ends at row 3, column 2: 4 * 3 + 2 = 14.
        EXPECT_EQ(c.indices[5], 4);
        EXPECT_EQ(c.indices[53], 14) << "last cell's second triangle ends at its upper-left vertex";
        EXPECT_EQ(slicer->contents_position.x, k.contents_position.x) << k.what;
        EXPECT_EQ(slicer->contents_position.y, k.contents_position.y) << k.what;
        EXPECT_EQ(slicer->contents_size.x, k.contents_size.x) << k.what;
        EXPECT_EQ(slicer->contents_size.y, k.contents_size.y) << k.what;
        EXPECT_FALSE(c.material.texture0.has_mipmaps) << "the frame is drawn without mipmaps";
    }
}

// ---- Hit mask ----

TEST_F(ImageObjects, HitMaskFollowsTheAlphaThresholds) {
    struct Case {
        uint32_t kind;
        uint8_t value;
        bool hit;
    };
    // Each kind is tested on both sides of its threshold. Alpha must be above 64 for an RGBA pixel
    // to be hit, and the value above 60 for a grey one.
    const Case cases[] = {{IMAGE_RGBA, 64, false}, {IMAGE_RGBA, 65, true}, {IMAGE_RGBA, 0, false},
                          {IMAGE_GREY, 60, false}, {IMAGE_GREY, 61, true}};
    for (const Case& k : cases) {
        // The tested value sits in the top-left pixel only; every other pixel is clear.
        ImageData picture;
        ASSERT_TRUE(picture.init(k.kind, 3, 2));
        // Everything starts at 255 so that the colour channels are high. A mask that read one of
        // them instead of alpha would report hits in clear pixels.
        for (int32_t i = 0; i < picture.byte_length; ++i) picture.pixels[i] = 255;
        // The byte that decides is the last one of a pixel: offset 3 for RGBA and 0 for grey.
        const int32_t bpp = picture.bytes_per_pixel, check = bpp - 1;
        for (int32_t p = 0; p < 6; ++p) picture.pixels[p * bpp + check] = 0;
        // Three pixels make up the lower row, so pixel 3 is the first one of the upper row. The
        // mask is asked with y counted from the top, where this is (0, 0).
        picture.pixels[3 * bpp + check] = k.value;  // stored row 1 is the top row
        ImageHitMask* mask = image_hit_mask_build(picture);
        ASSERT_TRUE(mask);
        EXPECT_EQ(image_hit_mask_test(mask, 0, 0), k.hit) << "kind " << k.kind << " value " << int(k.value);
        EXPECT_FALSE(image_hit_mask_test(mask, 0, 1));
        // Column 3 is one past the last, and the mask must answer false there instead of reading
        // the next row.
        EXPECT_FALSE(image_hit_mask_test(mask, 3, 0)) << "outside";
        // The mask is built separately from the picture, so each is released on its own.
        image_hit_mask_free(mask);
        picture.release_pixels();
    }
    ImageData rgb;
    ASSERT_TRUE(rgb.init(IMAGE_RGB, 2, 2));
    // Without alpha or a single grey channel there is nothing to test against. The null result is
    // a normal answer that callers must expect.
    EXPECT_EQ(image_hit_mask_build(rgb), nullptr) << "three channels: no mask";
    rgb.release_pixels();
}

TEST_F(ImageObjects, PreciseHitTestScalesThePointToThePicture) {
    // 4 x 4 picture: only its right half (columns 2, 3) is opaque.
    std::string file = write_png(folder.file("half.png"), IMAGE_RGBA, 4, 4, [](int32_t c, int32_t, int32_t b) {
        // Only alpha depends on the column. The colour bytes are the same everywhere, so they
        // cannot be what separates the two halves.
        return static_cast<uint8_t>(b == 3 ? (c >= 2 ? 255 : 0) : 128);
    });
    image* picture = make_image();
    assign(picture, file);
    // Replaces the 8 x 8 size over a 4 x 4 picture: each picture pixel covers two units, and a
    // point has to be halved before the mask is asked.
    picture->base.size = {8, 8};  // drawn at twice its size
    // Moves the object to (100, 50), so a point must first be brought back into the object's own
    // coordinates.
    picture->base.base.world_matrix = mat4_translation(100, 50, 0);
    picture->base.base.hit_detection_mode = HIT_CALLBACK_MODE;
    struct Case {
        float x, y;
        bool hit;
    };
    // 103.9 becomes 3.9 and then 1.95, which is the clear column 1. 104 becomes exactly 2, the
    // first opaque column. 108 and 99 lie outside the box, whose right edge does not belong to it.
    const Case cases[] = {{100.5f, 50.5f, false}, {103.9f, 57, false}, {104, 50, true}, {107.9f, 57.9f, true},
                          {108, 52, false}, {99, 52, false}};
    for (const Case& k : cases)
        EXPECT_EQ(image_hit_test(&picture->base.base.base, k.x, k.y), k.hit) << k.x << ", " << k.y;
    // The first test built the mask and cleared the mark, so the points after it used the stored
    // one.
    EXPECT_FALSE(picture->hit_mask_dirty);
    EXPECT_TRUE(picture->hit_mask);

    picture->is_alpha_tested = false;
    // The field alone is not enough: the setter is what drops the mask, as the last check of this
    // test shows.
    on_set_is_alpha_tested__v__PZ5image(picture);
    // The same point missed at the start of the table, so only the changed setting can explain the
    // hit.
    EXPECT_TRUE(image_hit_test(&picture->base.base.base, 100.5f, 50.5f)) << "no alpha test: the whole picture";
    EXPECT_FALSE(picture->hit_mask);
}

TEST_F(ImageObjects, HitMaskMatchesAReducedPicture) {
    // 8 x 8 picture shown reduced to 4 x 4 by max_width: the mask is built at the drawn size.
    std::string file = write_png(folder.file("big.png"), IMAGE_RGBA, 8, 8, [](int32_t c, int32_t, int32_t b) {
        return static_cast<uint8_t>(b == 3 ? (c >= 4 ? 255 : 0) : 128);
    });
    image* picture = make_image();
    // Both limits are in place before the assignment, so the synchronous load already brings the
    // reduced picture.
    picture->max_width = 4;
    picture->max_height = 4;
    assign(picture, file);
    ASSERT_EQ(picture->base.native.x, 4.0f);
    EXPECT_FALSE(image_hit_test(&picture->base.base.base, 0.5f, 3.5f));
    // Column 3 is opaque in the reduced picture but clear in the file, where the opaque part
    // starts at column 4. A mask of the full picture asked without scaling would miss here.
    EXPECT_TRUE(image_hit_test(&picture->base.base.base, 3.5f, 3.5f)) << "the last column of the reduced picture";
    // The object keeps its mask as an untyped pointer, so the type has to be given back before the
    // size can be read.
    const auto* mask = static_cast<const ImageHitMask*>(picture->hit_mask);
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->width, 4);
    EXPECT_EQ(mask->height, 4);
}

// ---- save_as ----

TEST_F(ImageObjects, SaveAsWritesThePictureAtTheObjectsLimits) {
    image* picture = make_image();
    assign(picture, plain_png());
    // A null name is refused although the picture is loaded and could be written.
    EXPECT_FALSE(save_as__b__PZ5imagePZ6stringf(picture, nullptr, 1.0f));
    EXPECT_FALSE(save_as__b__PZ5imagePZ6stringf(picture, text(""), 1.0f));
    struct Case {
        int32_t max_width;
        const char* file;
        int32_t width, height;
    };
    // A limit of 0 means none, which gives the full 16 x 8. A max_width of 8 halves the width, and
    // the height follows to 4 to keep the proportions.
    const Case cases[] = {{0, "copy.png", 16, 8}, {8, "small.png", 8, 4}};
    for (const Case& c : cases) {
        // Changed without a new assignment, so save_as has to go by the limit at the time of the
        // call and not by the picture loaded earlier.
        picture->max_width = c.max_width;
        ASSERT_TRUE(save_as__b__PZ5imagePZ6stringf(picture, text(folder.file(c.file)), 1.0f)) << c.file;
        // Decodes the file again, so the sizes checked are those really written and not the
        // object's own fields.
        ImageData* saved = read_picture(folder.file(c.file));
        ASSERT_TRUE(saved) << c.file;
        EXPECT_EQ(saved->width, c.width) << c.file;
        EXPECT_EQ(saved->height, c.height) << c.file;
        // read_picture hands its result over to the caller, so each round destroys its own copy.
        image_data_destroy(saved);
    }
}

}  // namespace
