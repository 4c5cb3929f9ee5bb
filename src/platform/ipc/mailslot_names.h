// Names of the mailslots of one user's channel.
//
// A mailslot's short name is "moorquill_p<process id>_i<instance number>". Only names of that strict
// form ever become paths, whether they come from the folder listing, from a peer's message or from a
// caller.
#pragma once

#include <string_view>

// The brand word every mailslot short name begins with.
extern const char16_t* const kMailslotBrand;

// True for "moorquill_p<digits>_i<digits>" with 1 to 10 digits in each number.
bool is_mailslot_short_name(std::u16string_view name);
