// The layer's object tree: moves with subtrees, removal, neighbours, reordering, queries, lookup
// by name and type, and the printout.
#include <sstream>

#include "helpers/layer_fixture.h"
#include "helpers/log_capture.h"
#include "host/startup/runtime_wiring.h"
#include "support/core/runtime_switches.h"
#include "support/core/type_queries.h"

namespace {

class LayerTree : public LayerFixture {
protected:
    std::vector<object*> list(const GcVector<object*>& v) { return {v.begin(), v.end()}; }
};

TEST_F(LayerTree, AddingMovesTheWholeSubtreeAndUnknownParentsMeanTopLevel) {
    object *a = make_object(TYPE_OBJECT, "a"), *b = make_object(TYPE_OBJECT, "b"), *c = make_object(TYPE_OBJECT, "c"),
           *d = make_object(TYPE_OBJECT, "d"), *outside = make_object(TYPE_OBJECT, "outside");
    layer->tree_add(nullptr, a);
    layer->tree_add(nullptr, b);
    layer->tree_add(a, c);
    layer->tree_add(c, d);
    EXPECT_EQ(list(layer->children(nullptr)), (std::vector<object*>{a, c, d, b}));

    layer->tree_add(b, c);  // c moves with d
    EXPECT_TRUE(layer->children(a).empty());
    EXPECT_EQ(list(layer->children(b)), (std::vector<object*>{c, d}));
    EXPECT_EQ(layer->tree_parent(d), c);

    layer->tree_add(outside, d);  // a parent that is not in the tree: top level, at the end
    EXPECT_EQ(list(layer->siblings(nullptr)), (std::vector<object*>{a, b, d}));
    EXPECT_EQ(layer->tree_parent(d), nullptr);

    // Moving an object under its own descendant would cut the subtree loose: refused.
    layer->tree_add(c, b);
    EXPECT_EQ(layer->tree_parent(c), b);
    EXPECT_EQ(list(layer->children(nullptr)), (std::vector<object*>{a, b, c, d}));
}

TEST_F(LayerTree, RemovalTakesDescendantsAlongAndChecksTheParent) {
    object *a = make_object(TYPE_OBJECT, "a"), *b = make_object(TYPE_OBJECT, "b"), *c = make_object(TYPE_OBJECT, "c"),
           *d = make_object(TYPE_OBJECT, "d");
    layer->tree_add(nullptr, a);
    layer->tree_add(nullptr, b);
    layer->tree_add(a, c);
    layer->tree_add(c, d);

    layer->tree_remove_child(b, c);  // not c's parent
    EXPECT_EQ(layer->tree_parent(c), a);
    layer->tree_remove_child(nullptr, c);  // c is not top-level
    EXPECT_TRUE(layer->in_tree(c));

    layer->tree_remove_child(a, c);
    EXPECT_FALSE(layer->in_tree(c));
    EXPECT_FALSE(layer->in_tree(d));
    EXPECT_EQ(list(layer->children(nullptr)), (std::vector<object*>{a, b}));
    EXPECT_TRUE(layer->children_if_nameof(nullptr, u"d").empty());
    EXPECT_EQ(layer->tree_parent(d), nullptr);

    layer->tree_remove_child(nullptr, b);  // top-level with a null parent
    layer->tree_remove(a);
    EXPECT_TRUE(layer->children(nullptr).empty());
    layer->tree_remove(a);  // no node: nothing
}

TEST_F(LayerTree, NeighboursAndTheTopLevelSentinels) {
    object *p = make_object(TYPE_OBJECT), *x = make_object(TYPE_OBJECT), *y = make_object(TYPE_OBJECT),
           *z = make_object(TYPE_OBJECT), *q = make_object(TYPE_OBJECT);
    layer->tree_add(nullptr, p);
    layer->tree_add(nullptr, q);
    for (object* o : {x, y, z}) layer->tree_add(p, o);

    EXPECT_EQ(layer->tree_child_first(p), x);
    EXPECT_EQ(layer->tree_child_last(p), z);
    EXPECT_EQ(layer->tree_sibling_first(y), x);
    EXPECT_EQ(layer->tree_sibling_first(x), x);
    EXPECT_EQ(layer->tree_sibling_last(y), z);
    EXPECT_EQ(layer->tree_sibling_next(z), nullptr);
    EXPECT_EQ(layer->tree_sibling_previous(y), x);
    // At the top level the walk ends on a sentinel, which holds no object.
    EXPECT_EQ(layer->tree_sibling_first(q), nullptr);
    EXPECT_EQ(layer->tree_sibling_last(p), nullptr);
    EXPECT_EQ(layer->tree_sibling_previous(p), nullptr);
    EXPECT_EQ(layer->tree_sibling_next(p), q);

    EXPECT_EQ(list(layer->siblings(x)), (std::vector<object*>{y, z}));
    EXPECT_TRUE(layer->siblings(z).empty());
    EXPECT_TRUE(layer->children(z).empty());
    object* stranger = make_object(TYPE_OBJECT);
    EXPECT_TRUE(layer->children(stranger).empty());
    EXPECT_EQ(layer->tree_child_first(stranger), nullptr);
}

TEST_F(LayerTree, ReorderingSwapsWholeSubtreesAndStopsAtTheEnds) {
    object *w = make_object(TYPE_OBJECT), *x = make_object(TYPE_OBJECT), *y = make_object(TYPE_OBJECT),
           *z = make_object(TYPE_OBJECT), *kid = make_object(TYPE_OBJECT);
    for (object* o : {w, x, y, z}) layer->tree_add(nullptr, o);
    layer->tree_add(w, kid);

    layer->send_to_back(w);
    layer->send_backward(w);
    layer->bring_to_front(z);
    layer->bring_forward(z);
    EXPECT_EQ(list(layer->siblings(nullptr)), (std::vector<object*>{w, x, y, z}));

    layer->bring_to_front(w);
    EXPECT_EQ(list(layer->children(nullptr)), (std::vector<object*>{x, y, z, w, kid}));
    layer->send_backward(w);
    EXPECT_EQ(list(layer->siblings(nullptr)), (std::vector<object*>{x, y, w, z}));
    layer->send_to_back(w);
    layer->bring_forward(x);
    EXPECT_EQ(list(layer->children(nullptr)), (std::vector<object*>{w, kid, y, x, z}));
}

TEST_F(LayerTree, FiltersByNameAndClass) {
    TypeRecord* button = make_class("button");
    object *root = make_object(TYPE_OBJECT, "root"), *b1 = make_object(button->id, "Button"),
           *b2 = make_object(button->id, "ok"), *o = make_object(TYPE_OBJECT, "Button");
    layer->tree_add(nullptr, root);
    for (object* c : {b1, b2, o}) layer->tree_add(root, c);

    EXPECT_EQ(list(layer->children_if_nameof(root, u"Button")), (std::vector<object*>{b1, o}));
    EXPECT_TRUE(layer->children_if_nameof(root, u"button").empty()) << "names are case-sensitive";
    EXPECT_EQ(list(layer->children_if_typeof(nullptr, u"button")), (std::vector<object*>{b1, b2}));
    EXPECT_EQ(list(layer->siblings_if_typeof(b1, u"object")), (std::vector<object*>{o}));
    EXPECT_EQ(list(layer->siblings_if_nameof(b1, u"ok")), (std::vector<object*>{b2}));
}

TEST_F(LayerTree, FindByNameAndTypeLooksDownThenAtEarlierSiblingsUpwards) {
    TypeRecord* item = make_class("item");
    // top: [early{hidden}, target, start{inner}]
    object *early = make_object(TYPE_OBJECT, "early"), *hidden = make_object(item->id, "wanted"),
           *target = make_object(item->id, "wanted"), *start = make_object(TYPE_OBJECT, "start"),
           *inner = make_object(item->id, "inner");
    for (object* o : {early, target, start}) layer->tree_add(nullptr, o);
    layer->tree_add(early, hidden);
    layer->tree_add(start, inner);

    EXPECT_EQ(layer->find_by_name_and_type(start, u"inner", u"item"), inner);
    EXPECT_EQ(layer->find_by_name_and_type(start, u"wanted", u"item"), target);
    EXPECT_EQ(layer->find_by_name_and_type(nullptr, u"wanted", u"item"), hidden) << "pre-order over the tree";
    EXPECT_EQ(layer->find_by_name_and_type(start, u"wanted", u"object"), nullptr);
    layer->tree_remove(target);
    EXPECT_EQ(layer->find_by_name_and_type(start, u"wanted", u"item"), nullptr)
        << "an earlier sibling's subtree is not searched";
    EXPECT_EQ(layer->find_by_name_and_type(inner, u"early", u"object"), early) << "siblings of each ancestor";
}

TEST_F(LayerTree, PrintsIndentedLinesOrAGraph) {
    object *a = make_object(TYPE_OBJECT, "a"), *b = make_object(TYPE_OBJECT, "b"), *c = make_object(-999, nullptr);
    layer->tree_add(nullptr, a);
    layer->tree_add(a, b);
    layer->tree_add(b, c);
    std::ostringstream text;
    layer->print_scene_tree(text);
    EXPECT_EQ(text.str(), "object a\n   object b\n      unknown (null)\n");

    runtime_switches().use_dot = 1;
    std::ostringstream dot, expected;
    layer->print_scene_tree(dot);
    runtime_switches().use_dot = 0;
    expected << "digraph G {\n   rankdir=LR;\n"
             << "   \"b " << static_cast<const void*>(b) << "\" -> \"a " << static_cast<const void*>(a) << "\";\n"
             << "   \"(null) " << static_cast<const void*>(c) << "\" -> \"b " << static_cast<const void*>(b) << "\";\n"
             << "}\n";
    EXPECT_EQ(dot.str(), expected.str());
}

}  // namespace

