// ticks and the `in` natives on the current layer.
#include "host/layer/layer_natives.h"

#include "host/layer/quorel_layer.h"
#include "support/core/library_globals.h"
#include "support/animation/tweens.h"

namespace {

// Shared path of the `in` natives. The variable travels as an untyped pointer, so the type tag
// must match what it points to, and the target travels as a double whatever the variable's type.
void start_tween(int32_t kind, int32_t type, void* variable, double value, uint32_t start, uint32_t duration) {
    Layer* layer = current_layer();
    if (!layer || !variable) return;
    layer->add_tween(tween_create(kind, type, variable, value, start, duration));
}

}  // namespace

extern "C" {

uint32_t ticks__j__v() {
    Layer* layer = current_layer();
    return layer ? layer->ticks_ms() : 0;
}

// The argument is ignored; the result is the same layer time that ticks gives.
uint32_t time__j__PZ6SYSTEM(void*) { return ticks__j__v(); }

// C linkage allows no overloads, so each variable type has a function name of its own. A bool's
// target becomes 1.0 or 0.0.
void in__v__iPbbjj(int32_t kind, bool* variable, bool value, uint32_t start, uint32_t duration) {
    start_tween(kind, TYPE_BOOL, variable, value ? 1.0 : 0.0, start, duration);
}
void in__v__iPccjj(int32_t kind, int8_t* variable, int8_t value, uint32_t start, uint32_t duration) {
    start_tween(kind, TYPE_INT8, variable, value, start, duration);
}
void in__v__iPhhjj(int32_t kind, uint8_t* variable, uint8_t value, uint32_t start, uint32_t duration) {
    start_tween(kind, TYPE_UINT8, variable, value, start, duration);
}
void in__v__iPssjj(int32_t kind, int16_t* variable, int16_t value, uint32_t start, uint32_t duration) {
    start_tween(kind, TYPE_INT16, variable, value, start, duration);
}
void in__v__iPttjj(int32_t kind, uint16_t* variable, uint16_t value, uint32_t start, uint32_t duration) {
    start_tween(kind, TYPE_UINT16, variable, value, start, duration);
}
void in__v__iPiijj(int32_t kind, int32_t* variable, int32_t value, uint32_t start, uint32_t duration) {
    start_tween(kind, TYPE_INT32, variable, value, start, duration);
}
void in__v__iPjjjj(int32_t kind, uint32_t* variable, uint32_t value, uint32_t start, uint32_t duration) {
    start_tween(kind, TYPE_UINT32, variable, value, start, duration);
}
// A double holds integers exactly only up to 2^53 in magnitude, so a larger target may be rounded:
// 9007199254740993 arrives as 9007199254740992.
void in__v__iPxxjj(int32_t kind, int64_t* variable, int64_t value, uint32_t start, uint32_t duration) {
    start_tween(kind, TYPE_INT64, variable, static_cast<double>(value), start, duration);
}
void in__v__iPyyjj(int32_t kind, uint64_t* variable, uint64_t value, uint32_t start, uint32_t duration) {
    start_tween(kind, TYPE_UINT64, variable, static_cast<double>(value), start, duration);
}
void in__v__iPffjj(int32_t kind, float* variable, float value, uint32_t start, uint32_t duration) {
    start_tween(kind, TYPE_REAL32, variable, value, start, duration);
}
void in__v__iPddjj(int32_t kind, double* variable, double value, uint32_t start, uint32_t duration) {
    start_tween(kind, TYPE_REAL64, variable, value, start, duration);
}
// Takes the same C++ types as the float native; the tag alone tells the tween that this is an
// angle.
void in__v__iPZ7angle32Z7angle32jj(int32_t kind, float* variable, float value, uint32_t start, uint32_t duration) {
    start_tween(kind, TYPE_ANGLE32, variable, value, start, duration);
}
// Tweening each byte separately keeps one channel from carrying into the next, as interpolating
// the whole integer would.
void in__v__iPZ5colorZ5colorjj(int32_t kind, uint32_t* variable, uint32_t value, uint32_t start, uint32_t duration) {
    // The check in start_tween is not enough here: a null base plus offset 3, 2 or 1 would no
    // longer compare as null.
    if (!variable) return;
    auto* bytes = reinterpret_cast<uint8_t*>(variable);
    // Shift and offset fall together, from the top byte to the lowest. For 0x11223344 the targets
    // are 0x11 at offset 3, 0x22 at 2, 0x33 at 1 and 0x44 at 0.
    for (int shift = 24, offset = 3; offset >= 0; shift -= 8, --offset)
        start_tween(kind, TYPE_UINT8, bytes + offset, (value >> shift) & 0xFF, start, duration);
}

}  // extern "C"
