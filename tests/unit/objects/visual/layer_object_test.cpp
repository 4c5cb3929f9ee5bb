// The layer object: a second module loaded into a contained layer that starts paused until play,
// its flags forwarded, evaluations and queries answered by the contained layer, and what happens
// without a file or with one that does not load.
#include "objects/visual/layer_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "helpers/layer_fixture.h"
#include "helpers/script_strings.h"
#include "helpers/temp_folder.h"
#include "host/loading/script_loading.h"
#include "objects/core/object_exports.h"
#include "support/core/layers.h"
#include "support/core/symbol_names.h"

namespace {

// The second module: a global main sets, two top-level objects, one with a child.
const char* const kModule =
        "int started = 0\n"
        "define object node\n"
        "end\n"
        "instance node first\n"
        "  instance node inner\n"
        "  end\n"
        "end\n"
        "instance node second\n"
        "end\n"
        "started = 7\n";

bool load(Layer* target, const std::u16string& path) { return load_script(*target, path) == ScriptLoad::LOADED; }
void on_init(Layer* target) { run_on_init(*target); }
int32_t main_of(Layer* target) { return run_main(*target); }
int32_t eval_text(Layer* target, const std::string& text) { return eval_in_layer(*target, text); }
int32_t fps() { return 30; }
vec2 window_size() { return vec2{640, 480}; }

class LayerObject : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        saved_hooks = layer_object_hooks();
        set_layer_object_hooks({load, on_init, main_of, eval_text, fps, window_size});
        std::ofstream(folder.file("module.u")) << kModule;
    }
    void TearDown() override {
        // Take out and destroy the layers the objects registered (and only those).
        GcVector<Layer*> taken;
        ASSERT_TRUE(layers()->take_all(&taken));
        for (Layer* contained : taken)
            if (std::find(made.begin(), made.end(), contained) == made.end()) layers()->add(contained);
        for (Layer* contained : made) {
            forget_loaded_script(contained);
            delete contained;
        }
        set_layer_object_hooks(saved_hooks);
        LayerFixture::TearDown();
    }

    // A constructed layer object in the test layer, named as given.
    struct layer* make_layer_object(const char* name = nullptr) {
        auto* made_object = reinterpret_cast<struct layer*>(make_object(TYPE_LAYER, name, sizeof(struct layer)));
        C1__v__PZ5layer(made_object);
        made_object->base.base.base.NAMEREF = name ? symbol_id(name) : -1;
        made_object->base.base.base.type = TYPE_LAYER;
        layer->tree_add(nullptr, &made_object->base.base.base);
        return made_object;
    }

    // Assigns filename; the contained layer it makes is destroyed at the end of the test.
    Layer* assign(struct layer* target, const std::string& file) {
        target->filename = text(file);
        on_set_filename__v__PZ5layer(target);
        set_current_layer(layer);
        if (target->CONTAINED_LAYER) made.push_back(target->CONTAINED_LAYER);
        return target->CONTAINED_LAYER;
    }

    bool registered(Layer* target) {
        GcVector<Layer*> all = layers()->snapshot();
        return std::find(all.begin(), all.end(), target) != all.end();
    }

    std::vector<std::string> names(MAP* array) {
        std::vector<std::string> out;
        for (int32_t i = 0; i < length__i__PZ3map(array); ++i) {
            auto* obj = *static_cast<object**>(i32_ix__Pv__PPZ3mapii(&array, 0, i));
            out.push_back(string_to_utf8(nameof__PZ6string__PZ6object(obj)));
        }
        return out;
    }

    LayerObjectHooks saved_hooks;
    ScratchFolder folder;
    ScriptStrings text;
    std::vector<Layer*> made;
};

TEST_F(LayerObject, WithoutAFileOnlyTheStateChanges) {
    struct layer* nested = make_layer_object();
    EXPECT_EQ(nested->base.size.x, 640.0f) << "sized like the main window";
    EXPECT_EQ(nested->base.native.y, 480.0f);
    EXPECT_TRUE(nested->active);
    EXPECT_EQ(nested->state, 0);
    EXPECT_EQ(eval__i__PZ5layerPZ6string(nested, text("int x = 1")), -1);
    EXPECT_EQ(eval__i__PZ5layerPZ6string(nullptr, text("int x = 1")), -1);
    EXPECT_EQ(children__PA_PZ6object__PZ5layer(nested), nullptr);
    EXPECT_EQ(siblings_if_nameof__PA_PZ6object__PZ5layerPZ6string(nested, text("first")), nullptr);
    EXPECT_EQ(hit__PA_PZ6object__PZ5layerff(nested, 1, 1), nullptr);
    EXPECT_EQ(layer_object_forward_visible(nested), -1);
    play__v__PZ5layer(nested);
    EXPECT_EQ(nested->state, LAYER_OBJECT_PLAYING);
    stop__v__PZ5layer(nested);
    EXPECT_EQ(nested->state, LAYER_OBJECT_STOPPED);
    EXPECT_EQ(nested->CONTAINED_LAYER, nullptr);
    EXPECT_EQ(current_layer(), layer);
}

