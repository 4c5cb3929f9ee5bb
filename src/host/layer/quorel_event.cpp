// Event construction (with the pointer mapping) and delivery to the handlers named by the kind.
#include "host/layer/quorel_event.h"

#include <atomic>
#include <cmath>

#include "compiler/registry/types.h"
#include "support/core/event_kinds.h"
#include "support/core/object.h"
#include "support/core/counters.h"
#include "support/core/stat_counters.h"

namespace {

// Atomic because events, and so their mapping, are constructed on whichever thread posts them,
// while the mapper may be installed from another.
std::atomic<PointerMapper> g_mapper{nullptr};

// Truncation toward zero, saturating at the int32 range (a degenerate matrix gives infinities).
int32_t truncate_to_int32(float v) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(v)) return 0;
    // The nearest float to INT32_MAX is 2147483648, so this catches every float past the range;
    // the largest one that falls through is 2147483520, which converts exactly.
    if (v >= 2147483647.0f) return INT32_MAX;
    if (v <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// Maps (x, y) and, when given, (w, h) into the target's space; leaves them when it is not 2D visual.
void map_pointer(const object* target, PointerSpace space, int32_t* x, int32_t* y, int32_t* w = nullptr,
                 int32_t* h = nullptr) {
    // Loaded once, so the null test and the call use the same pointer even if the mapper is
    // replaced in between.
    PointerMapper mapper = g_mapper.load();
    if (!target || !mapper) return;
    float fx = static_cast<float>(*x), fy = static_cast<float>(*y);
    float fw = w ? static_cast<float>(*w) : 0.0f, fh = h ? static_cast<float>(*h) : 0.0f;
    // The mapper works on float copies, and the integers are written only after it succeeds. An
    // unmapped position therefore keeps its exact value, even above 16777216, where float can no
    // longer hold every integer.
    if (!mapper(target, space, &fx, &fy, w ? &fw : nullptr, h ? &fh : nullptr)) return;
    *x = truncate_to_int32(fx);
    *y = truncate_to_int32(fy);
    if (w) *w = truncate_to_int32(fw);
    if (h) *h = truncate_to_int32(fh);
}

bool is_wheel(uint32_t kind) { return kind == EV_MOUSE_WHEEL || kind == EV_MOUSE_HWHEEL; }

// Kinds whose system event passes its text.
bool carries_text(uint32_t kind) {
    // A text stored in an event of a kind not listed here never reaches its handlers, which are
    // then called without that argument.
    switch (kind) {
    case EV_DRIVE_MOUNT: case EV_DRIVE_UNMOUNT: case EV_ERROR: case EV_EXTERNAL_URL_OPEN: case EV_FATAL_ERROR:
    case EV_RECEIVE: case EV_STATUS_CHANGE: case EV_TITLE_CHANGE: case EV_URL_CHANGE:
        return true;
    default:
        return false;
    }
}

}  // namespace

// Affects only events constructed afterwards; queued ones keep the coordinates they were built
// with.
void set_pointer_mapper(PointerMapper mapper) { g_mapper.store(mapper); }

QuorelEvent::QuorelEvent(uint32_t kind, object* target) : kind(kind), target(target) {
    // Each counter may be null and is tested separately. The leaked count rises here and falls in
    // the destructor, so it equals the number of events currently alive.
    if (counters::NumAllocatedEvents) counters::NumAllocatedEvents->increment();
    if (counters::NumLeakedEvents) counters::NumLeakedEvents->increment();
}

QuorelEvent::~QuorelEvent() {
    if (counters::NumFreedEvents) counters::NumFreedEvents->increment();
    if (counters::NumLeakedEvents) counters::NumLeakedEvents->decrement();
}

void QuorelEvent::call_handlers(Types& registry, const std::vector<CallValue>& payload) {
    call_handlers_on(registry, target, payload);
}

// Resolves the handler name from the kind, then invokes by that name either globally or on the
// receiver's class. A kind without a name ends here silently.
void QuorelEvent::call_handlers_on(Types& registry, object* receiver, const std::vector<CallValue>& payload) {
    const char* name = event_handler_name(kind);
    if (!name) return;
    if (!receiver) {
        registry.invoke(nullptr, name, false, TYPE_VOID, payload);
        return;
    }
    TypeRecord* klass = registry.type_record(receiver->type);
    // A receiver whose type has no class record gets no call, and there is no fallback to the
    // global handlers.
    if (!klass || klass->kind != KIND_CLASS) return;
    std::vector<CallValue> args;
    args.reserve(payload.size() + 1);
    // The receiver goes first, typed as a pointer to its own type, so a mouse move's three payload
    // values become four arguments.
    args.push_back(CallValue::of_address(receiver, registry.pointer_type_of(receiver->type)));
    args.insert(args.end(), payload.begin(), payload.end());
    registry.invoke(klass, name, false, TYPE_VOID, args);
}

QuorelSystemEvent::QuorelSystemEvent(uint32_t kind, object* target, const std::string& text)
    : QuorelEvent(kind, target), text(text) {}

void QuorelSystemEvent::deliver(Types& registry) {
    // The value is built from the event's own string, so the event must outlive the call; the
    // layer deletes it only after delivery.
    if (carries_text(kind)) call_handlers(registry, {CallValue::of_text(text.c_str())});
    else call_handlers(registry, {});
}

QuorelMouseEvent::QuorelMouseEvent(uint32_t kind, object* target, int32_t x, int32_t y, int32_t flags, int32_t delta)
    : QuorelEvent(kind, target), x(x), y(y), flags(flags), delta(delta) {
    // The parameters hide the members of the same name, so this-> is required: mapping plain x
    // would change the parameter and leave the member unmapped.
    map_pointer(target, PointerSpace::VIEW_AND_WORLD, &this->x, &this->y);
}

