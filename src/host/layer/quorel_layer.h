// Layer: one running program (or one script loaded into it): its type registry, the tree of its
// script objects, its event queue, tweens and timers, keyboard focus and mouse trap, and its clock.
//
// Invariants:
// - A Layer is its own type registry (Types is its first base). Code below the layer, which knows
//   Layer only by name, reaches the registry through types_of (layer_types.cpp).
// - A Layer holds collected pointers (tree nodes, timers, queued targets) in its own fields, so it
//   must sit where the collector looks: `new Layer` allocates it in scanned, uncollectable memory
//   (freed only by delete); a Layer on a stack is scanned with the stack. Never embed one in memory
//   the collector does not scan.
// - Every object in the tree has exactly one node and is a key of tree_nodes; removed subtrees leave
//   no entry behind. The top-level list is framed by two sentinel nodes with a null object.
// - Each queued event with a target that belongs to a layer has one entry in event_targets (the web
//   event a second one, for its request) until it has been delivered.
// - The tree, focus, trap, tweens, delivery and timers are used on the main thread only; post_event
//   may be called from any thread (the queue has its own mutex, event_targets the
//   keep-alive lock); the timer list is always changed under the timer lock.
// - A new layer is paused: it is neither drawn nor updated until resume().
#pragma once

#include <cstdarg>
#include <cstdint>
#include <deque>
#include <memory>
#include <ostream>
#include <string>
#include <unordered_map>

#include "compiler/registry/types.h"
#include "host/layer/node_table.h"
#include "platform/ipc/ipc.h"
#include "support/core/frame_clock.h"
#include "support/core/gc.h"
#include "support/core/gc_containers.h"
#include "support/core/recursive_mutex.h"
#include "support/core/rw_lock.h"
#include "support/animation/tweens.h"

struct object;
struct TIMER;
class QuorelEvent;
class QuorelKeyboardEvent;
class ServiceManager;

// Advances one 3D visual object by its velocity over the frame time in seconds. The visual objects
// install it; until then update_3d_objects moves nothing.
using Visobj3dIntegrator = void (*)(object* obj, double seconds);
void set_visobj_3d_integrator(Visobj3dIntegrator integrator);

// How one object takes part in a point query, answered by the visual objects' rules (visibility,
// culling, hit detection mode, bounds, local rectangle or call-back).
enum class HitAnswer { NOT_VISUAL, HIDDEN, MISS, HIT };
struct VisualHitTest {
    // The object's answer for the point (x, y) in layer units. HIDDEN skips the whole subtree;
    // NOT_VISUAL and MISS still look at the children.
    HitAnswer (*test)(object* obj, float x, float y);
    // Appends the objects the camera's 3D view hits at the point, farthest first.
    void (*camera_hits)(Layer* layer, object* camera, float x, float y, GcVector<object*>* out);
};
// Installs the visual objects' answers; until then no object is a visual object and nothing is hit.
void set_visual_hit_test(const VisualHitTest& test);

// Render pass (layer_render.cpp): how the pass shows, moves and hides the native child windows of
// the objects that derive from native_window. The window layer installs them; without them the pass
// only keeps the list of drawn native windows.
struct NativeWindowHooks {
    void (*hide)(object* obj);
    // Moves the window to the rectangle (layer units) and shows it.
    void (*show_at)(object* obj, int32_t x, int32_t y, int32_t width, int32_t height);
};
void set_native_window_hooks(const NativeWindowHooks& hooks);

// Whether the address is a layer that has been constructed and not yet destroyed.
bool layer_is_live(const Layer* layer);

// Called by post_event, on the posting thread, after it queued an event: the frame loop's wake, so
// that an event from another thread need not wait for the next frame. Without it (the default)
// queued events wait for the next update pass. Returns the hook it replaces.
using EventPostedHook = void (*)();
EventPostedHook set_event_posted_hook(EventPostedHook hook);

