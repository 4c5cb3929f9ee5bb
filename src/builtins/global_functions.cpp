// The language's built-in functions outside the classes, and the constants of the primitive types.
#include "builtins/global_functions.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "builtins/declaration_types.h"
#include "compiler/registry/types.h"
#include "support/values/map_support.h"
#include "objects/system/service_manager_object.h"
#include "support/text/codecs.h"
#include "support/values/convert.h"
#include "support/text/csv.h"
#include "support/text/digests.h"
#include "support/text/json.h"
#include "support/values/math_natives.h"
#include "objects/dragdrop/drag_natives.h"
#include "objects/natives/paths.h"
#include "objects/natives/standard_input.h"
#include "objects/natives/string_files.h"
#include "support/values/string_natives.h"
#include "objects/natives/system_natives.h"
#include "objects/natives/system_natives_raise.h"
#include "objects/natives/system_natives_registry.h"
#include "support/text/text_similarity.h"
#include "support/geometry/color.h"
#include "support/values/var_operators.h"
#include "support/values/string_utils.h"
#include "support/values/var_utils.h"

#define N(function) native_address(function)

namespace {

// In declaration order; natives that the library does not have yet are null.
const std::vector<BuiltinFunction>& global_functions() {
    static const std::vector<BuiltinFunction> functions = {
        // Output and messages.
        {"source", "void", "cstr int32", N(source__v__PKci)},
        {"array_index_out_of_bounds", "void", "", N(array_index_out_of_bounds__v__v)},
        {"array_index_out_of_bounds", "void", "cstr int32", N(array_index_out_of_bounds__v__PKci)},
        {"deleted_object_used", "void", "", N(deleted_object_used__v__v)},
        {"print", "void", "string", N(print__v__PZ6string)},
        {"print", "void", "string ...", N(print__v__PZ6stringz)},
        {"println", "void", "string ...", N(println__v__PZ6stringz)},
        {"flushall", "void", "", N(flushall__v__v)},
        {"send", "bool", "string", N(send__b__PZ6string)},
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
        {"pl", "string", "string string", N(pl__PZ6string__PZ6stringPZ6string)},
        {"eq", "bool", "string string", N(eq__b__PZ6stringPZ6string)},
        {"eq", "bool", "string cstr", N(eq__b__PZ6stringPKc)},
        {"ne", "bool", "string string", N(ne__b__PZ6stringPZ6string)},
        {"lt", "bool", "string string", N(lt__b__PZ6stringPZ6string)},
        {"ge", "bool", "string string", N(ge__b__PZ6stringPZ6string)},
        {"gt", "bool", "string string", N(gt__b__PZ6stringPZ6string)},
        {"le", "bool", "string string", N(le__b__PZ6stringPZ6string)},
        {"nt", "bool", "string", N(nt__b__PZ6string)},
        {"aS", "void", "&string string", N(aS__v__PPZ6stringPZ6string)},
        {"aS", "void", "&string cstr", N(aS__v__PPZ6stringPKc)},
        {"pL", "void", "&string string", N(pL__v__PPZ6stringPZ6string)},
        {"ix", "&uint16", "string int32", N(ix__Pt__PZ6stringi)},
        {"D1", "void", "string", N(D1__v__PZ6string)},
        // String functions.
        {"concat", "string", "string ...", N(concat__PZ6string__PZ6stringz)},
        {"left", "string", "string int32", N(left__PZ6string__PZ6stringi)},
        {"right", "string", "string int32", N(right__PZ6string__PZ6stringi)},
        {"mid", "string", "string int32", N(mid__PZ6string__PZ6stringi)},
        {"mid", "string", "string int32 int32", N(mid__PZ6string__PZ6stringii)},
        {"upper", "string", "string", N(upper__PZ6string__PZ6string)},
        {"lower", "string", "string", N(lower__PZ6string__PZ6string)},
        {"trim", "string", "string", N(trim__PZ6string__PZ6string)},
        {"ltrim", "string", "string", N(ltrim__PZ6string__PZ6string)},
        {"rtrim", "string", "string", N(rtrim__PZ6string__PZ6string)},
        {"length", "int32", "string", N(length__i__PZ6string)},
        {"split", "string[]", "string string", N(split__PA_PZ6string__PZ6stringPZ6string)},
        {"dsplit", "string[]", "string string", N(dsplit__PA_PZ6string__PZ6stringPZ6string)},
        {"join", "string", "string[] string", N(join__PZ6string__PA_PZ6stringPZ6string)},
        {"instr", "int32", "string string int32 bool", N(instr__i__PZ6stringPZ6stringib)},
        {"instrrev", "int32", "string string int32 bool", N(instrrev__i__PZ6stringPZ6stringib)},
        {"replace", "string", "string string string int32 bool", N(replace__PZ6string__PZ6stringPZ6stringPZ6stringib)},
        {"replace", "string", "string string string", N(replace__PZ6string__PZ6stringPZ6stringPZ6string)},
        {"md5", "string", "string", N(md5__PZ6string__PZ6string)},
        {"crc32", "uint32", "string", N(crc32__j__PZ6string)},
        // Debugging and profiling.
        {"debug", "void", "string", N(debug__v__PZ6string)},
        {"debugbreak", "void", "", N(debugbreak__v__v)},
        {"profile_enter", "void", "cstr", N(profile_enter__v__PKc)},
        {"profile_leave", "void", "cstr", N(profile_leave__v__PKc)},
        // Files.
        {"save_as", "bool", "string string", N(save_as__b__PZ6stringPZ6string)},
        {"save_string", "bool", "string string", N(save_string__b__PZ6stringPZ6string)},
        {"save_unicode_string", "bool", "string string", N(save_unicode_string__b__PZ6stringPZ6string)},
        {"save_binary_string", "bool", "string string", N(save_binary_string__b__PZ6stringPZ6string)},
        {"save_new_private_string", "bool", "string string", N(save_new_private_string__b__PZ6stringPZ6string)},
        {"read_input_line", "string", "", N(read_input_line__PZ6string__v)},
        {"load", "string", "string", N(load__PZ6string__PZ6string)},
        {"load_string", "string", "string", N(load_string__PZ6string__PZ6string)},
        {"load_unicode_string", "string", "string", N(load_unicode_string__PZ6string__PZ6string)},
        // Text utilities.
        {"lorem_ipsum", "string", "", N(lorem_ipsum__PZ6string__v)},
        {"json", "var[]", "string", N(json__PA_PZ3var__PZ6string)},
        {"csv", "string[][]", "string bool", N(csv__PA_PA_PZ6string__PZ6stringb)},
        {"c_encode", "string", "string", N(c_encode__PZ6string__PZ6string)},
        {"c_decode", "string", "string", N(c_decode__PZ6string__PZ6string)},
        {"quote", "string", "string", N(quote__PZ6string__PZ6string)},
        {"unquote", "string", "string", N(unquote__PZ6string__PZ6string)},
        {"chr", "string", "int32", N(chr__PZ6string__i)},
        {"ord", "int32", "string", N(ord__i__PZ6string)},
        {"url_encode", "string", "string", N(url_encode__PZ6string__PZ6string)},
        {"url_decode", "string", "string", N(url_decode__PZ6string__PZ6string)},
        {"xml_encode", "string", "string", N(xml_encode__PZ6string__PZ6string)},
        {"xml_decode", "string", "string", N(xml_decode__PZ6string__PZ6string)},
        {"levenshtein", "int32", "string string int32 int32 int32", N(levenshtein__i__PZ6stringPZ6stringiii)},
        {"levenshtein", "int32", "string string", N(levenshtein__i__PZ6stringPZ6string)},
        {"soundex", "string", "string", N(soundex__PZ6string__PZ6string)},
        {"ereg_replace", "string", "string string string bool", N(ereg_replace__PZ6string__PZ6stringPZ6stringPZ6stringb)},
        {"ereg", "bool", "string string", N(ereg__b__PZ6stringPZ6string)},
        {"base64_encode", "string", "string", N(base64_encode__PZ6string__PZ6string)},
        {"base64_decode", "string", "string", N(base64_decode__PZ6string__PZ6string)},
        {"basename", "string", "string", N(basename__PZ6string__PZ6string)},
        {"dirname", "string", "string", N(dirname__PZ6string__PZ6string)},
        {"extension", "string", "string", N(extension__PZ6string__PZ6string)},
        {"fullpath", "string", "string", N(fullpath__PZ6string__PZ6string)},
        {"encrypt", "string", "string string", N(encrypt__PZ6string__PZ6stringPZ6string)},
        {"decrypt", "string", "string string", N(decrypt__PZ6string__PZ6stringPZ6string)},
        {"repeat", "string", "string int32", N(repeat__PZ6string__PZ6stringi)},
        {"create_guid", "string", "", N(create_guid__PZ6string__v)},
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
        {"pl", "var", "var var", N(pl__PZ3var__PZ3varPZ3var)},
        {"an", "var", "var var", N(an__PZ3var__PZ3varPZ3var)},
        {"dv", "var", "var var", N(dv__PZ3var__PZ3varPZ3var)},
        {"rm", "var", "var var", N(rm__PZ3var__PZ3varPZ3var)},
        {"ml", "var", "var var", N(ml__PZ3var__PZ3varPZ3var)},
        {"or", "var", "var var", N(or__PZ3var__PZ3varPZ3var)},
        {"ls", "var", "var var", N(ls__PZ3var__PZ3varPZ3var)},
        {"rs", "var", "var var", N(rs__PZ3var__PZ3varPZ3var)},
        {"mi", "var", "var var", N(mi__PZ3var__PZ3varPZ3var)},
        {"eo", "var", "var var", N(eo__PZ3var__PZ3varPZ3var)},
        {"eq", "bool", "var var", N(eq__b__PZ3varPZ3var)},
        {"ne", "bool", "var var", N(ne__b__PZ3varPZ3var)},
        {"lt", "bool", "var var", N(lt__b__PZ3varPZ3var)},
        {"le", "bool", "var var", N(le__b__PZ3varPZ3var)},
        {"gt", "bool", "var var", N(gt__b__PZ3varPZ3var)},
        {"ge", "bool", "var var", N(ge__b__PZ3varPZ3var)},
        {"aa", "bool", "var var", N(aa__b__PZ3varPZ3var)},
        {"oo", "bool", "var var", N(oo__b__PZ3varPZ3var)},
        {"ee", "bool", "var var", N(ee__b__PZ3varPZ3var)},
        {"ng", "var", "var", N(ng__PZ3var__PZ3var)},
        {"co", "var", "var", N(co__PZ3var__PZ3var)},
        {"nt", "bool", "var", N(nt__b__PZ3var)},
        {"aS", "void", "&var var", N(aS__v__PPZ3varPZ3var)},
        {"pL", "void", "&var var", N(pL__v__PPZ3varPZ3var)},
        {"dV", "void", "&var var", N(dV__v__PPZ3varPZ3var)},
        {"mL", "void", "&var var", N(mL__v__PPZ3varPZ3var)},
        {"mI", "void", "&var var", N(mI__v__PPZ3varPZ3var)},
        // Maths.
        {"mod", "real32", "real32", N(mod__f__f)},
        {"raise", "var", "cstr var ...", N(raise__PZ3var__PKcPZ3varz)},
        {"ceil", "real64", "real64", N(ceil__d__d)},
        {"floor", "real64", "real64", N(floor__d__d)},
        {"is_infinity", "bool", "real64", N(is_infinity__b__d)},
        {"is_nan", "bool", "real64", N(is_nan__b__d)},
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
        // Colours: text, variants and plain 32-bit values in both directions, and the two tones.
        {"to", "string", "color", N(to__PZ6string__Z5color)},
        {"typeof", "string", "color", N(typeof__PZ6string__Z5color)},
        {"to", "color", "string", N(to__Z5color__PZ6string)},
        {"to", "var", "color", N(to__PZ3var__Z5color)},
        {"to", "color", "var", N(to__Z5color__PZ3var)},
        {"to", "color", "uint32", N(to__Z5color__j)},
        {"to", "uint32", "color", N(to__j__Z5color)},
        {"to_monochrome", "color", "color", N(to_monochrome__Z5color__Z5color)},
        {"to_grey_scale", "color", "color", N(to_grey_scale__Z5color__Z5color)},
        {"to_gray_scale", "color", "color", N(to_gray_scale__Z5color__Z5color)},
        {"to_sepia", "color", "color", N(to_sepia__Z5color__Z5color)},
        // System and interaction.
        {"is_online", "bool", "", N(is_online__b__v)},
        {"session_ending", "bool", "", N(session_ending__b__v)},
        {"registry_write", "bool", "string string", N(registry_write__b__PZ6stringPZ6string)},
        {"registry_write", "bool", "string int32", N(registry_write__b__PZ6stringi)},
        {"registry_read", "string", "string", N(registry_read__PZ6string__PZ6string)},
        {"registry_enum", "string[]", "string", N(registry_enum__PA_PZ6string__PZ6string)},
        {"message_box", "int32", "string string int32", N(message_box__i__PZ6stringPZ6stringi)},
        {"to_clipboard", "void", "string", N(to_clipboard__v__PZ6string)},
        {"from_clipboard", "string", "", N(from_clipboard__PZ6string__v)},
        {"eval", "int32", "string", nullptr},
        {"drag_text", "int32", "string", N(drag_text__i__PZ6string)},
        {"sleep", "void", "uint32", N(sleep__v__j)},
        {"set_drag_image", "int32", "&image_source", N(set_drag_image__i__PZ12image_source)},
        {"set_drag_description", "int32", "string", N(set_drag_description__i__PZ6string)},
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
