// The layer's update steps: tweens and timers.
#include <algorithm>
#include <atomic>

#include "host/layer/quorel_layer.h"
#include "support/core/object.h"
#include "support/core/deleted_objects.h"
#include "host/layer/timer_record.h"
#include "support/core/gc.h"

namespace {

std::atomic<Visobj3dIntegrator> g_integrator{nullptr};

}  // namespace

void set_visobj_3d_integrator(Visobj3dIntegrator integrator) { g_integrator.store(integrator); }

uint8_t Layer::visual_kinds(int32_t type) {
    auto known = visual_kinds_.find(type);
    if (known != visual_kinds_.end()) return known->second;
    uint8_t kinds = 0;
    if (is_visobj_2d(type)) {
        kinds = KIND_2D;
        if (is_native_window(type)) kinds |= KIND_NATIVE_WINDOW;
        if (is_visobj_camera(type)) kinds |= KIND_CAMERA;
    } else if (is_visobj_3d(type)) {
        kinds = KIND_3D;
    }
    if (type_record(type)) visual_kinds_[type] = kinds;
    return kinds;
}

void Layer::update_3d_objects(object* obj) {
    Visobj3dIntegrator integrate = g_integrator.load();
    if (!integrate) return;
    Node* top = obj ? node_of(obj) : &root_;
    if (!top) return;
    // The walk asks the registry once per run of one class. The whole tree, which mostly holds data
    // objects and no 3D object at all, is walked again only after it changed: an object is attached
    // before its construction sets its class, which is done before the next frame.
    if (obj || moving_listed_at_ != tree_changes_) {
        GcVector<object*> found;
        int32_t last_type = 0;
        bool known = false, last_3d = false;
        auto visit = [&](object* o) {
            if (!known || o->type != last_type) {
                last_type = o->type;
                last_3d = is_visobj_3d(last_type);
                known = true;
            }
            if (last_3d) found.push_back(o);
        };
        auto walk = [&](auto& self, Node* node) -> void {
            for (Node* c = node->first_child; c; c = c->next) {
                if (c->obj) visit(c->obj);
                self(self, c);
            }
        };
        if (obj) visit(obj);
        walk(walk, top);
        if (obj) {
            for (object* o : found) integrate(o, clock.delta);
            return;
        }
        moving_.swap(found);
        moving_listed_at_ = tree_changes_;
    }
    // Moved after the walk, which their motion cannot then disturb; a listed object deleted since
    // (its class changed) is left alone.
    const GcVector<object*> moving = moving_;
    for (object* o : moving)
        if (is_visobj_3d(o->type)) integrate(o, clock.delta);
}

void Layer::add_tween(Tween* tween) {
    if (tween) tweens_.add(tween);
}

void Layer::forget_object(object* obj) {
    if (!obj) return;
    tweens_.forget_range(obj, gc_size(obj));
    if (focus_object_ == obj) focus_object_ = nullptr;
    if (mouse_trap_object_ == obj) mouse_trap_object_ = nullptr;
    for (GcVector<object*>* hover : {&pointer_objects, &previous_pointer_objects, &drag_objects, &previous_drag_objects})
        hover->erase(std::remove(hover->begin(), hover->end(), obj), hover->end());
}

void Layer::run_tweens() { tweens_.run(ticks_ms()); }

void Layer::add_timer(TIMER* timer) {
    if (!timer) return;
    WriteLockGuard hold(timer_lock_, kLockTimeoutMs);
    if (!hold.held()) return;  // the timer stays unlisted; starting it again retries
    if (std::find(timers_.begin(), timers_.end(), timer) == timers_.end()) timers_.push_back(timer);
}

void Layer::remove_timer(TIMER* timer) {
    WriteLockGuard hold(timer_lock_, kLockTimeoutMs);
    if (!hold.held()) return;  // the next pass skips it: a stopped timer does not fire
    auto it = std::find(timers_.begin(), timers_.end(), timer);
    if (it != timers_.end()) timers_.erase(it);
}

void Layer::run_timers() {
    WriteLockGuard hold(timer_lock_, kLockTimeoutMs);
    if (!hold.held()) return;  // the due timers fire on the next pass
    uint32_t now = ticks_ms();
    for (auto it = timers_.begin(); it != timers_.end();) {
        TIMER* timer = *it;
        if (!in_tree(&timer->base) || object_is_deleted(&timer->base)) {
            it = timers_.erase(it);
            continue;
        }
        if (timer->state == TIMER_STARTED && timer->trigger_time <= now) {
            post_timer(&timer->base);
            if (timer->TIMER_TYPE == TIMER_ONESHOT) {
                timer->state = TIMER_STOPPED;
                it = timers_.erase(it);
                continue;
            }
            if (timer->TIMER_TYPE == TIMER_PERIODIC) timer->trigger_time = now + timer->interval;
        }
        ++it;
    }
}

int64_t Layer::next_timer_due_in() {
    ReadLockGuard hold(timer_lock_, kLockTimeoutMs);
    if (!hold.held()) return -1;
    const int64_t now = ticks_ms();
    int64_t soonest = -1;
    for (const TIMER* timer : timers_) {
        // Timers that run_timers would drop never fire.
        if (timer->state != TIMER_STARTED || !in_tree(&timer->base) || object_is_deleted(&timer->base)) continue;
        const int64_t due_in = std::max<int64_t>(0, static_cast<int64_t>(timer->trigger_time) - now);
        if (soonest < 0 || due_in < soonest) soonest = due_in;
    }
    return soonest;
}

bool Layer::has_timer(const TIMER* timer) {
    ReadLockGuard hold(timer_lock_, kLockTimeoutMs);
    return hold.held() && std::find(timers_.begin(), timers_.end(), timer) != timers_.end();
}

size_t Layer::timer_count() {
    ReadLockGuard hold(timer_lock_, kLockTimeoutMs);
    return hold.held() ? timers_.size() : 0;
}