// The collector's operations on the layers that own objects (each leaves a layer that no longer
// exists alone); installed by the runtime's wiring at load.
GcLayerOps layer_gc_ops();
// Posts a text that arrived for no particular object to the layer's queue (the global send's poster).
void post_receive_to_layer(Layer* layer, const std::string& utf8);

class Layer : public Types, public Ipc::IpcListener {
public:
    // A node of the object tree. Nodes are collected blocks, reachable from the layer.
    struct Node {
        Node* parent;
        Node* first_child;
        Node* last_child;
        Node* previous;
        Node* next;
        object* obj;  // null for the sentinels and the root
    };

    // Scanned, uncollectable storage: the layer keeps its collected pointers reachable.
    static void* operator new(size_t size);
    static void operator delete(void* block);

    // A paused, visible and active layer with an empty tree, its own service manager (the layer
    // listens to its in-band texts) and the collector and registry hooks installed (once per process).
    Layer();
    // Stops listening to the service manager and drops it; queued events are destroyed undelivered.
    ~Layer() override;

    // ---- Object tree ----

    // Puts child at the end of parent's children, or at the end of the top level when parent has no
    // node. A child already in the tree moves with its subtree. A null or deleted child, or a parent
    // that is the child or lies inside its subtree, changes nothing.
    void tree_add(object* parent, object* child);
    // Takes the object and its subtree out of the tree; nothing when it has no node.
    void tree_remove(object* obj);
    // The same, only when child's parent is parent (or child is top-level and parent has no node).
    void tree_remove_child(object* parent, object* child);
    // Drops every descendant of the node from tree_nodes and clears their objects, depth first.
    void forget_subtree(Node* node);
    // The object of the related node; null without node or relation (sentinels hold no object).
    object* tree_parent(object* obj) const;
    object* tree_child_first(object* obj) const;
    object* tree_child_last(object* obj) const;
    object* tree_sibling_first(object* obj) const;
    object* tree_sibling_last(object* obj) const;
    object* tree_sibling_next(object* obj) const;
    object* tree_sibling_previous(object* obj) const;
    // Reordering among siblings; a swap moves both subtrees and needs a neighbour with an object.
    void bring_forward(object* obj);
    void send_backward(object* obj);
    void bring_to_front(object* obj);
    void send_to_back(object* obj);
    // One line per object in pre-order (type and name, three spaces per ancestor), or a graph of
    // child -> parent edges when the use-dot option is on.
    void print_scene_tree(std::ostream& out);
    // Whether the object has a node in this layer's tree.
    bool in_tree(const object* obj) const { return tree_nodes_.find(obj) != nullptr; }

    // ---- Timing and events ----

    // Takes ownership of the tween record and merges it with the tweens of the same variable.
    void add_tween(Tween* tween);
    // Adds / removes a started timer under the timer lock; a timer already listed is not added twice.
    void add_timer(TIMER* timer);
    void remove_timer(TIMER* timer);
    // Takes ownership of the event and queues it; any thread known to the collector (the runtime's
    // threads are; others hold a GcThreadScope). False (the event destroyed) when the keep-alive lock
    // could not be had, since the target could then not be kept alive, or when the target was
    // deleted (deleted_objects.h).
    bool post_event(QuorelEvent* event);
    // Takes every queued event aimed at target whose kind matches out of the queue and destroys it
    // undelivered; returns how many. Main thread only; the event being delivered is no longer queued.
    size_t cancel_events(const object* target, bool (*matches)(uint32_t kind));

    // ---- Queries ----

