/*
 * Changes script variables over time: each tween record holds a variable's address, its type, a
 * time span and a curve, and TweenList::run writes the curve's value for the current time through
 * that address. A record goes from tween_create to TweenList::add, which takes ownership of it and
 * settles it against the tweens already on the same variable. Each run turns the time into a
 * fraction from 0 to 1, tween_ease turns that into a number, and tween_write converts it to the
 * variable's type. Dropped tweens leave null slots in the list until the next run closes them up,
 * so every loop over the list tolerates null.
 */
#include "support/animation/tweens.h"

#include <gc/gc.h>
#include <pthread.h>

#include <cmath>
#include <cstring>

#include "support/core/counters.h"
#include "support/core/error_log.h"
#include "support/core/gc.h"
#include "support/core/stat_counters.h"
#include "support/core/type_queries.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Copies bytes because a script variable's address need not be aligned for T, nor point to a C++
// object of that type.
template <class T>
T load(const void* p) {
    T v;
    memcpy(&v, p, sizeof v);
    return v;
}

template <class T>
void store(void* p, T v) {
    memcpy(p, &v, sizeof v);
}

// fmod keeps the sign of its argument, so negative angles get a full turn added: -90 becomes 270,
// and 450 becomes 90.
double wrap_degrees(double v) {
    double r = std::fmod(v, 360.0);
    return r < 0 ? r + 360.0 : r;
}

double clamp(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Offset from the start, from 0 to c, along four parabolas that share the factor 7.5625 = 2.75².
// Neighbouring pieces meet at c: at x = 1/2.75 the first gives c, and the second gives c * (0.25 +
// 0.75).
double bounce_out(double x, double c) {
    if (x < 1 / 2.75) return 7.5625 * c * x * x;
    if (x < 2 / 2.75) {
        x -= 0.5454545454545454;
        return c * (7.5625 * x * x + 0.75);
    }
    if (x < 2.5 / 2.75) {
        x -= 0.8181818181818182;
        return c * (7.5625 * x * x + 0.9375);
    }
    x -= 0.9545454545454546;
    return c * (7.5625 * x * x + 0.984375);
}

// The calling thread's stack, asked once per thread: for the main thread the system reads the
// process's memory map to answer, which costs milliseconds, and a screen starts hundreds of tweens
// at once. A thread's stack region does not move while it runs.
struct StackBounds {
    bool known = false;
    const char* low = nullptr;
    const char* high = nullptr;
};

const StackBounds& current_stack() {
    thread_local StackBounds bounds;
    if (bounds.known) return bounds;
    // Set before the query, so a failed query is not repeated; the bounds then stay null and
    // on_current_stack answers false for any address.
    bounds.known = true;
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return bounds;
    void* low = nullptr;
    size_t size = 0;
    if (pthread_attr_getstack(&attr, &low, &size) == 0) {
        bounds.low = static_cast<const char*>(low);
        bounds.high = bounds.low + size;
    }
    pthread_attr_destroy(&attr);
    return bounds;
}

bool on_current_stack(const void* address) {
    const StackBounds& stack = current_stack();
    const char* at = static_cast<const char*>(address);
    return stack.low && at >= stack.low && at < stack.high;
}

// The type counts too: tweens on one address with different types do not replace or chain each
// other.
bool same_variable(const Tween* a, const Tween* b) { return a->variable == b->variable && a->type == b->type; }

// Evaluates at fraction t and writes the result, when the curve has a value there.
void evaluate(Tween* tw, double t) {
    bool write = true;
    double v = tween_ease(tw->kind, t, tw->start_value, tw->end_value, tw->end - tw->start, &write);
    if (write) tween_write(tw->variable, tw->type, v);
}

}  // namespace

// Start and end value both begin as the target; run replaces the start value with what the
// variable holds when the tween begins. GC_base gives the start of the collected object around the
// variable, or null when the address is not in the collected heap.
Tween* tween_create(int32_t kind, int32_t type, void* variable, double value, uint32_t start, uint32_t duration) {
    // Scanned but never collected: the record keeps its anchor alive until it is freed explicitly.
    auto* tw = static_cast<Tween*>(gc_alloc_uncollectable(sizeof(Tween), __FILE__, __LINE__));
    *tw = Tween{kind, type, start, start + duration, variable, value, value, false, GC_base(variable)};
    // The leaked counter is a running balance, raised here and lowered in tween_free, so it equals
    // the number of records still allocated.
    counters::NumAllocatedTweens->increment();
    counters::NumLeakedTweens->increment();
    return tw;
}

void tween_free(Tween* tw) {
    if (!tw) return;
    counters::NumFreedTweens->increment();
    counters::NumLeakedTweens->decrement();
    gc_release(tw, __FILE__, __LINE__);
}

