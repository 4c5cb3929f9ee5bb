// The layer's event queue and delivery: order across threads, events posted during delivery,
// keeping targets alive, the argument lists handlers receive, key events and the focus.
#include <thread>

#include "support/core/event_kinds.h"
#include "helpers/layer_fixture.h"
#include "host/layer/quorel_event.h"
#include "support/animation/tweens.h"
#include "support/core/deleted_objects.h"
#include "support/core/symbol_names.h"

namespace {

struct Call {
    std::string handler;
    object* target;
    std::vector<int64_t> ints;
    std::string text;
};
std::vector<Call> g_calls;
Layer* g_repost_layer = nullptr;

extern "C" void ev_global_ints2(int32_t a, int32_t b) { g_calls.push_back({"global2", nullptr, {a, b}, {}}); }
extern "C" void ev_global_ints3(int32_t a, int32_t b, int32_t c) { g_calls.push_back({"global3", nullptr, {a, b, c}, {}}); }
extern "C" void ev_global_ints4(int32_t a, int32_t b, int32_t c, int32_t d) {
    g_calls.push_back({"global4", nullptr, {a, b, c, d}, {}});
}
extern "C" void ev_global_ints5(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
    g_calls.push_back({"global5", nullptr, {a, b, c, d, e}, {}});
}
extern "C" void ev_global_text(const char* text) { g_calls.push_back({"text", nullptr, {}, text ? text : ""}); }
extern "C" void ev_global_none() { g_calls.push_back({"none", nullptr, {}, {}}); }
extern "C" void ev_global_drop(int32_t x, int32_t y, const char* format, const char* contents) {
    g_calls.push_back({"drop", nullptr, {x, y}, std::string(format) + "|" + contents});
}
extern "C" void ev_global_pen(int32_t x, int32_t y, float pressure) {
    g_calls.push_back({"pen", nullptr, {x, y, static_cast<int64_t>(pressure * 100)}, {}});
}
extern "C" void ev_method_only(object* self) { g_calls.push_back({"method", self, {}, {}}); }
extern "C" void ev_method_ints2(object* self, int32_t a, int32_t b) { g_calls.push_back({"method2", self, {a, b}, {}}); }
extern "C" void ev_method_object(object* self, object* request) {
    g_calls.push_back({"web", self, {reinterpret_cast<intptr_t>(request)}, {}});
}
extern "C" void ev_reposting(int32_t a, int32_t) {
    g_calls.push_back({"repost", nullptr, {a}, {}});
    if (a < 3) g_repost_layer->post_progress(nullptr, a + 1, 0);
}
// on_progress(done, _): the focus moves to g_focus_steps[done] (null clears it), as a press that
// builds a field and gives it the focus does.
std::vector<object*> g_focus_steps;
extern "C" void ev_focus_mover(int32_t step, int32_t) {
    g_calls.push_back({"mover", nullptr, {step}, {}});
    g_repost_layer->set_focus(g_focus_steps[step]);
}
std::string name_of(object* o) { return symbol_name(o->NAMEREF); }
std::vector<std::string> g_focus_log;
extern "C" void ev_focus_gained(object* self) { g_focus_log.push_back("sF " + name_of(self)); }
extern "C" void ev_focus_lost(object* self) { g_focus_log.push_back("cF " + name_of(self)); }
extern "C" void ev_focus_event(object* self) { g_focus_log.push_back("event " + name_of(self)); }

class LayerEvents : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        g_calls.clear();
        g_focus_log.clear();
    }
};

TEST_F(LayerEvents, EventsFromFourThreadsArriveInTheOrderTheyWereQueued) {
    add_global("on_progress", reinterpret_cast<void*>(&ev_global_ints2), {TYPE_INT32, TYPE_INT32});
    constexpr int kPerThread = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([this, t] {
            GcThreadScope registered;
            for (int i = 0; i < kPerThread; ++i) layer->post_progress(nullptr, t, i);
        });
    for (auto& th : threads) th.join();
    EXPECT_TRUE(g_calls.empty()) << "nothing is delivered before the update pass";

    layer->dispatch_events();
    ASSERT_EQ(g_calls.size(), 4u * kPerThread);
    std::vector<int64_t> next(4, 0);
    for (const Call& c : g_calls) {
        ASSERT_EQ(c.ints[1], next[c.ints[0]]) << "each thread's events keep their order";
        ++next[c.ints[0]];
    }
    EXPECT_EQ(layer->queued_events(), 0u);
}