TEST_F(LayerObject, ALoadedModuleRunsItsMainAndStaysPausedUntilPlay) {
    struct layer* nested = make_layer_object("inset");
    Layer* contained = assign(nested, folder.file("module.u"));
    ASSERT_NE(contained, nullptr);
    EXPECT_NE(contained, layer);
    EXPECT_EQ(current_layer(), layer) << "the caller's layer is current again";
    EXPECT_TRUE(registered(contained));
    EXPECT_TRUE(contained->paused());
    EXPECT_EQ(contained->module_name, "inset");
    auto* started = static_cast<int32_t*>(loaded_symbol(*contained, "started"));
    ASSERT_NE(started, nullptr);
    EXPECT_EQ(*started, 7) << "main ran";

    EXPECT_EQ(names(children__PA_PZ6object__PZ5layer(nested)), (std::vector<std::string>{"first", "inner", "second"}));
    EXPECT_EQ(names(siblings__PA_PZ6object__PZ5layer(nested)), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(names(children_if_nameof__PA_PZ6object__PZ5layerPZ6string(nested, text("inner"))),
              (std::vector<std::string>{"inner"}));
    EXPECT_EQ(names(siblings_if_typeof__PA_PZ6object__PZ5layerPZ6string(nested, text("node"))),
              (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(children_if_typeof__PA_PZ6object__PZ5layerPZ6string(nested, text("leaf")), nullptr);

    EXPECT_EQ(eval__i__PZ5layerPZ6string(nested, text("started = started + 1")), 0);
    EXPECT_EQ(*started, 8);
    EXPECT_EQ(eval__i__PZ5layerPZ6string(nested, text("started = = 1")), -1);
    EXPECT_EQ(current_layer(), layer);

    play__v__PZ5layer(nested);
    EXPECT_FALSE(contained->paused());
    stop__v__PZ5layer(nested);
    EXPECT_TRUE(contained->paused());

    nested->base.base.visible = false;
    on_set_visible__v__PZ6visobj(&nested->base.base);
    EXPECT_EQ(contained->visible, 0) << "hiding the object hides the contained layer";
    nested->active = false;
    on_set_active__v__PZ5layer(nested);
    EXPECT_EQ(contained->active, 0);
}

TEST_F(LayerObject, PlayBeforeTheLoadStartsTheModuleRunningWithTheObjectsFlags) {
    struct layer* nested = make_layer_object();
    play__v__PZ5layer(nested);
    nested->active = false;
    nested->base.base.visible = false;
    Layer* contained = assign(nested, folder.file("module.u"));
    ASSERT_NE(contained, nullptr);
    EXPECT_FALSE(contained->paused());
    EXPECT_EQ(contained->active, 0);
    EXPECT_EQ(contained->visible, 0);
    EXPECT_EQ(contained->module_name, "(null)");

    Layer* second = assign(nested, folder.file("module.u"));
    EXPECT_NE(second, contained);
    EXPECT_TRUE(registered(contained)) << "the earlier layer goes on running";
    EXPECT_TRUE(registered(second));
}

TEST_F(LayerObject, AModuleThatDoesNotLoadLeavesAnEmptyUnregisteredLayer) {
    std::ofstream(folder.file("broken.u")) << "int = = 3\n";
    for (const char* file : {"broken.u", "missing.u"}) {
        struct layer* nested = make_layer_object();
        Layer* contained = assign(nested, folder.file(file));
        ASSERT_NE(contained, nullptr) << file;
        EXPECT_FALSE(registered(contained)) << file;
        EXPECT_EQ(eval__i__PZ5layerPZ6string(nested, text("int x = 1")), -1) << file;
        EXPECT_EQ(children__PA_PZ6object__PZ5layer(nested), nullptr) << file;
        EXPECT_EQ(layer_object_forward_visible(nested), 0) << file;
        EXPECT_EQ(current_layer(), layer) << file;
    }
}

}  // namespace