double tween_read(const void* p, int32_t type) {
    switch (type) {
        case TYPE_BOOL: return load<uint8_t>(p) != 0 ? 1 : 0;
        case TYPE_INT8: return load<int8_t>(p);
        case TYPE_UINT8: return load<uint8_t>(p);
        case TYPE_INT16: return load<int16_t>(p);
        case TYPE_UINT16: return load<uint16_t>(p);
        case TYPE_INT32: return load<int32_t>(p);
        case TYPE_UINT32: return load<uint32_t>(p);
        case TYPE_INT64: return static_cast<double>(load<int64_t>(p));
        case TYPE_UINT64: return static_cast<double>(load<uint64_t>(p));
        case TYPE_REAL32: case TYPE_ANGLE32: return load<float>(p);
        case TYPE_REAL64: return load<double>(p);
        default: return 0;
    }
}

void tween_write(void* p, int32_t type, double v) {
    double r = std::trunc(v + 0.5);
    switch (type) {
        case TYPE_BOOL: store<uint8_t>(p, r != 0); break;
        // Curves that overshoot can leave the type's range, so narrow integers saturate: 260
        // stored to a uint8 becomes 255. Converting an out-of-range double directly would be
        // undefined.
        case TYPE_INT8: store<int8_t>(p, static_cast<int8_t>(clamp(r, -128, 127))); break;
        case TYPE_UINT8: store<uint8_t>(p, static_cast<uint8_t>(clamp(r, 0, 255))); break;
        case TYPE_INT16: store<int16_t>(p, static_cast<int16_t>(clamp(r, -32768, 32767))); break;
        case TYPE_UINT16: store<uint16_t>(p, static_cast<uint16_t>(clamp(r, 0, 65535))); break;
        // Out-of-range values wrap through the 64-bit integer rather than being undefined.
        case TYPE_INT32: store<int32_t>(p, static_cast<int32_t>(static_cast<int64_t>(clamp(r, -9.2e18, 9.2e18)))); break;
        case TYPE_UINT32: store<uint32_t>(p, static_cast<uint32_t>(static_cast<int64_t>(clamp(r, -9.2e18, 9.2e18)))); break;
        // 9.2e18 lies just below 2^63, which keeps the conversion to int64 defined.
        case TYPE_INT64: case TYPE_UINT64: store<int64_t>(p, static_cast<int64_t>(clamp(r, -9.2e18, 9.2e18))); break;
        case TYPE_REAL32: store<float>(p, static_cast<float>(v)); break;
        case TYPE_REAL64: store<double>(p, v); break;
        case TYPE_ANGLE32: store<float>(p, static_cast<float>(wrap_degrees(v))); break;
        default: break;
    }
}

double tween_ease(int32_t kind, double t, double s, double e, uint32_t duration_ms, bool* write) {
    const double c = e - s;
    const double d = duration_ms;
    *write = true;
    switch (kind) {
        case TWEEN_LINEAR: return s + c * t;
        case TWEEN_EASE_IN: return s + c * t * t;
        case TWEEN_EASE_OUT: return s - c * t * (t - 2);
        case TWEEN_EASE_BOTH: {
            double u = 2 * t;
            if (u <= 1) return s + c / 2 * u * u;
            return s - c / 2 * ((u - 1) * (u - 3) - 1);
        }
        case TWEEN_EASE_IN_STRONG: return s + c * std::pow(t, 4);
        case TWEEN_EASE_OUT_STRONG: return s - c * (std::pow(t - 1, 4) - 1);
        case TWEEN_EASE_BOTH_STRONG: {
            double u = 2 * t;
            if (u <= 1) return s + c / 2 * std::pow(u, 4);
            return s - c / 2 * (std::pow(u - 2, 4) - 2);
        }
        case TWEEN_ELASTIC_IN: case TWEEN_ELASTIC_OUT: case TWEEN_ELASTIC_BOTH: {
            // The decaying exponential never reaches zero, so the end points are returned exactly
            // instead of with a small remainder.
            if (t == 0) return s;
            if (t == 1) return e;
            if (kind == TWEEN_ELASTIC_IN) {
                // The period p is a share of the duration, so the duration cancels out of the sine
                // and the number of swings is the same for short and long tweens.
                double p = 0.3 * d, w = t - 1;
                return s - c * std::pow(2, 10 * w) * std::sin((w * d - p / 4) * 2 * kPi / p);
            }
            if (kind == TWEEN_ELASTIC_OUT) {
                double p = 0.3 * d;
                return e + c * std::pow(2, -10 * t) * std::sin((t * d - p / 4) * 2 * kPi / p);
            }
            double p = 0.45 * d, w = 2 * t - 1;
            if (2 * t <= 1) return s - 0.5 * c * std::pow(2, 10 * w) * std::sin((w * d - p / 4) * 2 * kPi / p);
            return e + 0.5 * c * std::pow(2, -10 * w) * std::sin((w * d - p / 4) * 2 * kPi / p);
        }
        // Moves away from the target first, by about a tenth of the change near t = 0.42, before
        // heading towards it.
        case TWEEN_BACK_IN: return s + c * t * t * (2.70158 * t - 1.70158);
        case TWEEN_BACK_OUT: {
            double w = t - 1;
            return s + c * (w * w * (2.70158 * w + 1.70158) + 1);
        }
        case TWEEN_BACK_BOTH: {
            const double k = 1.70158 * 1.525;
            double u = 2 * t;
            if (u <= 1) return s + c / 2 * u * u * ((k + 1) * u - k);
            double w = u - 2;
            return s + c / 2 * (w * w * ((k + 1) * w + k) + 2);
        }
        // TWEEN_BOUNCE_OUT played backwards: time runs from the end and the offset is taken off
        // the end value.
        case TWEEN_BOUNCE_IN: return s + c - bounce_out(1 - t, c);
        case TWEEN_BOUNCE_OUT: return s + bounce_out(t, c);
        case TWEEN_BOUNCE_BOTH:
            if (t <= 0.5) return s + (c - bounce_out(1 - 2 * t, c)) / 2;
            return s + bounce_out(2 * t - 1, c) / 2 + c / 2;
        default:  // a jump: the start value at the beginning, the end value at the end
            if (t == 0) return s;
            if (t == 1) return e;
            *write = false;
            return 0;
    }
}

