#include "platform/ipc/mailslot_names.h"

#include <algorithm>

const char16_t* const kMailslotBrand = u"moorquill";

namespace {

bool all_digits(std::u16string_view text) {
    if (text.empty() || text.size() > 10) return false;
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

bool is_mailslot_short_name(std::u16string_view name) {
    std::u16string_view brand(kMailslotBrand);
    if (name.substr(0, brand.size()) != brand) return false;
    name.remove_prefix(brand.size());
    if (name.substr(0, 2) != u"_p") return false;
    name.remove_prefix(2);
    size_t marker = name.find(u"_i");
    if (marker == std::u16string_view::npos) return false;
    return all_digits(name.substr(0, marker)) && all_digits(name.substr(marker + 2));
}