namespace {

std::vector<std::pair<object*, double>> g_integrated;
void record_integration(object* obj, double seconds) { g_integrated.emplace_back(obj, seconds); }

TEST_F(LayerTree, ThreeDimensionalObjectsOfTheSubtreeAreIntegratedOverTheFrameStep) {
    TypeRecord* mesh = make_class("test_mesh", TYPE_VISOBJ_3D);
    object *group = make_object(TYPE_OBJECT), *m1 = make_object(mesh->id), *m2 = make_object(mesh->id),
           *other = make_object(mesh->id);
    layer->tree_add(nullptr, group);
    layer->tree_add(group, m1);
    layer->tree_add(m1, m2);
    layer->tree_add(nullptr, other);
    frame_at_ms(0);
    frame_at_ms(250);
    g_integrated.clear();
    set_visobj_3d_integrator(record_integration);
    layer->update_3d_objects(group);
    layer->update_3d_objects(m2);
    wire_runtime();  // back to the wired 3D update
    ASSERT_EQ(g_integrated.size(), 3u);
    EXPECT_EQ(g_integrated[0].first, m1);
    EXPECT_EQ(g_integrated[1].first, m2);
    EXPECT_EQ(g_integrated[2].first, m2) << "the object itself is included";
    EXPECT_DOUBLE_EQ(g_integrated[0].second, 0.25);
}

TEST_F(LayerTree, TypeQueriesAreAnsweredByTheLayersRegistry) {
    std::string name;
    EXPECT_TRUE(type_query_name(TYPE_OBJECT, &name));
    EXPECT_EQ(name, "object");
}

}  // namespace