    // Every descendant of the object in pre-order (itself excluded); for null every object of the
    // tree. Empty for an object without node.
    GcVector<object*> children(object* obj) const;
    // The same, keeping objects named `name` (interned UTF-8) / whose class name is `type_name`.
    GcVector<object*> children_if_nameof(object* obj, const std::u16string& name) const;
    GcVector<object*> children_if_typeof(object* obj, const std::u16string& type_name) const;
    // The siblings after the object, in order; for null every top-level object.
    GcVector<object*> siblings(object* obj) const;
    GcVector<object*> siblings_if_nameof(object* obj, const std::u16string& name) const;
    GcVector<object*> siblings_if_typeof(object* obj, const std::u16string& type_name) const;
    // The first object with that name and class name: without obj in pre-order over the tree; with
    // obj among its descendants first, then among the previous siblings of obj and of each ancestor
    // (each sibling alone, nearest first). Null when none.
    object* find_by_name_and_type(object* obj, const std::u16string& name, const std::u16string& type_name) const;

    // The objects under the point in the tree's pre-order (front-most last); after a hit camera
    // come the objects its 3D view hits.
    GcVector<object*> hit(float x, float y);

    // ---- Focus and mouse trap ----

    // Moves the keyboard focus: the old holder's focus-lost native and on_focus_lost, then the new
    // holder's focus-gained native, on_focus and on_focus_gain. Nothing when unchanged or when obj
    // was deleted.
    void set_focus(object* obj);
    object* focus() const { return focus_object_; }
    void set_mouse_trap(object* obj) { mouse_trap_object_ = obj; }
    object* mouse_trap() const { return mouse_trap_object_; }
    void release_mouse_trap() { mouse_trap_object_ = nullptr; }

    // ---- Update pass ----

    // Drops what the layer keeps of an object being deleted: the tweens whose variable lies in its
    // collected block, the keyboard focus and the mouse trap when it holds them (without focus-lost
    // events: nothing reaches a deleted object) and its entries in the hover lists. Its started
    // timers leave the timer list on the next pass; events queued for it are dropped undelivered.
    void forget_object(object* obj);
    // Advances the tweens to the layer's time.
    void run_tweens();
    // Fires the due timers (posting on_timer); drops timers that left the tree or were deleted.
    void run_timers();
    // Milliseconds from the layer's time (its last clock step) until its soonest started timer falls
    // due, 0 for one already due; -1 when no started timer in the tree is listed (or the timer lock
    // could not be had).
    int64_t next_timer_due_in();
    // What the passes ask of an object's class, asked of the registry once per class: bits of
    // VisualKind. A class's derivation never changes once it has a record; an id without one is
    // asked again each time.
    enum VisualKind : uint8_t { KIND_2D = 1, KIND_3D = 2, KIND_NATIVE_WINDOW = 4, KIND_CAMERA = 8 };
    uint8_t visual_kinds(int32_t type);
    // Integrates the velocity of every 3D visual object in the object's subtree (the object
    // included, pre-order), or of the whole tree for null, over the clock's last frame step.
    void update_3d_objects(object* obj);
    // Delivers every queued event in order, those posted during delivery included; an event whose
    // target was deleted meanwhile is dropped. A key goes to the focus holder of its delivery.
    void dispatch_events();

    // ---- Posting, one operation per kind (untargeted form first, then the _to form) ----