TweenList::~TweenList() {
    for (Tween* tw : list_) tween_free(tw);
}

// Owns tw from here on, whatever the result: it may already be freed on return, so the caller must
// not touch it again.
bool TweenList::add(Tween* tw) {
    if (on_current_stack(tw->variable)) {
        log_printf(LOG_WARN, "tween refused: its variable is a local that will not outlive the method.");
        tween_free(tw);
        return false;
    }
    // No duration means an immediate assignment: other tweens of the variable are dropped first,
    // or the next run would overwrite the value. This also keeps zero-length spans, which run
    // divides by, out of the list.
    if (tw->end == tw->start) {
        for (Tween*& r : list_) {
            if (r && same_variable(r, tw)) {
                tween_free(r);
                r = nullptr;
            }
        }
        tween_write(tw->variable, tw->type, tw->end_value);
        tween_free(tw);
        return true;
    }
    Tween* predecessor = nullptr;
    for (Tween*& r : list_) {
        if (!r || !same_variable(r, tw)) continue;
        // Tweens ending before the new one stay and the latest of them becomes its predecessor;
        // those ending at the same time or later are replaced.
        if (r->end < tw->end) {
            if (!predecessor || r->end > predecessor->end) predecessor = r;
        } else {
            tween_free(r);
            r = nullptr;
        }
    }
    // The new tween starts where its predecessor ends and keeps its own end time. With one running
    // from 0 to 100, a new one from 50 to 200 becomes 100 to 200. The span stays above zero
    // because the predecessor ends strictly earlier.
    if (predecessor && predecessor->end != tw->start) {
        tw->start = predecessor->end;
        tw->start_value = predecessor->end_value;
    }
    list_.push_back(tw);
    return true;
}

void TweenList::run(uint32_t now) {
    size_t kept = 0;
    for (size_t i = 0; i < list_.size(); ++i) {
        Tween* tw = list_[i];
        if (!tw) continue;
        // Checked before the start, so a tween whose whole span fell between two runs still writes
        // its end value. At exactly the end time it is kept, and leaves on a later run.
        if (now > tw->end) {
            evaluate(tw, 1);
            tween_free(tw);
            continue;
        }
        if (tw->started) {
            double t = static_cast<double>(now - tw->start) / static_cast<double>(tw->end - tw->start);
            evaluate(tw, clamp(t, 0, 1));
        } else if (now >= tw->start) {
            // Read now rather than at creation, so a chained tween picks up what its predecessor
            // left. The first step writes fraction 0 even when it comes late: for a span of 100 to
            // 200, a run at 116 writes the start value and one at 132 continues at 0.32.
            tw->start_value = tween_read(tw->variable, tw->type);
            if (tw->type == TYPE_ANGLE32) {
                tw->start_value = wrap_degrees(tw->start_value);
                tw->end_value = wrap_degrees(tw->end_value);
                // Shifts the start by a turn so that the angle takes the shorter way round: from
                // 350 to 10 it runs from -10 to 10, and tween_write wraps -10 back to 350.
                if (tw->start_value - tw->end_value > 180) tw->start_value -= 360;
                if (tw->start_value - tw->end_value < -180) tw->start_value += 360;
            }
            tw->started = true;
            evaluate(tw, 0);
        }
        // Closes the gaps while keeping the order, so a predecessor still writes its last value
        // before its successor reads the variable in the same run.
        list_[kept++] = tw;
    }
    list_.resize(kept);
}

// Drops tweens whose variable starts in [base, base + size) without writing their end values.
// Since run writes through the stored address, this has to happen before such storage goes away.
void TweenList::forget_range(const void* base, size_t size) {
    auto* lo = static_cast<const char*>(base);
    for (Tween*& tw : list_) {
        if (!tw) continue;
        auto* v = static_cast<const char*>(tw->variable);
        if (v >= lo && v < lo + size) {
            tween_free(tw);
            tw = nullptr;
        }
    }
}

// Counts live tweens; the vector may be longer until run removes the null slots.
size_t TweenList::size() const {
    size_t n = 0;
    for (Tween* tw : list_) n += tw != nullptr;
    return n;
}
