// The language's built-in functions outside the classes, and the constants of the primitive types.
#include "builtins/global_functions.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "builtins/declaration_types.h"
#include "compiler/registry/types.h"
#include "objects/map_support.h"
#include "support/rt_convert.h"
#include "support/rt_math.h"
#include "support/rt_system_natives.h"
#include "support/rt_system_natives_raise.h"
#include "support/rt_system_natives_registry.h"
#include "support/string_utils.h"
#include "support/var_utils.h"

#define N(function) native_address(function)

namespace {

// In declaration order; natives that the library does not have yet are null.
const std::vector<BuiltinFunction>& global_functions() {
    static const std::vector<BuiltinFunction> functions = {
        // Output and messages.
        {"source", "void", "cstr int32", N(source__v__PKci)},
        {"print", "void", "string", N(print__v__PZ6string)},
        {"print", "void", "string ...", N(print__v__PZ6stringz)},
        {"println", "void", "string ...", N(println__v__PZ6stringz)},
        {"flushall", "void", "", N(flushall__v__v)},
        {"send", "bool", "string", nullptr},
        // Conversions to text.
        {"to", "string", "bool", N(to__PZ6string__b)},
        {"to", "string", "int8", N(to__PZ6string__c)},
        {"to", "string", "uint8", N(to__PZ6string__h)},
        {"to", "string", "int16", N(to__PZ6string__s)},
        {"to", "string", "uint16", N(to__PZ6string__t)},
        {"to", "string", "int32", N(to__PZ6string__i)},
        {"to", "string", "uint32", N(to__PZ6string__j)},
        {"to", "string", "int64", N(to__PZ6string__x)},
        {"to", "string", "uint64", N(to__PZ6string__y)},
        {"to", "string", "real32", N(to__PZ6string__f)},
        {"to", "string", "real64", N(to__PZ6string__d)},
        {"to", "string", "var", N(to__PZ6string__PZ3var)},
        // Type names.
        {"typeof", "string", "bool", N(typeof__PZ6string__b)},
        {"typeof", "string", "int8", N(typeof__PZ6string__c)},
        {"typeof", "string", "uint8", N(typeof__PZ6string__h)},
        {"typeof", "string", "int16", N(typeof__PZ6string__s)},
        {"typeof", "string", "uint16", N(typeof__PZ6string__t)},
        {"typeof", "string", "int32", N(typeof__PZ6string__i)},
        {"typeof", "string", "uint32", N(typeof__PZ6string__j)},
        {"typeof", "string", "int64", N(typeof__PZ6string__x)},
        {"typeof", "string", "uint64", N(typeof__PZ6string__y)},
        {"typeof", "string", "real32", N(typeof__PZ6string__f)},
        {"typeof", "string", "real64", N(typeof__PZ6string__d)},
        {"typeof", "string", "string", N(typeof__PZ6string__PZ6string)},
        {"typeof", "string", "cstr", N(typeof__PZ6string__PKc)},
        {"typeof", "string", "var", N(typeof__PZ6string__PZ3var)},
        {"to_hex", "string", "uint64", N(to_hex__PZ6string__y)},
        {"to", "string", "cstr", N(to__PZ6string__PKc)},
        // Conversions from text.
        {"to", "bool", "string", N(to__b__PZ6string)},
        {"to", "int8", "string", N(to__c__PZ6string)},
        {"to", "uint8", "string", N(to__h__PZ6string)},
        {"to", "int16", "string", N(to__s__PZ6string)},
        {"to", "uint16", "string", N(to__t__PZ6string)},
        {"to", "int32", "string", N(to__i__PZ6string)},
        {"to", "uint32", "string", N(to__j__PZ6string)},
        {"to", "int64", "string", N(to__x__PZ6string)},
        {"to", "uint64", "string", N(to__y__PZ6string)},
        {"to", "real32", "string", N(to__f__PZ6string)},
        {"to", "real64", "string", N(to__d__PZ6string)},
        {"to", "var", "string", N(to__PZ3var__PZ6string)},
        // Operators on strings.
        {"pl", "string", "string string", nullptr},
        {"eq", "bool", "string string", nullptr},
        {"eq", "bool", "string cstr", nullptr},
        {"ne", "bool", "string string", nullptr},
        {"lt", "bool", "string string", nullptr},
        {"ge", "bool", "string string", nullptr},
        {"gt", "bool", "string string", nullptr},
        {"le", "bool", "string string", nullptr},
        {"nt", "bool", "string", nullptr},
        {"aS", "void", "&string string", N(aS__v__PPZ6stringPZ6string)},
        {"aS", "void", "&string cstr", N(aS__v__PPZ6stringPKc)},
        {"pL", "void", "&string string", nullptr},
        {"ix", "&uint16", "string int32", nullptr},
        {"D1", "void", "string", N(D1__v__PZ6string)},
        // String functions.
        {"concat", "string", "string ...", nullptr},
        {"left", "string", "string int32", nullptr},
        {"right", "string", "string int32", nullptr},
        {"mid", "string", "string int32", nullptr},
        {"mid", "string", "string int32 int32", nullptr},
        {"upper", "string", "string", nullptr},
        {"lower", "string", "string", nullptr},
        {"trim", "string", "string", nullptr},
        {"ltrim", "string", "string", nullptr},
        {"rtrim", "string", "string", nullptr},
        {"length", "int32", "string", nullptr},
        {"split", "string[]", "string string", nullptr},
        {"dsplit", "string[]", "string string", nullptr},
        {"join", "string", "string[] string", nullptr},
        {"instr", "int32", "string string int32 bool", nullptr},
        {"instrrev", "int32", "string string int32 bool", nullptr},
        {"replace", "string", "string string string int32 bool", nullptr},
        {"replace", "string", "string string string", nullptr},
        {"md5", "string", "string", nullptr},
        {"crc32", "uint32", "string", nullptr},
        // Debugging and profiling.
        {"debug", "void", "string", N(debug__v__PZ6string)},
        {"debugbreak", "void", "", N(debugbreak__v__v)},
        {"profile_enter", "void", "cstr", N(profile_enter__v__PKc)},
        {"profile_leave", "void", "cstr", N(profile_leave__v__PKc)},
        // Files.
        {"save_as", "bool", "string string", nullptr},
        {"save_string", "bool", "string string", nullptr},
        {"save_unicode_string", "bool", "string string", nullptr},
        {"save_binary_string", "bool", "string string", nullptr},
        {"load", "string", "string", nullptr},
        {"load_string", "string", "string", nullptr},
        {"load_unicode_string", "string", "string", nullptr},
        // Text utilities.
        {"lorem_ipsum", "string", "", nullptr},
        {"json", "var[]", "string", nullptr},
        {"csv", "string[][]", "string bool", nullptr},
        {"c_encode", "string", "string", nullptr},
        {"c_decode", "string", "string", nullptr},
        {"quote", "string", "string", nullptr},
        {"unquote", "string", "string", nullptr},
        {"chr", "string", "int32", nullptr},
        {"ord", "int32", "string", nullptr},
        {"url_encode", "string", "string", nullptr},
        {"url_decode", "string", "string", nullptr},
        {"xml_encode", "string", "string", nullptr},
        {"xml_decode", "string", "string", nullptr},
        {"levenshtein", "int32", "string string int32 int32 int32", nullptr},
        {"levenshtein", "int32", "string string", nullptr},
        {"soundex", "string", "string", nullptr},
        {"ereg_replace", "string", "string string string bool", nullptr},
        {"ereg", "bool", "string string", nullptr},
        {"base64_encode", "string", "string", nullptr},
        {"base64_decode", "string", "string", nullptr},
        {"basename", "string", "string", nullptr},
        {"dirname", "string", "string", nullptr},
        {"extension", "string", "string", nullptr},
        {"fullpath", "string", "string", nullptr},
        {"encrypt", "string", "string string", nullptr},
        {"decrypt", "string", "string string", nullptr},
        {"repeat", "string", "string int32", nullptr},
        {"create_guid", "string", "", nullptr},
        // Variants.
        {"D1", "void", "var", N(D1__v__PZ3var)},
        {"to", "var", "bool", N(to__PZ3var__b)},
        {"to", "var", "int8", N(to__PZ3var__c)},
        {"to", "var", "uint8", N(to__PZ3var__h)},
        {"to", "var", "int16", N(to__PZ3var__s)},
        {"to", "var", "uint16", N(to__PZ3var__t)},
        {"to", "var", "int32", N(to__PZ3var__i)},
        {"to", "var", "uint32", N(to__PZ3var__j)},
        {"to", "var", "int64", N(to__PZ3var__x)},
        {"to", "var", "uint64", N(to__PZ3var__y)},
        {"to", "var", "real32", N(to__PZ3var__f)},
        {"to", "var", "real64", N(to__PZ3var__d)},
        {"to", "var", "cstr", N(to__PZ3var__PKc)},
        {"to", "var", "&object", N(to__PZ3var__PZ6object)},
        {"to", "bool", "var", N(to__b__PZ3var)},
        {"to", "int8", "var", N(to__c__PZ3var)},
        {"to", "uint8", "var", N(to__h__PZ3var)},
        {"to", "int16", "var", N(to__s__PZ3var)},
        {"to", "uint16", "var", N(to__t__PZ3var)},
        {"to", "int32", "var", N(to__i__PZ3var)},
        {"to", "uint32", "var", N(to__j__PZ3var)},
        {"to", "int64", "var", N(to__x__PZ3var)},
        {"to", "uint64", "var", N(to__y__PZ3var)},
        {"to", "real32", "var", N(to__f__PZ3var)},
        {"to", "real64", "var", N(to__d__PZ3var)},
        {"pl", "var", "var var", nullptr},
        {"an", "var", "var var", nullptr},
        {"dv", "var", "var var", nullptr},
        {"rm", "var", "var var", nullptr},
        {"ml", "var", "var var", nullptr},
        {"or", "var", "var var", nullptr},
        {"ls", "var", "var var", nullptr},
        {"rs", "var", "var var", nullptr},
        {"mi", "var", "var var", nullptr},
        {"eo", "var", "var var", nullptr},
        {"eq", "bool", "var var", nullptr},
        {"ne", "bool", "var var", nullptr},
        {"lt", "bool", "var var", nullptr},
        {"le", "bool", "var var", nullptr},
        {"gt", "bool", "var var", nullptr},
        {"ge", "bool", "var var", nullptr},
        {"aa", "bool", "var var", nullptr},
        {"oo", "bool", "var var", nullptr},
        {"ee", "bool", "var var", nullptr},
        {"ng", "var", "var", nullptr},
        {"co", "var", "var", nullptr},
        {"nt", "bool", "var", nullptr},
        {"aS", "void", "&var var", N(aS__v__PPZ3varPZ3var)},
        {"pL", "void", "&var var", nullptr},
        {"dV", "void", "&var var", nullptr},
        {"mL", "void", "&var var", nullptr},
        {"mI", "void", "&var var", nullptr},
        // Maths. The native mod__f__f takes two real32 while the declaration has one: left unbound
        // until the two agree.
        {"mod", "real32", "real32", nullptr},
        {"raise", "var", "cstr var ...", N(raise__PZ3var__PKcPZ3varz)},
        {"ceil", "real64", "real64", N(ceil__d__d)},
        {"floor", "real64", "real64", N(floor__d__d)},
        {"is_infinity", "bool", "real64", nullptr},
        {"is_nan", "bool", "real64", nullptr},
        {"abs", "real64", "real64", N(abs__d__d)},
        {"acos", "real64", "real64", N(acos__d__d)},
        {"asin", "real64", "real64", N(asin__d__d)},
        {"atan", "real64", "real64", N(atan__d__d)},
        {"atan2", "real64", "real64 real64", N(atan2__d__dd)},
        {"cos", "real64", "real64", N(cos__d__d)},
        {"exp", "real64", "real64", N(exp__d__d)},
        {"log", "real64", "real64", N(log__d__d)},
        {"ln", "real64", "real64", N(ln__d__d)},
        {"pow", "real64", "real64 int32", N(pow__d__di)},
        {"pow", "real64", "real64 real64", N(pow__d__dd)},
        {"sin", "real64", "real64", N(sin__d__d)},
        {"sqrt", "real64", "real64", N(sqrt__d__d)},
        {"tan", "real64", "real64", N(tan__d__d)},
        {"to_degrees", "real64", "real64", N(to_degrees__d__d)},
        {"to_radians", "real64", "real64", N(to_radians__d__d)},
        {"sign", "int8", "real64", N(sign__c__d)},
        {"sinh", "real64", "real64", N(sinh__d__d)},
        {"cosh", "real64", "real64", N(cosh__d__d)},
        {"tanh", "real64", "real64", N(tanh__d__d)},
        {"lobyte", "uint8", "uint16", N(lobyte__h__t)},
        {"hibyte", "uint8", "uint16", N(hibyte__h__t)},
        {"loword", "uint16", "uint32", N(loword__t__j)},
        {"hiword", "uint16", "uint32", N(hiword__t__j)},
        {"srand", "void", "uint32", N(srand__v__j)},
        {"rand", "real64", "", N(rand__d__v)},
        {"rand", "real64", "real64", N(rand__d__d)},
        {"uptime", "uint32", "", N(uptime__j__v)},
        {"fuptime", "real64", "", N(fuptime__d__v)},
        {"abs", "int64", "int64", N(abs__x__x)},
        {"sign", "int8", "int64", N(sign__c__x)},
        {"max", "real64", "real64 ...", N(max__d__dz)},
        {"min", "real64", "real64 ...", N(min__d__dz)},
        {"sum", "real64", "real64 ...", N(sum__d__dz)},
        {"to", "real32", "angle32", N(to__f__Z7angle32)},
        {"to", "angle32", "real32", N(to__Z7angle32__f)},
        // System and interaction.
        {"is_online", "bool", "", N(is_online__b__v)},
        {"registry_write", "bool", "string string", N(registry_write__b__PZ6stringPZ6string)},
        {"registry_write", "bool", "string int32", N(registry_write__b__PZ6stringi)},
        {"registry_read", "string", "string", N(registry_read__PZ6string__PZ6string)},
        {"registry_enum", "string[]", "string", N(registry_enum__PA_PZ6string__PZ6string)},
        {"message_box", "int32", "string string int32", N(message_box__i__PZ6stringPZ6stringi)},
        {"to_clipboard", "void", "string", N(to_clipboard__v__PZ6string)},
        {"from_clipboard", "string", "", N(from_clipboard__PZ6string__v)},
        {"eval", "int32", "string", nullptr},
        {"drag_text", "int32", "string", nullptr},
        {"sleep", "void", "uint32", N(sleep__v__j)},
        {"set_drag_image", "int32", "&image_source", nullptr},
        {"set_drag_description", "int32", "string", nullptr},
        {"copyright_info", "string", "", N(copyright_info__PZ6string__v)},
    };
    return functions;
}

ConstantInput real_bits(uint64_t bits) { return ConstantInput::raw(bits); }

struct PrimitiveConstant {
    int32_t owner;
    const char* name;
    int32_t type;
    ConstantInput value;
};

// The constants of the primitive types, attached to the type itself, in declaration order.
std::vector<PrimitiveConstant> primitive_constants() {
    using C = ConstantInput;
    return {
        {TYPE_BOOL, "false", TYPE_BOOL, C::integer(0)},
        {TYPE_BOOL, "true", TYPE_BOOL, C::integer(1)},
        {TYPE_UINT8, "max", TYPE_UINT8, C::integer(255)},
        {TYPE_UINT8, "min", TYPE_UINT8, C::integer(0)},
        {TYPE_UINT16, "max", TYPE_UINT16, C::integer(65535)},
        {TYPE_UINT16, "min", TYPE_UINT16, C::integer(0)},
        {TYPE_UINT32, "max", TYPE_UINT32, C::integer(4294967295LL)},
        {TYPE_UINT32, "min", TYPE_UINT32, C::integer(0)},
        {TYPE_UINT64, "max", TYPE_UINT64, C::raw(std::numeric_limits<uint64_t>::max())},
        {TYPE_UINT64, "min", TYPE_UINT64, C::integer(0)},
        {TYPE_INT8, "max", TYPE_INT8, C::integer(127)},
        {TYPE_INT8, "min", TYPE_INT8, C::integer(-128)},
        {TYPE_INT16, "max", TYPE_INT16, C::integer(32767)},
        {TYPE_INT16, "min", TYPE_INT16, C::integer(-32768)},
        {TYPE_INT32, "max", TYPE_INT32, C::integer(2147483647)},
        {TYPE_INT32, "min", TYPE_INT32, C::integer(-2147483648LL)},
        {TYPE_INT64, "max", TYPE_INT64, C::integer(std::numeric_limits<int64_t>::max())},
        {TYPE_INT64, "min", TYPE_INT64, C::integer(std::numeric_limits<int64_t>::min())},
        {TYPE_REAL32, "digits", TYPE_UINT32, C::integer(6)},
        {TYPE_REAL32, "epsilon", TYPE_REAL32, C::real(1.1920928955078125e-07)},
        {TYPE_REAL32, "infinity", TYPE_REAL32, C::real(std::numeric_limits<double>::infinity())},
        {TYPE_REAL32, "mantissa", TYPE_UINT32, C::integer(24)},
        {TYPE_REAL32, "max", TYPE_REAL32, C::real(3.4028234663852886e+38)},
        {TYPE_REAL32, "min", TYPE_REAL32, C::real(-3.4028234663852886e+38)},
        {TYPE_REAL32, "nan", TYPE_REAL32, C::real(std::numeric_limits<double>::quiet_NaN())},
        {TYPE_REAL64, "digits", TYPE_UINT32, C::integer(15)},
        {TYPE_REAL64, "epsilon", TYPE_REAL64, C::real(2.220446049250313e-16)},
        {TYPE_REAL64, "infinity", TYPE_REAL64, C::real(std::numeric_limits<double>::infinity())},
        {TYPE_REAL64, "mantissa", TYPE_UINT32, C::integer(53)},
        {TYPE_REAL64, "max", TYPE_REAL64, C::real(1.7976931348623157e+308)},
        {TYPE_REAL64, "min", TYPE_REAL64, C::real(-1.7976931348623157e+308)},
        {TYPE_REAL64, "nan", TYPE_REAL64, real_bits(0x7FFFFFFFFFFFFFFFULL)},  // all bits but the sign
    };
}

}  // namespace

void declare_global_functions(Types& registry) {
    // The two array types most declarations use.
    registry.map_type_of(TYPE_STRING);
    registry.map_type_of(TYPE_VAR);
    // The arithmetic helpers generated code calls by their library names.
    size_t helper_count = 0;
    const JitHelper* helpers = jit_arithmetic_helpers(&helper_count);
    for (size_t i = 0; i < helper_count; ++i) registry.map_host_symbol(helpers[i].name, helpers[i].address);

    declare_function_group(registry, global_functions());

    int32_t owner = 0;
    for (const PrimitiveConstant& c : primitive_constants()) {
        TypeRecord* record = registry.type_record(c.owner);
        if (c.owner != owner) {
            registry.pointer_type_of_record(record);
            owner = c.owner;
        }
        registry.declare_constant(record, c.name, c.type, c.value);
    }
}
