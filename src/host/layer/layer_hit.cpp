// The layer's point query: which objects of the tree lie under a point.
#include <mutex>

#include "host/layer/quorel_layer.h"
#include "support/core/object.h"

namespace {

// Guards the copy in and the copy out of g_hit_test, so a query never reads a half-written set of
// callbacks.
std::mutex g_hit_lock;
VisualHitTest g_hit_test{};

// Returns a copy so that the lock is released before any callback runs; a callback may then call
// set_visual_hit_test without deadlocking on the non-recursive mutex.
VisualHitTest installed_hit_test() {
    std::lock_guard<std::mutex> hold(g_hit_lock);
    return g_hit_test;
}

}  // namespace

void set_visual_hit_test(const VisualHitTest& test) {
    std::lock_guard<std::mutex> hold(g_hit_lock);
    g_hit_test = test;
}

GcVector<object*> Layer::hit(float x, float y) {
    GcVector<object*> out;
    collect_hits(&root_, x, y, out);
    return out;
}

// Walks depth first, listing a parent before its descendants and siblings in list order.
void Layer::collect_hits(Node* node, float x, float y, GcVector<object*>& out) {
    VisualHitTest answers = installed_hit_test();
    for (Node* c = node->first_child; c; c = c->next) {
        object* obj = c->obj;
        if (!obj) continue;  // sentinels
        HitAnswer answer = answers.test ? answers.test(obj, x, y) : HitAnswer::NOT_VISUAL;
        // Hiding an object drops its whole subtree, whereas other answers still descend into the
        // children.
        if (answer == HitAnswer::HIDDEN) continue;
        if (answer == HitAnswer::HIT) {
            out.push_back(obj);
            if (answers.camera_hits && is_visobj_camera(obj->type)) answers.camera_hits(this, obj, x, y, &out);
        }
        collect_hits(c, x, y, out);
    }
}
