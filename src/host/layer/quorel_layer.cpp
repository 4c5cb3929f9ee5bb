// The layer's life: storage, construction with the process-wide hooks, the event queue and its
// delivery, the clock and the inter-process listener.
#include "host/layer/quorel_layer.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <mutex>
#include <new>
#include <unordered_set>
#include <vector>

#include "compiler/registry/registry_hooks.h"
#include "support/core/event_kinds.h"
#include "support/core/symbol_names.h"
#include "support/core/object.h"
#include "support/core/deleted_objects.h"
#include "host/layer/quorel_event.h"
#include "platform/ipc/service_manager.h"
#include "support/core/error_log.h"
#include "support/core/gc.h"

namespace {

// An object may outlive its layer (the collector finalises it later): the operations leave a
// layer that no longer exists alone.
void forget_object_op(Layer* layer, object* obj) {
    if (layer_is_live(layer)) layer->forget_object(obj);
}
void tree_remove_op(Layer* layer, object* obj) {
    if (layer_is_live(layer)) layer->tree_remove(obj);
}
void class_finalizer_op(Layer* layer, object* obj) {
    if (layer_is_live(layer)) run_class_finalizer(layer, obj);
}

const char* object_name_op(object* obj) {
    if (!obj || obj->NAMEREF < 0) return "(null)";
    return symbol_name(obj->NAMEREF).c_str();
}

std::atomic<EventPostedHook> g_event_posted_hook{nullptr};

// Every layer between its construction and its destruction.
std::mutex g_live_lock;
std::unordered_set<const Layer*>& live_layers() {
    static auto* live = new std::unordered_set<const Layer*>();
    return *live;
}

}  // namespace

GcLayerOps layer_gc_ops() { return {forget_object_op, tree_remove_op, class_finalizer_op, object_name_op}; }

void post_receive_to_layer(Layer* layer, const std::string& utf8) { layer->post_receive(nullptr, utf8); }

EventPostedHook set_event_posted_hook(EventPostedHook hook) { return g_event_posted_hook.exchange(hook); }

bool layer_is_live(const Layer* layer) {
    std::lock_guard<std::mutex> hold(g_live_lock);
    return live_layers().count(layer) != 0;
}

void* Layer::operator new(size_t size) {
    void* block = gc_alloc_uncollectable(size, __FILE__, __LINE__);
    if (!block) throw std::bad_alloc();
    return block;
}

void Layer::operator delete(void* block) { gc_release(block, __FILE__, __LINE__); }

Layer::Layer() {
    clock.init();
    clock.paused = 1;
    begin_ = new_node(nullptr);
    end_ = new_node(nullptr);
    append_child(&root_, begin_);
    append_child(&root_, end_);
    service_manager_ = std::make_shared<ServiceManager>();
    layer_add_ipc_listener(service_manager_.get(), this);
    std::lock_guard<std::mutex> hold(g_live_lock);
    live_layers().insert(this);
}

Layer::~Layer() {
    {
        std::lock_guard<std::mutex> hold(g_live_lock);
        live_layers().erase(this);
    }
    // After removal returns the reader thread no longer calls receive().
    layer_remove_ipc_listener(service_manager_.get(), this);
    service_manager_.reset();
    for (QuorelEvent* event : events_) delete event;
    events_.clear();
}

void Layer::receive(const std::string& text) { post_receive(nullptr, text); }

bool Layer::post_event(QuorelEvent* event) {
    if (!event) return false;
    if (object_is_deleted(event->target)) {
        // Nothing is delivered to a deleted object: the event is not even queued.
        delete event;
        return false;
    }
    {
        WriteLockGuard hold(keep_alive_lock_, kLockTimeoutMs);
        if (!hold.held()) {
            // Without the lock the target could not be kept reachable while the event waits.
            delete event;
            return false;
        }
        if (event->target && event->target->LAYER) event_targets_.push_back(event->target);
        if (object* extra = event->extra_reference(); extra && extra->LAYER) event_targets_.push_back(extra);
        MutexGuard queue(events_lock_);
        events_.push_back(event);
    }
    // Outside the locks: the wake hands work to the main thread, which may be posting too.
    if (EventPostedHook posted = g_event_posted_hook.load()) posted();
    return true;
}

void Layer::keep_alive_remove(QuorelEvent* event) {
    auto drop_one = [this](object* obj) {
        auto it = std::find(event_targets_.begin(), event_targets_.end(), obj);
        if (it != event_targets_.end()) event_targets_.erase(it);
    };
    bool has_target = event->target && event->target->LAYER;
    object* extra = event->extra_reference();
    bool has_extra = extra && extra->LAYER;
    if (!has_target && !has_extra) return;
    WriteLockGuard hold(keep_alive_lock_, kLockTimeoutMs);
    if (!hold.held()) return;  // the entries stay: the objects live a little longer, nothing breaks
    if (has_target) drop_one(event->target);
    if (has_extra) drop_one(extra);
}

void Layer::dispatch_events() {
    while (QuorelEvent* event = take_next_event()) {
        // The target may have been deleted since the event was posted.
        if (event->kind != EV_TICK) ++deliveries_besides_ticks;
        if (auto* key = dynamic_cast<QuorelKeyboardEvent*>(event)) deliver_key(key);
        else if (!object_is_deleted(event->target)) event->deliver(*this);
        keep_alive_remove(event);
        delete event;
    }
}

void Layer::deliver_key(QuorelKeyboardEvent* key) {
    if (object* holder = focus_object_; holder && !object_is_deleted(holder)) key->deliver_to(*this, holder);
    key->deliver(*this);
}

QuorelEvent* Layer::take_next_event() {
    MutexGuard queue(events_lock_);
    if (events_.empty()) return nullptr;
    QuorelEvent* event = events_.front();
    events_.pop_front();
    return event;
}

size_t Layer::cancel_events(const object* target, bool (*matches)(uint32_t kind)) {
    assert(target && matches);
    std::vector<QuorelEvent*> cancelled;
    {
        MutexGuard queue(events_lock_);
        auto kept_end = std::remove_if(events_.begin(), events_.end(), [&](QuorelEvent* event) {
            if (event->target != target || !matches(event->kind)) return false;
            cancelled.push_back(event);
            return true;
        });
        events_.erase(kept_end, events_.end());
    }
    // Outside the queue's lock: posting takes the keep-alive lock first, then the queue's.
    for (QuorelEvent* event : cancelled) {
        keep_alive_remove(event);
        delete event;
    }
    return cancelled.size();
}

size_t Layer::queued_events() {
    MutexGuard queue(events_lock_);
    return events_.size();
}

size_t Layer::keep_alive_count(const object* obj) {
    ReadLockGuard hold(keep_alive_lock_, kLockTimeoutMs);
    if (!hold.held()) return 0;
    return static_cast<size_t>(std::count(event_targets_.begin(), event_targets_.end(), obj));
}

void Layer::set_target_fps(int32_t fps) {
    clock.free_running = 1;
    clock.fixed_step = 0;
    if (fps > 0) frame_interval_ms_ = static_cast<uint32_t>(1000 / fps);
}

uint32_t Layer::ticks_ms() const {
    return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(clock.time * 1000.0)));
}
