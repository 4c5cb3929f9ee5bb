// An operand of a variant operator converted to the operator's type, for the operator files only.
//
// Invariant: the converted value lives in this object (a stack record, never a pooled one) and owns
// the string it may hold, which goes back to the string pool when the object ends.
#pragma once

#include <cstdint>

#include "support/values/var_utils.h"

class ConvertedOperand {
public:
    // var_convert_operand into this object.
    ConvertedOperand(const VAR* operand, int32_t type);
    ~ConvertedOperand();
    ConvertedOperand(const ConvertedOperand&) = delete;
    ConvertedOperand& operator=(const ConvertedOperand&) = delete;

    const VAR& value() const { return value_; }

private:
    VAR value_{};
};

// var_convert of the operand into target (null reads as 0 / the empty string), reading an angle32
// as the real32 it holds.
void var_convert_operand(VAR* target, const VAR* operand, int32_t type);

// Converts the record in place to type (an angle32 read as its real32). A string it held and no
// longer holds goes back to the string pool.
void var_convert_in_place(VAR* record, int32_t type);