TEST_F(LayerEvents, AnEventPostedDuringDeliveryIsDeliveredInTheSameCall) {
    g_repost_layer = layer;
    add_global("on_progress", reinterpret_cast<void*>(&ev_reposting), {TYPE_INT32, TYPE_INT32});
    layer->post_progress(nullptr, 1, 0);
    layer->dispatch_events();
    ASSERT_EQ(g_calls.size(), 3u);
    EXPECT_EQ(g_calls[2].ints[0], 3);
}

TEST_F(LayerEvents, QueuedTargetsStayReachableUntilDelivered) {
    TypeRecord* server = make_class("server");
    add_method(server, "on_web_request", reinterpret_cast<void*>(&ev_method_object),
               {layer->pointer_type_of(TYPE_OBJECT)});
    object* target = make_object(server->id, "server");
    object* request = make_object(TYPE_OBJECT, "request");
    layer->post_web_request(target, request);
    layer->post_complete(target);
    EXPECT_EQ(layer->keep_alive_count(target), 2u);
    EXPECT_EQ(layer->keep_alive_count(request), 1u) << "the request waits with its event";
    layer->dispatch_events();
    EXPECT_EQ(layer->keep_alive_count(target), 0u);
    EXPECT_EQ(layer->keep_alive_count(request), 0u);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].target, target);
    EXPECT_EQ(g_calls[0].ints[0], reinterpret_cast<intptr_t>(request));
}

TEST_F(LayerEvents, HandlersReceiveTheArgumentsOfTheirKind) {
    TypeRecord* widget = make_class("widget");
    add_method(widget, "on_mouse_leave", reinterpret_cast<void*>(&ev_method_only), {});
    add_method(widget, "on_drag_leave", reinterpret_cast<void*>(&ev_method_only), {});
    add_global("on_mouse_wheel", reinterpret_cast<void*>(&ev_global_ints4), std::vector<int32_t>(4, TYPE_INT32));
    add_global("on_raw_mouse_wheel", reinterpret_cast<void*>(&ev_global_ints5), std::vector<int32_t>(5, TYPE_INT32));
    add_global("on_touch_up", reinterpret_cast<void*>(&ev_global_ints5), std::vector<int32_t>(5, TYPE_INT32));
    add_global("on_mouse_down", reinterpret_cast<void*>(&ev_global_ints3), std::vector<int32_t>(3, TYPE_INT32));
    add_global("on_error", reinterpret_cast<void*>(&ev_global_text), {TYPE_CSTR});
    add_global("on_file_changed", reinterpret_cast<void*>(&ev_global_text), {TYPE_CSTR});
    add_global("on_tick", reinterpret_cast<void*>(&ev_global_none), {});
    add_global("on_drop", reinterpret_cast<void*>(&ev_global_drop), {TYPE_INT32, TYPE_INT32, TYPE_CSTR, TYPE_CSTR});
    add_global("on_pen_down", reinterpret_cast<void*>(&ev_global_pen), {TYPE_INT32, TYPE_INT32, TYPE_REAL32});
    object* w = make_object(widget->id, "w");

    layer->post_mouse_leave_to(w);
    layer->post_drag_leave_to(w);
    layer->post_mouse_wheel(1, 2, 3, -120);
    layer->post_raw_mouse_wheel(1, 2, 3, 4, 5);
    layer->post_touch_up(6, 7, 8, 9, 10);
    layer->post_mouse_down(11, 12, 1);
    layer->post_file_changed(nullptr, "/tmp/x");
    layer->post_tick();
    layer->post_drop(3, 4, "text", "hello");
    layer->post_pen_down(5, 6, 0.5f);
    layer->post_mouse_down_to(w, 1, 1, 1);  // the widget has no on_mouse_down: dropped
    layer->dispatch_events();

    ASSERT_EQ(g_calls.size(), 10u);
    EXPECT_EQ(g_calls[0].handler, "method");
    EXPECT_EQ(g_calls[0].target, w);
    EXPECT_EQ(g_calls[1].handler, "method");
    EXPECT_EQ(g_calls[2].ints, (std::vector<int64_t>{1, 2, 3, -120}));
    EXPECT_EQ(g_calls[3].ints, (std::vector<int64_t>{1, 2, 3, 4, 5})) << "the wheel delta comes last";
    EXPECT_EQ(g_calls[4].ints, (std::vector<int64_t>{6, 7, 8, 9, 10}));
    EXPECT_EQ(g_calls[5].ints, (std::vector<int64_t>{11, 12, 1}));
    EXPECT_EQ(g_calls[6].text, "/tmp/x");
    EXPECT_EQ(g_calls[7].handler, "none");
    EXPECT_EQ(g_calls[8].text, "text|hello");
    EXPECT_EQ(g_calls[9].ints, (std::vector<int64_t>{5, 6, 50}));
}

