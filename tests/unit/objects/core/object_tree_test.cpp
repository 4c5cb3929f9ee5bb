// The exports of `object`: header and names, tree edits across layers, navigation, arrays, focus.
#include <set>

#include "builtins/native_groups.h"
#include "helpers/layer_fixture.h"
#include "host/startup/runtime_wiring.h"
#include "objects/core/object_exports.h"
#include "helpers/log_capture.h"
#include "support/core/symbol_names.h"

namespace {

// The helpers go through the exported functions rather than the Layer members, so a failure in any
// of those exports also shows up in the tests that build trees with them.
class ObjectExports : public LayerFixture {
protected:
    // An object made the way compiled code makes one: allocated, attached, constructed, named, typed.
    object* construct(object* owner, const char* name, int32_t type = TYPE_OBJECT) {
        auto* obj = reinterpret_cast<object*>(gcmalloc__Pc__i(sizeof(object)));
        // Attaching comes before the constructor call, so the constructor must leave the tree
        // links and the sibling order made here as they are; the tree tests below depend on that.
        Attach__v__PZ6objectPZ6object(owner, obj);
        C1__v__PZ6object(obj);
        rename__v__PZ6objectPKc(obj, name);
        set_ty__v__PZ6objecti(obj, type);
        return obj;
    }

