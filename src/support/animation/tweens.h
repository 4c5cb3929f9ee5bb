// Tweens: a script variable moving from its value to a target over a span of layer time, along one
// of seventeen easing curves.
//
// Times are uint32 milliseconds of the layer's clock, compared unsigned. A layer keeps its tweens in
// a TweenList and advances them once per update pass. Per variable (address and type) the list keeps
// a chain: a new tween that ends later than an older one starts where that one ends; one that ends no
// later cancels the older ones. A tween record lives outside the collected heap but in memory the
// collector scans, and holds the collected block that contains its variable, so a tween never writes
// into memory the collector has reclaimed; a variable on a thread's stack (a local of a method that
// will return) is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

enum TweenKind : int32_t {
    TWEEN_NONE = 0, TWEEN_LINEAR = 1,
    TWEEN_EASE_IN = 2, TWEEN_EASE_OUT = 3, TWEEN_EASE_BOTH = 4,
    TWEEN_EASE_IN_STRONG = 5, TWEEN_EASE_OUT_STRONG = 6, TWEEN_EASE_BOTH_STRONG = 7,
    TWEEN_ELASTIC_IN = 8, TWEEN_ELASTIC_OUT = 9, TWEEN_ELASTIC_BOTH = 10,
    TWEEN_BACK_IN = 11, TWEEN_BACK_OUT = 12, TWEEN_BACK_BOTH = 13,
    TWEEN_BOUNCE_IN = 14, TWEEN_BOUNCE_OUT = 15, TWEEN_BOUNCE_BOTH = 16,
};

struct Tween {
    int32_t kind;
    int32_t type;        // built-in type id of the variable
    uint32_t start;      // layer time at which the tween begins
    uint32_t end;        // start plus the duration
    void* variable;      // where the value is written
    double start_value;  // captured when the tween begins
    double end_value;
    bool started;
    void* anchor;        // the collected block holding the variable, kept alive; null otherwise
};

// Makes a record (counted as allocated and live). start_value and end_value are both `value`.
Tween* tween_create(int32_t kind, int32_t type, void* variable, double value, uint32_t start, uint32_t duration);
// Frees a record (counted as freed, no longer live).
void tween_free(Tween* tween);

// The variable's current value as real64 (unsigned types read as unsigned); 0 for other types.
double tween_read(const void* variable, int32_t type);
// Writes v into a variable of the type: integers round half up toward +inf after adding 0.5 and
// truncating, small types clamp, angle32 wraps into 0..360; other types are left alone.
void tween_write(void* variable, int32_t type, double v);
// The curve of `kind` at fraction t (0..1) from s to e over a tween of `duration_ms`. For kind 0 (and
// any kind outside 0..16) only t = 0 and t = 1 have a value: `*write` is false in between.
double tween_ease(int32_t kind, double t, double s, double e, uint32_t duration_ms, bool* write);

class TweenList {
public:
    TweenList() = default;
    ~TweenList();
    TweenList(const TweenList&) = delete;
    TweenList& operator=(const TweenList&) = delete;

    // Takes ownership of the record and merges it with the tweens of the same variable. A tween of
    // duration 0 writes its target at once and cancels every tween of that variable. A tween of a
    // variable on a thread's stack is refused (logged, freed). Returns whether it was kept.
    bool add(Tween* tween);
    // Advances every tween to layer time `now`; finished ones are written at their end and freed.
    void run(uint32_t now);
    // Drops every tween whose variable lies in [base, base + size) (an object being freed).
    void forget_range(const void* base, size_t size);

    size_t size() const;  // live tweens (cancelled entries not yet compacted are not counted)

private:
    std::vector<Tween*> list_;  // null entries are cancelled tweens, compacted by run()
};