extern "C" void ev_other_method_ints2(object* self, int32_t a, int32_t b) {
    g_calls.push_back({"other2", self, {a, b}, {}});
}

TEST_F(LayerEvents, HandlersFollowTheRegistryAndTheTargetsClass) {
    layer->post_progress(nullptr, 1, 2);
    layer->dispatch_events();
    EXPECT_TRUE(g_calls.empty()) << "no handler yet";
    add_global("on_progress", reinterpret_cast<void*>(&ev_global_ints2), {TYPE_INT32, TYPE_INT32});
    layer->post_progress(nullptr, 3, 4);
    layer->dispatch_events();
    ASSERT_EQ(g_calls.size(), 1u) << "a handler declared after the first delivery";
    EXPECT_EQ(g_calls[0].ints, (std::vector<int64_t>{3, 4}));

    // Storage reused for an object of another class, as after a delete and a collection: the
    // handler is the new class's.
    TypeRecord* first = make_class("first_kind");
    TypeRecord* second = make_class("second_kind");
    add_method(first, "on_progress", reinterpret_cast<void*>(&ev_method_ints2), {TYPE_INT32, TYPE_INT32});
    add_method(second, "on_progress", reinterpret_cast<void*>(&ev_other_method_ints2), {TYPE_INT32, TYPE_INT32});
    object* reused = make_object(first->id, "reused");
    g_calls.clear();
    layer->post_progress(reused, 5, 6);
    layer->dispatch_events();
    reused->type = second->id;
    layer->post_progress(reused, 7, 8);
    layer->dispatch_events();
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[0].handler, "method2");
    EXPECT_EQ(g_calls[1].handler, "other2");
    EXPECT_EQ(g_calls[1].ints, (std::vector<int64_t>{7, 8}));
}

TEST_F(LayerEvents, ErrorTextsAreFormattedAndCutTo4095Bytes) {
    add_global("on_error", reinterpret_cast<void*>(&ev_global_text), {TYPE_CSTR});
    std::string long_text(5000, 'x');
    layer->post_error(nullptr, "%s", long_text.c_str());
    layer->post_error(nullptr, "code %d: %s", 42, "failed");
    std::string accents;
    for (int i = 0; i < 2500; ++i) accents += "\xC3\xA9";  // é, two bytes each
    layer->post_error(nullptr, "xx%s", accents.c_str());  // the cut at 4095 bytes would split an é
    layer->dispatch_events();
    ASSERT_EQ(g_calls.size(), 3u);
    EXPECT_EQ(g_calls[0].text, std::string(4095, 'x'));
    EXPECT_EQ(g_calls[1].text, "code 42: failed");
    EXPECT_EQ(g_calls[2].text.size(), 4094u) << "a split sequence is dropped whole";
}