    bool post_collision_end(object* target);
    bool post_collision_start(object* target);
    bool post_complete(object* target);
    bool post_drive_mount(object* target, const std::string& drive);
    bool post_drive_unmount(object* target, const std::string& drive);
    bool post_progress(object* target, int32_t done, int32_t total);
    bool post_focus(object* target);
    bool post_focus_gain(object* target);
    bool post_focus_lost(object* target);
    // Key kinds post once; delivery hands them to the focus holder of that moment when there is one,
    // then to the untargeted handlers.
    bool post_key_down(int32_t key, int32_t state);
    bool post_key_down_sink(int32_t key, int32_t state);
    bool post_key_press(int32_t character, int32_t state);
    bool post_key_up(int32_t key, int32_t state);
    bool post_load(object* target);
    bool post_loading(object* target);
    bool post_locale_change(object* target);
    bool post_display_change(object* target);
    bool post_composition_change(object* target);
    bool post_maximize(object* target);
    bool post_minimize(object* target);
    bool post_fullscreen(object* target);
    bool post_quit();
    bool post_mouse_click(int32_t x, int32_t y, int32_t state);
    bool post_mouse_click_to(object* target, int32_t x, int32_t y, int32_t state);
    bool post_mouse_double_click(int32_t x, int32_t y, int32_t state);
    bool post_mouse_double_click_to(object* target, int32_t x, int32_t y, int32_t state);
    bool post_mouse_down(int32_t x, int32_t y, int32_t state);
    bool post_mouse_down_to(object* target, int32_t x, int32_t y, int32_t state);
    bool post_next_mouse_down(int32_t x, int32_t y, int32_t state);
    bool post_next_mouse_down_to(object* target, int32_t x, int32_t y, int32_t state);
    bool post_mouse_down_outside(int32_t x, int32_t y, int32_t state);
    bool post_mouse_down_outside_to(object* target, int32_t x, int32_t y, int32_t state);
    bool post_mouse_dwell(int32_t x, int32_t y, int32_t state);
    bool post_mouse_dwell_to(object* target, int32_t x, int32_t y, int32_t state);
    bool post_mouse_enter(int32_t x, int32_t y, int32_t state);
    bool post_mouse_enter_to(object* target, int32_t x, int32_t y, int32_t state);
    bool post_mouse_leave();
    bool post_mouse_leave_to(object* target);
    bool post_mouse_move(int32_t x, int32_t y, int32_t state);
    bool post_mouse_move_to(object* target, int32_t x, int32_t y, int32_t state);
    bool post_mouse_up(int32_t x, int32_t y, int32_t state);
    bool post_mouse_up_to(object* target, int32_t x, int32_t y, int32_t state);
    bool post_mouse_wheel(int32_t x, int32_t y, int32_t state, int32_t delta);
    bool post_mouse_wheel_to(object* target, int32_t x, int32_t y, int32_t state, int32_t delta);
    bool post_mouse_hwheel(int32_t x, int32_t y, int32_t state, int32_t delta);
    bool post_mouse_hwheel_to(object* target, int32_t x, int32_t y, int32_t state, int32_t delta);
    bool post_drag_enter(int32_t x, int32_t y, int32_t state);
    bool post_drag_enter_to(object* target, int32_t x, int32_t y, int32_t state);
    bool post_drag_move(int32_t x, int32_t y, int32_t state);
    bool post_drag_move_to(object* target, int32_t x, int32_t y, int32_t state);
    bool post_drag_leave_to(object* target);
    bool post_drag_complete(int32_t x, int32_t y, int32_t state);
    bool post_drag_complete_to(object* target, int32_t x, int32_t y, int32_t state);
    bool post_drop(int32_t x, int32_t y, const std::string& format, const std::string& contents);
    bool post_drop_to(object* target, int32_t x, int32_t y, const std::string& format, const std::string& contents);
    bool post_pen_double_tap(int32_t x, int32_t y);
    bool post_pen_double_tap_to(object* target, int32_t x, int32_t y);
    bool post_pen_down(int32_t x, int32_t y, float pressure);
    bool post_pen_down_to(object* target, int32_t x, int32_t y, float pressure);
    bool post_pen_dwell(int32_t x, int32_t y);
    bool post_pen_dwell_to(object* target, int32_t x, int32_t y);
    bool post_pen_gesture(int32_t x, int32_t y, int32_t gesture);
    bool post_pen_gesture_to(object* target, int32_t x, int32_t y, int32_t gesture);
    bool post_pen_move(int32_t x, int32_t y, float pressure);
    bool post_pen_move_to(object* target, int32_t x, int32_t y, float pressure);
    bool post_pen_over(int32_t x, int32_t y);
    bool post_pen_over_to(object* target, int32_t x, int32_t y);
    bool post_pen_tap(int32_t x, int32_t y);
    bool post_pen_tap_to(object* target, int32_t x, int32_t y);
    bool post_pen_up(int32_t x, int32_t y);
    bool post_pen_up_to(object* target, int32_t x, int32_t y);
    bool post_raw_mouse_down(int32_t x, int32_t y, int32_t state, int32_t extra);
    bool post_raw_mouse_move(int32_t x, int32_t y, int32_t state, int32_t extra);
    bool post_raw_mouse_up(int32_t x, int32_t y, int32_t state, int32_t extra);
    bool post_raw_mouse_wheel(int32_t x, int32_t y, int32_t state, int32_t extra, int32_t delta);
    bool post_touch_down(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id);
    bool post_touch_down_to(object* target, int32_t x, int32_t y, int32_t width, int32_t height, int32_t id);
    bool post_touch_move(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id);
    bool post_touch_move_to(object* target, int32_t x, int32_t y, int32_t width, int32_t height, int32_t id);
    bool post_touch_up(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id);
    bool post_touch_up_to(object* target, int32_t x, int32_t y, int32_t width, int32_t height, int32_t id);
    bool post_touch_gesture(int32_t x, int32_t y, int32_t width, int32_t height, int32_t id);
    bool post_touch_gesture_to(object* target, int32_t x, int32_t y, int32_t width, int32_t height, int32_t id);
    bool post_move(object* target);
    bool post_resize(object* target);
    bool post_restore(object* target);
    bool post_activate(object* target);
    bool post_deactivate(object* target);
    bool post_tick();
    bool post_timer(object* timer);
    bool post_unload();
    // printf rules into 4096 bytes: the text is cut to 4095 characters.
    bool post_error(object* target, const char* format, ...) __attribute__((format(printf, 3, 4)));
    bool post_fatal_error(object* target, const char* format, ...) __attribute__((format(printf, 3, 4)));
    bool post_title_change(object* target, const std::string& title);
    bool post_url_change(object* target, const std::string& url);
    bool post_external_url_open(object* target, const std::string& url);
    bool post_state_change(object* target);
    bool post_secure(object* target);
    bool post_unsecure(object* target);
    bool post_scroll(object* target);
    bool post_status_change(object* target, const std::string& status);
    bool post_hello(object* target);
    bool post_goodbye(object* target);
    bool post_ping(object* target);
    bool post_receive(object* target, const std::string& text);
    bool post_desktop_connect();
    bool post_desktop_disconnect();
    bool post_session_lock();
    bool post_session_unlock();
    // The target and the request both stay reachable until delivery.
    bool post_web_request(object* target, object* request);
    bool post_path_changed(object* target, const std::string& path);
    bool post_file_changed(object* target, const std::string& path);