QuorelMouseEvent::QuorelMouseEvent(uint32_t kind, int32_t x, int32_t y, int32_t flags, int32_t delta)
    : QuorelEvent(kind, nullptr), x(x), y(y), flags(flags), delta(delta) {}

void QuorelMouseEvent::deliver(Types& registry) {
    // Leave kinds call their handlers without a payload, although the event still stores a
    // position and flags.
    if (kind == EV_DRAG_LEAVE || kind == EV_MOUSE_LEAVE) {
        call_handlers(registry, {});
        return;
    }
    std::vector<CallValue> payload{CallValue::of_int32(x), CallValue::of_int32(y), CallValue::of_int32(flags)};
    // Wheel handlers take four values, x, y, flags and delta; the other kinds stop at flags, so
    // the stored delta is not passed.
    if (is_wheel(kind)) payload.push_back(CallValue::of_int32(delta));
    call_handlers(registry, payload);
}

// Without a target argument this selects the protected base constructor, so the target is null and
// delivery goes to the global handlers.
QuorelRawMouseEvent::QuorelRawMouseEvent(uint32_t kind, int32_t x, int32_t y, int32_t flags, int32_t extra, int32_t delta)
    : QuorelMouseEvent(kind, x, y, flags, delta), extra(extra) {}

void QuorelRawMouseEvent::deliver(Types& registry) {
    std::vector<CallValue> payload{CallValue::of_int32(x), CallValue::of_int32(y), CallValue::of_int32(flags),
                                      CallValue::of_int32(extra)};
    // Tested directly because is_wheel does not include the raw wheel kind. The delta follows
    // extra, giving x, y, flags, extra, delta.
    if (kind == EV_RAW_MOUSE_WHEEL) payload.push_back(CallValue::of_int32(delta));
    call_handlers(registry, payload);
}

QuorelPenEvent::QuorelPenEvent(uint32_t kind, object* target, int32_t x, int32_t y, float pressure, int32_t extra)
    : QuorelEvent(kind, target), x(x), y(y), pressure(pressure), extra(extra) {
    map_pointer(target, PointerSpace::WORLD, &this->x, &this->y);
}

void QuorelPenEvent::deliver(Types& registry) {
    std::vector<CallValue> payload{CallValue::of_int32(x), CallValue::of_int32(y)};
    // Down and move add the pressure, a gesture adds extra, and the remaining pen kinds pass the
    // position alone.
    if (kind == EV_PEN_DOWN || kind == EV_PEN_MOVE) payload.push_back(CallValue::of_real32(pressure));
    else if (kind == EV_PEN_GESTURE) payload.push_back(CallValue::of_int32(extra));
    call_handlers(registry, payload);
}

QuorelTouchEvent::QuorelTouchEvent(uint32_t kind, object* target, int32_t x, int32_t y, int32_t width, int32_t height,
                                   int32_t id)
    : QuorelEvent(kind, target), x(x), y(y), width(width), height(height), id(id) {
    // Width and height are truncated like the position, so a mapped contact size below one unit
    // becomes 0.
    map_pointer(target, PointerSpace::WORLD, &this->x, &this->y, &this->width, &this->height);
}

void QuorelTouchEvent::deliver(Types& registry) {
    call_handlers(registry, {CallValue::of_int32(x), CallValue::of_int32(y), CallValue::of_int32(width),
                             CallValue::of_int32(height), CallValue::of_int32(id)});
}

QuorelKeyboardEvent::QuorelKeyboardEvent(uint32_t kind, int32_t key, int32_t flags)
    : QuorelEvent(kind, nullptr), key(key), flags(flags) {}

void QuorelKeyboardEvent::deliver(Types& registry) {
    call_handlers(registry, {CallValue::of_int32(key), CallValue::of_int32(flags)});
}

// Takes the receiver explicitly because a key event's own target is always null. The layer calls
// this for the focus holder first and then deliver, so one key can reach both.
void QuorelKeyboardEvent::deliver_to(Types& registry, object* holder) {
    call_handlers_on(registry, holder, {CallValue::of_int32(key), CallValue::of_int32(flags)});
}

QuorelProgressEvent::QuorelProgressEvent(uint32_t kind, object* target, int32_t done, int32_t total)
    : QuorelEvent(kind, target), done(done), total(total) {}

void QuorelProgressEvent::deliver(Types& registry) {
    call_handlers(registry, {CallValue::of_int32(done), CallValue::of_int32(total)});
}

QuorelDropEvent::QuorelDropEvent(uint32_t kind, object* target, int32_t x, int32_t y, const std::string& format,
                                 const std::string& contents)
    : QuorelEvent(kind, target), x(x), y(y), format(format), contents(contents) {}

void QuorelDropEvent::deliver(Types& registry) {
    call_handlers(registry, {CallValue::of_int32(x), CallValue::of_int32(y), CallValue::of_text(format.c_str()),
                             CallValue::of_text(contents.c_str())});
}

QuorelPathChangedEvent::QuorelPathChangedEvent(uint32_t kind, object* target, const std::string& path)
    : QuorelEvent(kind, target), path(path) {}

void QuorelPathChangedEvent::deliver(Types& registry) {
    call_handlers(registry, {CallValue::of_text(path.c_str())});
}

QuorelWebEvent::QuorelWebEvent(uint32_t kind, object* target, object* request)
    : QuorelEvent(kind, target), request(request) {}

void QuorelWebEvent::deliver(Types& registry) {
    // A null request is still passed, as a null address typed as a pointer to TYPE_OBJECT, so the
    // number of arguments stays the same.
    int32_t type = registry.pointer_type_of(request ? request->type : TYPE_OBJECT);
    call_handlers(registry, {CallValue::of_address(request, type)});
}
