// The script natives of layer time and tweens: ticks (and SYSTEM.time) and the `in` natives behind
// the language's tween clause, one per variable type.
//
// Invariant: every `in` native takes the start time and the duration (never an end time), so a tween
// ends at start + duration; all of them work on the calling thread's current layer and do nothing
// without one.
#pragma once

#include <cstdint>

extern "C" {
// The current layer's ticks_ms; 0 without a current layer.
uint32_t ticks__j__v();
uint32_t time__j__PZ6SYSTEM(void* system);

void in__v__iPbbjj(int32_t kind, bool* variable, bool value, uint32_t start, uint32_t duration);
void in__v__iPccjj(int32_t kind, int8_t* variable, int8_t value, uint32_t start, uint32_t duration);
void in__v__iPhhjj(int32_t kind, uint8_t* variable, uint8_t value, uint32_t start, uint32_t duration);
void in__v__iPssjj(int32_t kind, int16_t* variable, int16_t value, uint32_t start, uint32_t duration);
void in__v__iPttjj(int32_t kind, uint16_t* variable, uint16_t value, uint32_t start, uint32_t duration);
void in__v__iPiijj(int32_t kind, int32_t* variable, int32_t value, uint32_t start, uint32_t duration);
void in__v__iPjjjj(int32_t kind, uint32_t* variable, uint32_t value, uint32_t start, uint32_t duration);
void in__v__iPxxjj(int32_t kind, int64_t* variable, int64_t value, uint32_t start, uint32_t duration);
void in__v__iPyyjj(int32_t kind, uint64_t* variable, uint64_t value, uint32_t start, uint32_t duration);
void in__v__iPffjj(int32_t kind, float* variable, float value, uint32_t start, uint32_t duration);
void in__v__iPddjj(int32_t kind, double* variable, double value, uint32_t start, uint32_t duration);
void in__v__iPZ7angle32Z7angle32jj(int32_t kind, float* variable, float value, uint32_t start, uint32_t duration);
// Four uint8 tweens, red (address + 3), green (+2), blue (+1), alpha (+0), of a 0xRRGGBBAA colour.
void in__v__iPZ5colorZ5colorjj(int32_t kind, uint32_t* variable, uint32_t value, uint32_t start, uint32_t duration);
}