    // ---- Render pass (layer_render.cpp) ----

    // The 2D pass over the start object's subtree (null: the whole tree) through the active
    // renderer: matrices, calculated tint, visibility and effect, bounds and culling of every 2D
    // visual object, clipping, mesh components drawn, camera views rendered and, in a pass over the
    // whole tree (start null), native windows placed or hidden. start_is_root makes the start
    // object a root (identity local matrix, no visual parent). With render false (or no renderer)
    // nothing reaches the renderer but matrices and bounds are updated.
    void draw_frame(object* start, bool render, bool start_is_root);
    // The 3D pass of one camera object: its scene (its world, or itself when it has its own 3D
    // transform) drawn over the whole viewport with the camera's frustum and viewing matrix.
    void render_camera_view(object* camera, bool render);

    // ---- Clock and pause ----

    // Paces the clock by frames (free running, no fixed step) and keeps 1000 / fps ms, truncated, as
    // the frame interval the main window's timer is to use. A rate of 0 or less keeps the interval.
    void set_target_fps(int32_t fps);
    // The clock's time in milliseconds, truncated to 64 bits, low 32 bits.
    uint32_t ticks_ms() const;
    void resume() { clock.paused = 0; }
    void pause() { clock.paused = 1; }
    bool paused() const { return clock.paused != 0; }
    // One frame step of the clock; returns the paused flag.
    bool advance_clock() { return clock.tick(); }

