#include "compiler/registry/operator_names.h"

namespace {

struct Written {
    const char* native;
    const char* symbol;
};

// The natives of the code generator's operator table, with what the script writes for them.
constexpr Written kWritten[] = {
    {"pl", "+"},   {"mi", "-"},   {"ml", "*"},   {"dv", "/"},   {"rm", "%"},   {"ng", "-"},  {"aS", "="},
    {"pL", "+="},  {"mI", "-="},  {"mL", "*="},  {"dV", "/="},  {"aN", "&="},  {"oR", "|="}, {"an", "&"},
    {"or", "|"},   {"eo", "^"},   {"co", "~"},   {"ls", "<<"},  {"rs", ">>"},  {"eq", "=="}, {"ne", "!="},
    {"lt", "<"},   {"le", "<="},  {"gt", ">"},   {"ge", ">="},  {"aa", "and"}, {"oo", "or"}, {"ee", "xor"},
    {"nt", "not"}, {"ix", "[]"},
};

}  // namespace

const char* operator_symbol(const std::string& native) {
    for (const Written& w : kWritten)
        if (native == w.native) return w.symbol;
    return nullptr;
}