TEST_F(LayerEvents, KeyEventsGoToTheFocusObjectFirstThenToTheGlobalHandler) {
    TypeRecord* field = make_class("field");
    add_method(field, "on_key_press", reinterpret_cast<void*>(&ev_method_ints2), {TYPE_INT32, TYPE_INT32});
    add_global("on_key_press", reinterpret_cast<void*>(&ev_global_ints2), {TYPE_INT32, TYPE_INT32});
    layer->post_key_press('a', 0);
    layer->dispatch_events();
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].handler, "global2");

    object* f = make_object(field->id, "f");
    layer->set_focus(f);
    g_calls.clear();
    layer->post_key_press('b', 8);
    layer->dispatch_events();
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[0].handler, "method2");
    EXPECT_EQ(g_calls[0].target, f);
    EXPECT_EQ(g_calls[0].ints, (std::vector<int64_t>{'b', 8}));
    EXPECT_EQ(g_calls[1].handler, "global2");
}

// The keys typed right behind a press reach the program in one batch with it when the program is
// busy: each goes to the holder of the focus when it is delivered, not to the one when it was queued.
TEST_F(LayerEvents, AKeyGoesToTheFocusHolderOfItsDeliveryNotOfItsQueueing) {
    TypeRecord* field = make_class("field");
    add_method(field, "on_key_press", reinterpret_cast<void*>(&ev_method_ints2), {TYPE_INT32, TYPE_INT32});
    add_global("on_key_press", reinterpret_cast<void*>(&ev_global_ints2), {TYPE_INT32, TYPE_INT32});
    add_global("on_progress", reinterpret_cast<void*>(&ev_focus_mover), {TYPE_INT32, TYPE_INT32});
    object* built = make_object(field->id, "built");
    object* doomed = make_object(field->id, "doomed");
    g_repost_layer = layer;
    g_focus_steps = {built, nullptr, doomed};
    layer->post_progress(nullptr, 0, 0);  // the press gives the new field the focus
    layer->post_key_press('a', 0);
    layer->post_progress(nullptr, 1, 0);  // Return let the focus go
    layer->post_key_press('b', 0);
    layer->post_progress(nullptr, 2, 0);
    layer->post_key_press('c', 0);
    layer->dispatch_events();
    ASSERT_EQ(g_calls.size(), 8u);
    std::vector<std::string> order;
    for (const Call& c : g_calls) order.push_back(c.handler + (c.target ? " " + name_of(c.target) : ""));
    EXPECT_EQ(order, (std::vector<std::string>{"mover", "method2 built", "global2", "mover", "global2", "mover",
                                               "method2 doomed", "global2"}));
    EXPECT_EQ(g_calls[1].ints, (std::vector<int64_t>{'a', 0}));

    // A holder deleted while its key waits hands it only to the untargeted handlers.
    layer->post_key_press('d', 0);
    char* reference = reinterpret_cast<char*>(doomed);
    gcfree__v__PPc(&reference);
    g_calls.clear();
    layer->dispatch_events();
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].handler, "global2");
}

TEST_F(LayerEvents, FocusMovesRunTheClassNativesAndPostInOrder) {
    TypeRecord* base = make_class("focusable");
    base->focus_gained_native = reinterpret_cast<void*>(&ev_focus_gained);
    base->focus_lost_native = reinterpret_cast<void*>(&ev_focus_lost);
    TypeRecord* derived = make_class("focusable_field", base->id);
    for (const char* kind : {"on_focus", "on_focus_gain", "on_focus_lost"})
        add_method(base, kind, reinterpret_cast<void*>(&ev_focus_event), {});
    object *a = make_object(derived->id, "A"), *b = make_object(base->id, "B");

    layer->set_focus(a);
    layer->dispatch_events();
    EXPECT_EQ(g_focus_log, (std::vector<std::string>{"sF A", "event A", "event A"}));
    g_focus_log.clear();
    layer->set_focus(a);
    layer->dispatch_events();
    EXPECT_TRUE(g_focus_log.empty()) << "the holder again: nothing";

    layer->set_focus(b);
    EXPECT_EQ(g_focus_log, (std::vector<std::string>{"cF A", "sF B"})) << "natives run at once";
    layer->dispatch_events();
    EXPECT_EQ(g_focus_log, (std::vector<std::string>{"cF A", "sF B", "event A", "event B", "event B"}));
    EXPECT_EQ(layer->focus(), b);

    g_focus_log.clear();
    layer->set_focus(nullptr);
    layer->dispatch_events();
    EXPECT_EQ(g_focus_log, (std::vector<std::string>{"cF B", "event B"}));
    EXPECT_EQ(layer->focus(), nullptr);
}