    // The in-band text of another process, posted as an untargeted on_receive (reader thread).
    void receive(const std::string& text) override;

    // ---- State read by the frame handler and tests ----

    std::shared_ptr<ServiceManager> service_manager() const { return service_manager_; }
    uint32_t frame_interval_ms() const { return frame_interval_ms_; }
    size_t queued_events();
    // Entries of event_targets equal to obj (under the keep-alive lock; 0 when it cannot be had).
    size_t keep_alive_count(const object* obj);
    // Whether the timer is listed (under the timer lock).
    bool has_timer(const TIMER* timer);
    size_t timer_count();
    const TweenList& tweens() const { return tweens_; }

    FrameClock clock;        // the layer's time; its paused flag is the layer's pause state
    uint64_t deliveries_besides_ticks = 0;  // events other than on_tick delivered, for the frame watch
    uint8_t visible = 1;     // while clear the layer is not drawn
    uint8_t active = 1;      // while clear the layer is neither drawn nor updated
    std::string module_name; // the loaded script's file name, or the name of the loading layer object
    // Objects under the pointer and under a drag now and at the last move (enter and leave events),
    // the native child windows drawn in the last frame and the clip objects being drawn.
    GcVector<object*> pointer_objects, previous_pointer_objects;
    GcVector<object*> drag_objects, previous_drag_objects;
    GcVector<object*> native_windows;
    GcVector<object*> clip_stack;

private:
    Node* node_of(const object* obj) const;
    Node* new_node(object* obj);
    void append_child(Node* parent, Node* node);
    void unlink(Node* node);
    void insert_after(Node* anchor, Node* node);
    void collect_subtree(Node* node, GcVector<object*>& out) const;
    void collect_hits(Node* node, float x, float y, GcVector<object*>& out);
    bool post_system(uint32_t kind, object* target, const std::string& text = std::string());
    bool post_mouse(uint32_t kind, object* target, int32_t x, int32_t y, int32_t state, int32_t delta = 0);
    bool post_pen(uint32_t kind, object* target, int32_t x, int32_t y, float pressure = 0, int32_t extra = 0);
    bool post_touch(uint32_t kind, object* target, int32_t x, int32_t y, int32_t w, int32_t h, int32_t id);
    bool post_key(uint32_t kind, int32_t key, int32_t state);
    bool post_formatted(uint32_t kind, object* target, const char* format, va_list ap);
    void keep_alive_remove(QuorelEvent* event);
    // The key to the focus holder of this moment (when there is a live one), then untargeted.
    void deliver_key(QuorelKeyboardEvent* key);
    // The oldest queued event, taken out of the queue (now owned by the caller), or null when the
    // queue is empty. The queue is locked only for the removal, never during delivery.
    QuorelEvent* take_next_event();

    // The tree: the root's children are the begin sentinel, the top-level nodes, the end sentinel.
    Node root_{};
    Node* begin_ = nullptr;
    Node* end_ = nullptr;
    NodeTable<Node> tree_nodes_;
    // Counts the changes of the tree's membership and order: the whole-tree 3D update keeps its list
    // of 3D objects until the tree changes (a frame's walk would meet every data object too).
    uint64_t tree_changes_ = 0;
    uint64_t moving_listed_at_ = ~uint64_t{0};
    GcVector<object*> moving_;

    TweenList tweens_;
    GcVector<TIMER*> timers_;
    ReaderWriterLock timer_lock_{"layer's timers"};
    std::deque<QuorelEvent*> events_;  // owned, oldest first
    RecursiveMutex events_lock_;       // over events_: posted from any thread, taken on the main one
    ReaderWriterLock keep_alive_lock_{"layer's event targets"};
    GcVector<object*> event_targets_;
    object* focus_object_ = nullptr;
    object* mouse_trap_object_ = nullptr;
    uint32_t frame_interval_ms_ = 0;
    std::unordered_map<int32_t, uint8_t> visual_kinds_;
    std::shared_ptr<ServiceManager> service_manager_;
};
