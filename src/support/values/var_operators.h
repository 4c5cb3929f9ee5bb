// Arithmetic, bitwise, logical and comparison operators on variants.
//
// Every operator brings both operands to one result type (var_result_type, adjusted per operator by
// var_operator_type), computes on it, and returns a new variant owned by the caller or a boolean.
// Operands are only read: a result is never an operand's own record (each record has one owner), and
// the operand copies made for computing are given back before returning. Integer arithmetic wraps;
// integer division and remainder by zero give 0 and the most negative value divided by -1 gives
// itself (remainder 0), so no operator traps. Values of types without a numeric result (objects,
// colours, time_unix) give the "no numeric type" result -4 (value 0) or false; an angle32 operand
// counts as its real32 value. No operator reports an error.
#pragma once

#include <cstdint>

#include "support/values/var_utils.h"

// The operators that share the two-operand computation.
enum class VarOperator { Add, Subtract, Multiply, Divide, Remainder, And, Or, Xor, ShiftLeft, ShiftRight };

// The common type of two operand type ids, first rule that fits: either string -> string; either
// real32, real64 or angle32 -> real64; either not an integer type (bool, int8..int64, uint8..uint64,
// datetime) -> -4; both uint64 -> uint64; either int64 -> int64; both unsigned (uint8..uint64, bool)
// -> uint32; otherwise int32.
int32_t var_result_type(int32_t a, int32_t b);

// var_result_type adjusted for the operator: subtraction makes uint32 and uint64 int64; subtraction,
// multiplication, division and remainder make string real64; the others keep it.
int32_t var_operator_type(VarOperator op, int32_t a, int32_t b);

// Combines target with operand in place. Both must already hold the result type (target's type);
// types the operator does not compute on (string beyond addition, real64 for the bitwise operators,
// -4) leave target unchanged. A string target's own object receives the appended text.
void var_combine(VarOperator op, VAR* target, const VAR& operand);

extern "C" {
// ---- Two operands -> new variant (a null operand: a copy of the other one; null when both are) ----
VAR* pl__PZ3var__PZ3varPZ3var(const VAR* a, const VAR* b);
VAR* mi__PZ3var__PZ3varPZ3var(const VAR* a, const VAR* b);
VAR* ml__PZ3var__PZ3varPZ3var(const VAR* a, const VAR* b);
VAR* dv__PZ3var__PZ3varPZ3var(const VAR* a, const VAR* b);
VAR* rm__PZ3var__PZ3varPZ3var(const VAR* a, const VAR* b);
VAR* an__PZ3var__PZ3varPZ3var(const VAR* a, const VAR* b);
VAR* or__PZ3var__PZ3varPZ3var(const VAR* a, const VAR* b);
VAR* eo__PZ3var__PZ3varPZ3var(const VAR* a, const VAR* b);
// Shifts: 32-bit types by the count modulo 32; 64-bit types by the count's low 8 bits, where 64 or
// more gives 0 (or -1 for a negative int64 shifted right). Right shifts are logical for unsigned
// types and arithmetic for signed ones.
VAR* ls__PZ3var__PZ3varPZ3var(const VAR* a, const VAR* b);
VAR* rs__PZ3var__PZ3varPZ3var(const VAR* a, const VAR* b);

// ---- One operand (null gives null, or false for nt) ----
// The operand converted to its subtraction type and negated.
VAR* ng__PZ3var__PZ3var(const VAR* a);
// The operand converted to its result type, all bits inverted for int32, uint32, int64, uint64.
VAR* co__PZ3var__PZ3var(const VAR* a);
// True when the converted value is 0, 0.0 or the empty string; false for null and other types.
bool nt__b__PZ3var(const VAR* a);

// ---- Comparisons and logical operators (null is the smallest value; && || ^^ are false for it) ----
// On the result type: integers by all their bits (unsigned order for uint32 and uint64), real64
// numerically, strings in the string order; false for -4. != is true for a NaN.
bool eq__b__PZ3varPZ3var(const VAR* a, const VAR* b);
bool ne__b__PZ3varPZ3var(const VAR* a, const VAR* b);
bool lt__b__PZ3varPZ3var(const VAR* a, const VAR* b);
bool le__b__PZ3varPZ3var(const VAR* a, const VAR* b);
bool gt__b__PZ3varPZ3var(const VAR* a, const VAR* b);
bool ge__b__PZ3varPZ3var(const VAR* a, const VAR* b);
// Both / either / exactly one integer value non-zero; false for strings, real64 and -4.
bool aa__b__PZ3varPZ3var(const VAR* a, const VAR* b);
bool oo__b__PZ3varPZ3var(const VAR* a, const VAR* b);
bool ee__b__PZ3varPZ3var(const VAR* a, const VAR* b);

// ---- Compound assignment (target variable's address, operand) ----
// A null operand (or variable address) changes nothing; a null target receives a copy of the
// operand. Otherwise the target's record is converted in place to the operator's type and combined
// with the operand.
void pL__v__PPZ3varPZ3var(VAR** target, const VAR* operand);
void mI__v__PPZ3varPZ3var(VAR** target, const VAR* operand);
void mL__v__PPZ3varPZ3var(VAR** target, const VAR* operand);
void dV__v__PPZ3varPZ3var(VAR** target, const VAR* operand);
}