    // Copies an array into a vector so that a whole result is compared at once, order included. It
    // reads keys 0 to length - 1, so the array must be numbered from 0 without gaps.
    std::vector<object*> elements(MAP* array) {
        std::vector<object*> out;
        for (int32_t i = 0; i < length__i__PZ3map(array); ++i)
            out.push_back(*static_cast<object**>(i32_ix__Pv__PPZ3mapii(&array, 0, i)));
        return out;
    }
};

TEST_F(ObjectExports, AFreshObjectIsUnnamedAndOfUnknownType) {
    auto* obj = reinterpret_cast<object*>(gcmalloc__Pc__i(sizeof(object)));
    C1__v__PZ6object(obj);
    EXPECT_EQ(obj->NAMEREF, -1);
    EXPECT_EQ(obj->LAYER, layer);
    EXPECT_EQ(string_to_utf8(nameof__PZ6string__PZ6object(obj)), "(null)");
    EXPECT_EQ(string_to_utf8(typeof__PZ6string__PZ6object(obj)), "(unknown)");
    set_ty__v__PZ6objecti(obj, TYPE_OBJECT);
    EXPECT_EQ(string_to_utf8(typeof__PZ6string__PZ6object(obj)), "object");
    // An object that was never named reads as the text "(null)", while one renamed to the empty
    // name gives a null pointer. The two states must stay distinct.
    rename__v__PZ6objectPZ6string(obj, nullptr);
    EXPECT_EQ(nameof__PZ6string__PZ6object(obj), nullptr) << "the empty name reads as the null string";
    EXPECT_EQ(string_to_utf8(nameof__PZ6string__PZ6object(nullptr)), "(null)");
    EXPECT_EQ(string_to_utf8(typeof__PZ6string__PZ6object(nullptr)), "(null)");
    // The type is a valid one here, so only the layer pointer can cause the "(garbage)" answer.
    object scribbled{-1, reinterpret_cast<Layer*>(obj), TYPE_OBJECT};  // a "layer" that is no layer
    EXPECT_EQ(string_to_utf8(typeof__PZ6string__PZ6object(&scribbled)), "(garbage)");
}

TEST_F(ObjectExports, ConstructionBuildsTheTreeAndQueriesReturnArrays) {
    object* root = construct(nullptr, "root");
    object* a = construct(root, "a");
    object* b = construct(root, "b");
    object* a1 = construct(a, "a1");
    // The list holds all descendants, depth first: a, then a1 below it, then b.
    EXPECT_EQ(elements(children__PA_PZ6object__PZ6object(root)), (std::vector<object*>{a, a1, b}));
    EXPECT_EQ(elements(siblings__PA_PZ6object__PZ6object(a)), (std::vector<object*>{b}));
    EXPECT_EQ(children__PA_PZ6object__PZ6object(b), nullptr) << "nothing found: the null array";
    string* name = string_from_utf8("a1");
    // The filtered search also reaches below the direct children: a1 is a grandchild of root.
    EXPECT_EQ(elements(children_if_nameof__PA_PZ6object__PZ6objectPZ6string(root, name)), (std::vector<object*>{a1}));
    string* type = string_from_utf8("object");
    EXPECT_EQ(elements(siblings_if_typeof__PA_PZ6object__PZ6objectPZ6string(a, type)), (std::vector<object*>{b}));

    EXPECT_EQ(parent__PZ6object__PZ6object(a1), a);
    EXPECT_EQ(parent__PZ6object__PZ6object(root), nullptr);
    // The first and last sibling are counted with the object itself, so b is its own last sibling,
    // whereas the siblings array above leaves out the object asked about.
    EXPECT_EQ(sibling_first__PZ6object__PZ6object(b), a);
    EXPECT_EQ(sibling_last__PZ6object__PZ6object(b), b);
    EXPECT_EQ(sibling_first__PZ6object__PZ6object(root), nullptr) << "top level ends on a sentinel";
    EXPECT_EQ(child_last__PZ6object__PZ6object(root), b);

    // The order under root goes from a, b to b, a, and send_to_back then restores a, b. Later
    // siblings are therefore further forward.
    bring_forward__v__PZ6object(a);
    EXPECT_EQ(child_first__PZ6object__PZ6object(root), b);
    send_to_back__v__PZ6object(a);
    EXPECT_EQ(sibling_next__PZ6object__PZ6object(a), b);

    set_parent__v__PZ6objectPZ6object(a1, b);
    EXPECT_EQ(sibling_previous__PZ6object__PZ6object(a1), nullptr);
    EXPECT_EQ(parent__PZ6object__PZ6object(a1), b);
    remove__v__PZ6objectPZ6object(a, a1);  // not its parent
    EXPECT_EQ(parent__PZ6object__PZ6object(a1), b);
    remove__v__PZ6objectPZ6object(b, a1);
    EXPECT_EQ(parent__PZ6object__PZ6object(a1), nullptr);
    // A null parent alone would not show this, since a top-level object such as root has one too.
    EXPECT_FALSE(layer->in_tree(a1));
    delete__v__PZ6object(a);
    EXPECT_FALSE(layer->in_tree(a));
    EXPECT_EQ(elements(children__PA_PZ6object__PZ6object(root)), (std::vector<object*>{b}));
    // Removing root takes its remaining subtree along, so b leaves the layer's tree without being
    // named.
    remove__v__PZ6object(root);
    EXPECT_FALSE(layer->in_tree(b));
}

TEST_F(ObjectExports, ObjectsOfDifferentLayersAreNeverLinked) {
    Layer* other = new Layer;
    object* here = construct(nullptr, "here");
    // An object belongs to the layer that is current when it is constructed, so the switch
    // surrounds only the making of "there".
    set_current_layer(other);
    object* there = construct(nullptr, "there");
    set_current_layer(layer);
    const std::pair<void (*)(object*, object*), const char*> edits[] = {
        {add__v__PZ6objectPZ6object, "can only add objects to other objects created in the same layer."},
        {set_parent__v__PZ6objectPZ6object, "can only set parent to other objects created in the same layer."},
        {remove__v__PZ6objectPZ6object, "can only remove objects from other objects created in the same layer."},
    };
    for (auto& [edit, message] : edits) {
        // A new capture for each edit keeps the message of one from satisfying the check of the
        // next.
        LogCapture log;
        edit(here, there);
        EXPECT_TRUE(log.contains(message)) << message;
    }
    // Each layer still lists just its own object, so the refused edits moved nothing.
    EXPECT_EQ(layer->children(nullptr).size(), 1u);
    EXPECT_EQ(other->children(nullptr).size(), 1u);
    EXPECT_EQ(other->tree_parent(there), nullptr);
    delete other;
}

TEST_F(ObjectExports, FocusFollowsGrabAndClear) {
    object* a = construct(nullptr, "a");
    object* b = construct(nullptr, "b");
    grab_focus__v__PZ6object(a);
    EXPECT_EQ(focus__PZ6object__v(), a);
    // Focus passes straight from a to b, with no clear in between.
    grab_focus__v__PZ6object(b);
    EXPECT_EQ(focus__PZ6object__v(), b);
    clear_focus__v__v();
    EXPECT_EQ(focus__PZ6object__v(), nullptr);
    grab_focus__v__PZ6object(a);
    lose_focus__v__v();
    EXPECT_EQ(focus__PZ6object__v(), nullptr);
    EXPECT_EQ(layer->queued_events(), 9u) << "two gains of a, a loss of a, a gain of b, a loss of b, a gain and a loss of a";
    layer->dispatch_events();
}

}  // namespace