// Deleting an object through one reference: the layer drops what it kept of it (tree, focus,
// mouse trap, hover lists, tweens), events queued for it are not delivered, new ones are refused,
// and it neither comes back into the tree nor takes the focus again. Its memory is untouched.
TEST_F(LayerEvents, ADeletedObjectIsDroppedEverywhereAndReceivesNothing) {
    TypeRecord* widget = make_class("deletable");
    add_method(widget, "on_complete", reinterpret_cast<void*>(&ev_method_only), {});
    add_method(widget, "on_focus_lost", reinterpret_cast<void*>(&ev_method_only), {});
    object* doomed = make_object(widget->id, "doomed", sizeof(object) + sizeof(double));
    object* other = make_object(widget->id, "other");
    layer->tree_add(nullptr, doomed);
    layer->tree_add(nullptr, other);
    layer->set_focus(doomed);
    layer->set_mouse_trap(doomed);
    layer->pointer_objects.push_back(doomed);
    layer->previous_drag_objects.push_back(doomed);
    auto* moved = reinterpret_cast<double*>(reinterpret_cast<char*>(doomed) + sizeof(object));
    layer->add_tween(tween_create(TWEEN_LINEAR, TYPE_REAL64, moved, 10, layer->ticks_ms(), 1000));
    layer->dispatch_events();  // the focus events
    layer->post_complete(doomed);
    layer->post_complete(other);
    g_calls.clear();

    char* reference = reinterpret_cast<char*>(doomed);
    gcfree__v__PPc(&reference);
    EXPECT_EQ(reference, nullptr);
    EXPECT_TRUE(object_is_deleted(doomed)) << "the other references read it as deleted";
    EXPECT_EQ(symbol_name(doomed->NAMEREF), "doomed") << "its memory is still there";
    EXPECT_FALSE(layer->in_tree(doomed));
    EXPECT_EQ(layer->focus(), nullptr);
    EXPECT_EQ(layer->mouse_trap(), nullptr);
    EXPECT_TRUE(layer->pointer_objects.empty());
    EXPECT_TRUE(layer->previous_drag_objects.empty());
    EXPECT_EQ(layer->tweens().size(), 0u);

    EXPECT_FALSE(layer->post_complete(doomed)) << "nothing new is queued for it";
    layer->dispatch_events();
    ASSERT_EQ(g_calls.size(), 1u) << "the event queued before the delete is dropped";
    EXPECT_EQ(g_calls[0].target, other);

    layer->tree_add(nullptr, doomed);
    layer->tree_add(other, doomed);
    EXPECT_FALSE(layer->in_tree(doomed));
    layer->set_focus(doomed);
    EXPECT_EQ(layer->focus(), nullptr);
}

TEST_F(LayerEvents, InterProcessTextsArriveAsUntargetedReceive) {
    add_global("on_receive", reinterpret_cast<void*>(&ev_global_text), {TYPE_CSTR});
    static_cast<Ipc::IpcListener*>(layer)->receive("ping from a peer");
    layer->dispatch_events();
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].text, "ping from a peer");
}

TEST_F(LayerEvents, QueuedEventsAreDestroyedUndeliveredWithTheLayer) {
    add_global("on_tick", reinterpret_cast<void*>(&ev_global_none), {});
    Layer* other = new Layer;
    other->post_tick();
    other->post_quit();
    EXPECT_EQ(other->queued_events(), 2u);
    delete other;  // no crash, nothing delivered
    EXPECT_TRUE(g_calls.empty());
}

}  // namespace
