// Event objects: one happening on its way to the script handlers named by its kind.
//
// An event is built by one of the layer's post operations (any thread), owned by the layer's queue
// from post_event until the update pass has delivered it, then destroyed. It never changes after
// construction and never owns its target: the layer keeps queued targets reachable. deliver runs on
// the main thread only; it hands the handler's arguments (the target first when there is one, then
// the kind's payload) as plain values and calls, by name, every matching handler of the layer's
// registry; delivering leaves nothing behind in the registry.
//
// Pointer positions of mouse, pen and touch events are mapped into the target's local space when the
// target is a 2D visual object; that test and the matrices belong to the visual objects, which answer
// through set_pointer_mapper (until then every target counts as "not a 2D visual object").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compiler/registry/call_value.h"

struct object;
class Types;

// Which matrices carry a pointer into a target's space: mouse events use view × world, pen and touch
// events the world matrix alone.
enum class PointerSpace { VIEW_AND_WORLD, WORLD };

// Maps the point (*x, *y) into the target's local space and, when w and h are not null, the vector
// (*w, *h) without translation. Returns false, leaving the values alone, when the target is not a 2D
// visual object.
using PointerMapper = bool (*)(const object* target, PointerSpace space, float* x, float* y, float* w, float* h);
// Installs the mapper (null restores "no target is a 2D visual object").
void set_pointer_mapper(PointerMapper mapper);

class QuorelEvent {
public:
    // Counts the event as allocated and live.
    QuorelEvent(uint32_t kind, object* target);
    // Counts the event as freed.
    virtual ~QuorelEvent();
    QuorelEvent(const QuorelEvent&) = delete;
    QuorelEvent& operator=(const QuorelEvent&) = delete;

    // Calls every handler of the registry named after the kind that accepts the target and the
    // payload; a kind without a matching handler does nothing. Main thread only.
    virtual void deliver(Types& registry) = 0;

    // A second object the event refers to and the queue must keep alive (the request of a web
    // event); null for every other class.
    virtual object* extra_reference() const { return nullptr; }

    const uint32_t kind;
    object* const target;

protected:
    // Calls the handlers with the given payload values; texts among them stay alive meanwhile.
    void call_handlers(Types& registry, const std::vector<CallValue>& payload);
    // The same for a receiver other than the target (null: the global handlers).
    void call_handlers_on(Types& registry, object* receiver, const std::vector<CallValue>& payload);
};

// Window, system and completion kinds: an optional text (UTF-8), passed only for the kinds that
// carry one (drive mount/unmount, error, external URL, fatal error, receive, status, title, URL).
class QuorelSystemEvent : public QuorelEvent {
public:
    QuorelSystemEvent(uint32_t kind, object* target, const std::string& text);
    void deliver(Types& registry) override;
    const std::string text;
};

// Mouse and drag kinds: the position (mapped into the target's space), the pointer state word and
// the wheel delta (0 when not a wheel kind).
class QuorelMouseEvent : public QuorelEvent {
public:
    QuorelMouseEvent(uint32_t kind, object* target, int32_t x, int32_t y, int32_t flags, int32_t delta);
    void deliver(Types& registry) override;
    int32_t x, y, flags, delta;

protected:
    // A raw event: no target and no mapping.
    QuorelMouseEvent(uint32_t kind, int32_t x, int32_t y, int32_t flags, int32_t delta);
};

// Raw-input pointing devices: never targeted, never mapped, plus the device's extra value.
class QuorelRawMouseEvent : public QuorelMouseEvent {
public:
    QuorelRawMouseEvent(uint32_t kind, int32_t x, int32_t y, int32_t flags, int32_t extra, int32_t delta);
    void deliver(Types& registry) override;
    int32_t extra;
};

// Tablet pen kinds: position (mapped through the world matrix), pressure and a gesture value.
class QuorelPenEvent : public QuorelEvent {
public:
    QuorelPenEvent(uint32_t kind, object* target, int32_t x, int32_t y, float pressure, int32_t extra);
    void deliver(Types& registry) override;
    int32_t x, y;
    float pressure;
    int32_t extra;
};

// Touch kinds: position (mapped as a point), contact size (mapped as a vector) and the contact id.
class QuorelTouchEvent : public QuorelEvent {
public:
    QuorelTouchEvent(uint32_t kind, object* target, int32_t x, int32_t y, int32_t width, int32_t height, int32_t id);
    void deliver(Types& registry) override;
    int32_t x, y, width, height, id;
};

// Key kinds: the key code (the character for on_key_press) and the modifier state. A key is queued
// untargeted; the focus holder is asked for at delivery (deliver_to), since an event queued before
// the key (the press that built a field and gave it the focus) may move the focus meanwhile.
class QuorelKeyboardEvent : public QuorelEvent {
public:
    QuorelKeyboardEvent(uint32_t kind, int32_t key, int32_t flags);
    // The untargeted handlers.
    void deliver(Types& registry) override;
    // The holder's handlers of the kind; the holder must be a live object.
    void deliver_to(Types& registry, object* holder);
    int32_t key, flags;
};

// on_progress: amount done and total.
class QuorelProgressEvent : public QuorelEvent {
public:
    QuorelProgressEvent(uint32_t kind, object* target, int32_t done, int32_t total);
    void deliver(Types& registry) override;
    int32_t done, total;
};

// on_drop: the position (not mapped) and the drop's format and contents.
class QuorelDropEvent : public QuorelEvent {
public:
    QuorelDropEvent(uint32_t kind, object* target, int32_t x, int32_t y, const std::string& format,
                    const std::string& contents);
    void deliver(Types& registry) override;
    int32_t x, y;
    const std::string format, contents;
};

// on_file_changed, on_path_changed: the path, always passed.
class QuorelPathChangedEvent : public QuorelEvent {
public:
    QuorelPathChangedEvent(uint32_t kind, object* target, const std::string& path);
    void deliver(Types& registry) override;
    const std::string path;
};

// on_web_request: the request object.
class QuorelWebEvent : public QuorelEvent {
public:
    QuorelWebEvent(uint32_t kind, object* target, object* request);
    void deliver(Types& registry) override;
    object* extra_reference() const override { return request; }
    object* const request;
};