namespace {

// A stand-in for the visual objects: names say how each object answers.
HitAnswer answer_by_name(object* obj, float x, float) {
    // Only the start of the name counts: "plain_3d_hit" answers as "plain", but "under_hidden"
    // does not answer as "hidden" and would be a hit on its own.
    const std::string& name = symbol_name(obj->NAMEREF);
    if (name.rfind("hidden", 0) == 0) return HitAnswer::HIDDEN;
    if (name.rfind("plain", 0) == 0) return HitAnswer::NOT_VISUAL;
    if (name.rfind("mode0", 0) == 0) return HitAnswer::MISS;
    return x < 100 ? HitAnswer::HIT : HitAnswer::MISS;
}

// Must be set before a hit test reaches a camera, because camera_hits appends it without a check.
object* g_camera_hit = nullptr;
void camera_hits(Layer*, object*, float, float, GcVector<object*>* out) { out->push_back(g_camera_hit); }

TEST_F(ObjectExports, HitListsTheObjectsUnderThePointFrontMostFirst) {
    EXPECT_EQ(hit__PA_PZ6object__ff(10, 10), nullptr) << "without visual objects nothing is hit";
    set_visual_hit_test({answer_by_name, camera_hits});
    object* back = construct(nullptr, "back");
    object* zero = construct(nullptr, "mode0");
    object* child = construct(zero, "child");
    object* hidden = construct(nullptr, "hidden");
    construct(hidden, "under_hidden");
    object* plain = construct(nullptr, "plain");
    object* camera = construct(plain, "camera", TYPE_VISOBJ_CAMERA);
    g_camera_hit = construct(nullptr, "plain_3d_hit");
    vec2 point{10, 10};
    // Later objects are in front, and the camera's own hit comes before the camera. "mode0" and
    // "plain" are left out while their children are still tested; "hidden" drops its whole
    // subtree, so "under_hidden" is absent. g_camera_hit answers NOT_VISUAL itself and is listed
    // only through the camera.
    EXPECT_EQ(elements(hit__PA_PZ6object__Z4vec2(&point)), (std::vector<object*>{g_camera_hit, camera, child, back}));
    // At x = 500 the camera misses as well, and then its 3D hit is not listed either.
    EXPECT_EQ(hit__PA_PZ6object__ff(500, 10), nullptr);
    wire_runtime();  // back to the wired hit test
}

TEST_F(ObjectExports, TheGlobalFocusFunctionsAreDeclaredUnderTheirExportNames) {
    register_object_focus_functions(*layer);
    // A set makes the comparison independent of the order in which the layer returns the function
    // ids. Overloads share a plain name, so only the mangled names tell them apart.
    std::set<std::string> mangled;
    for (const char* name : {"grab_focus", "focus", "clear_focus", "lose_focus", "hit"})
        for (int32_t id : layer->functions_named(name))
            if (layer->type_record(id)->native_address) mangled.insert(layer->type_record(id)->mangled);
    // grab_focus is also the object class's method, hit also the layer class's.
    EXPECT_EQ(mangled, (std::set<std::string>{"grab_focus__v__v", "grab_focus__v__PZ6object", "focus__PZ6object__v", "clear_focus__v__v",
                                              "lose_focus__v__v", "hit__PA_PZ6object__Z4vec2",
                                              "hit__PA_PZ6object__ff", "hit__PA_PZ6object__PZ5layerZ4vec2",
                                              "hit__PA_PZ6object__PZ5layerff"}));
}

}  // namespace
