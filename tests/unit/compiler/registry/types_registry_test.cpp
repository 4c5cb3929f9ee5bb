// The type registry: built-in records, ids, mangling, records made on demand and constants.
#include <gtest/gtest.h>

#include <cstdio>

#include "compiler/registry/types.h"

namespace {

// Checks how the registry numbers, names and stores its records. SetUp registers the built-ins,
// and everything declared later takes consecutive ids from one counter. Several tests therefore
// read next_id first and work out from it which ids a pointer, map or array type must occupy, so
// an extra declaration in between would shift their expectations. Types made on demand are cached
// by what they are made from, and asking again returns the same id. The remaining tests cover
// mangled names, lookups by name, constants, interned values and class derivation.
class TypesRegistry : public ::testing::Test {
protected:
    void SetUp() override { types.register_builtins(); }

    // ASSERT_NE would return without a value, which a function with a result cannot do, so a
    // missing record is only reported. Callers must pass an id that has one.
    const TypeRecord& record(int32_t id) {
        const TypeRecord* r = types.type_record(id);
        EXPECT_NE(r, nullptr) << id;
        return *r;
    }

    Types types;
};

TEST_F(TypesRegistry, FirstOwnIdIsTheCounterAfterTheBuiltIns) {
    int32_t first = types.first_own_id();
    // With every declaration part of the library built this is 1596 (the last eight: IO.is_link, the
    // native that reads a line of standard input, session_ending, the single-instance claim with its
    // refused exit status, the service manager's holds_singleton, the audio object's device_error,
    // the database connection's file_replaced and the array index warning that names its place);
    // print it so it is seen to move.
    // The object and system classes, the date natives and the variant check brought it to 705; it
    // only grows as declarations join (and as setters still unbound get their natives: each bound
    // setter declares one function).
    std::printf("first own id after the built-in declarations: %d\n", first);
    EXPECT_GE(first, 705);
    EXPECT_LE(first, 1596);
    // The counter has not moved since the built-ins, so the next record declared gets exactly this
    // id.
    EXPECT_EQ(types.next_id(), first);
    TypeRecord* a = types.new_class_record("first_class", types.type_record(TYPE_OBJECT));
    TypeRecord* b = types.new_class_record("second_class", nullptr);
    // A class takes a single id, with or without a base; its pointer type is not made along with
    // it.
    EXPECT_EQ(a->id, first);
    EXPECT_EQ(b->id, first + 1);

    // The counter belongs to the registry, so a second one counts from the start and must end at
    // the same id.
    Types again;
    again.register_builtins();
    EXPECT_EQ(again.first_own_id(), first) << "the built-in declarations are the same in every registry";
}

TEST_F(TypesRegistry, BuiltInTypesHaveTheirCodesAndNoRecordForSpecialIds) {
    struct Row {
        int32_t id;
        const char* name;
        const char* mangled;
    };
    // Classes are coded as Z, the length of the name and the name, as in Z5color. string, var and
    // map carry a P in front because their values are pointers. void and the void pointer share a
    // name and differ only in the code.
    const Row rows[] = {
        {TYPE_VOID, "void", "v"}, {TYPE_VOID_POINTER, "void", "Pv"}, {TYPE_BOOL, "bool", "b"},
        {TYPE_UINT8, "uint8", "h"}, {TYPE_UINT64, "uint64", "y"}, {TYPE_INT32, "int32", "i"},
        {TYPE_REAL32, "real32", "f"}, {TYPE_REAL64, "real64", "d"}, {TYPE_COLOR, "color", "Z5color"},
        {TYPE_DATETIME, "datetime", "Z8datetime"}, {TYPE_TIME_UNIX, "time_unix", "Z9time_unix"},
        {TYPE_CSTR, "cstr", "PKc"}, {TYPE_STRING, "string", "PZ6string"}, {TYPE_VAR, "var", "PZ3var"},
        {TYPE_VEC3_TRACK, "vec3_track", "Z10vec3_track"}, {TYPE_MAP, "map", "PZ3map"},
        {TYPE_ANGLE32, "angle32", "Z7angle32"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(record(row.id).name, row.name);
        EXPECT_EQ(record(row.id).mangled, row.mangled);
    }
    // These ids mark special cases and stand for no type, so a lookup gives null; callers must
    // expect that.
    EXPECT_EQ(types.type_record(TYPE_NONE), nullptr);
    EXPECT_EQ(types.type_record(TYPE_LABEL), nullptr);
    EXPECT_EQ(types.type_record(TYPE_UNKNOWN), nullptr);
    // Strings hold 16-bit units and a cstr holds bytes. An index other than 0 has no element type
    // here and gives TYPE_UNKNOWN, as does an unknown type, instead of failing.
    EXPECT_EQ(types.element_type(TYPE_STRING, 0), TYPE_UINT16);
    EXPECT_EQ(types.element_type(TYPE_CSTR, 0), TYPE_UINT8);
    EXPECT_EQ(types.element_type(TYPE_CSTR, 1), TYPE_UNKNOWN);
    EXPECT_EQ(types.element_type(TYPE_CSTR, -1), TYPE_UNKNOWN);
    EXPECT_EQ(types.element_type(TYPE_UNKNOWN, 0), TYPE_UNKNOWN);
    EXPECT_TRUE(types.is_pointer(TYPE_VOID_POINTER));
    // The number tests follow the storage: a datetime counts as a signed integer, a bool as an
    // unsigned one and an angle32 as a real.
    EXPECT_TRUE(types.is_signed_int(TYPE_DATETIME));
    EXPECT_TRUE(types.is_unsigned_int(TYPE_BOOL));
    EXPECT_TRUE(types.is_real(TYPE_ANGLE32));
    EXPECT_TRUE(types.is_not_array(TYPE_UNKNOWN));
}

TEST_F(TypesRegistry, ManglingExamples) {
    TypeRecord* s = types.new_class_record("style", nullptr);
    EXPECT_EQ(s->mangled, "Z5style");
    // A pointer type puts one more P in front of the code of what it points to.
    EXPECT_EQ(record(types.pointer_type_of_record(s)).mangled, "PZ5style");

    // TYPE_MAP is a pointer already, PZ3map, so a pointer to it shows two.
    EXPECT_EQ(record(types.pointer_type_of(TYPE_MAP)).mangled, "PPZ3map");
    EXPECT_EQ(record(types.map_type_of(TYPE_STRING)).mangled, "PA_PZ6string");

    // An empty argument list is written v, or z when the function is variadic; after fixed
    // arguments the z is appended, as in iz.
    EXPECT_EQ(types.mangle_function_name("f", false, TYPE_VOID, {}), "f__v__v");
    EXPECT_EQ(types.mangle_function_name("f", true, TYPE_VOID, {}), "f__v__z");
    EXPECT_EQ(types.mangle_function_name("f", true, TYPE_VOID, {TYPE_INT32}), "f__v__iz");
    // This form takes the argument ids as a C variadic list closed by 0. The 0 must be there even
    // when the list is empty.
    EXPECT_EQ(types.mangle_function_name_varargs("clear_focus", false, TYPE_VOID, 0), "clear_focus__v__v");
    EXPECT_EQ(types.mangle_function_name_varargs("concat", true, TYPE_STRING, TYPE_STRING, 0),
              "concat__PZ6string__PZ6stringz");
    // The code is that of a pointer to the type of the global, hence Pi for an int32.
    EXPECT_EQ(types.mangle_global_name("count", TYPE_INT32), "G__count__Pi");

    int32_t io_ref = types.pointer_type_of(TYPE_IO);
    EXPECT_EQ(types.mangle_function_name("all_drives", false, types.map_type_of(TYPE_STRING), {io_ref}),
              "all_drives__PA_PZ6string__PZ2IO");
    // Any function address will do, as it is never called; binding one is what makes the registry
    // declare a setter.
    MemberRecord* visible = types.declare_property(types.type_record(TYPE_VISOBJ), "visible", TYPE_BOOL,
                                                   reinterpret_cast<void*>(&std::printf), nullptr);
    EXPECT_EQ(record(visible->setter->type).mangled, "on_set_visible__v__PZ6visobj");

    // Natives the registry declares itself keep their export names.
    for (const char* name : {"length__i__PZ3map", "gcroot__v__Pci", "i32_ix__Pv__PPZ3mapii", "gcfree__v__PPc"}) {
        bool found = false;
        // Records are keyed by id, so finding one by its mangled name takes a pass over all of
        // them.
        for (auto& [id, r] : types.records()) found = found || r->mangled == name;
        EXPECT_TRUE(found) << name;
    }
}

TEST_F(TypesRegistry, HiddenClassesAreStoredUpperCase) {
    const TypeRecord& io = record(TYPE_IO);
    EXPECT_EQ(io.name, "IO");
    // The lookup is case-sensitive, and the class is stored as IO, so neither io nor Io finds it.
    EXPECT_EQ(types.type_id_by_name("IO"), TYPE_IO);
    EXPECT_EQ(types.type_id_by_name("io"), TYPE_UNKNOWN);
    EXPECT_EQ(types.type_id_by_name("Io"), TYPE_UNKNOWN);
    EXPECT_EQ(types.class_record_by_name("style")->id, TYPE_STYLE);
    EXPECT_EQ(types.type_id_by_name("int32"), TYPE_UNKNOWN) << "built-in types are found by id only";
    EXPECT_EQ(record(TYPE_DATABASE_SQLITE).base->id, TYPE_DATABASE) << "derives from the hidden class";
    EXPECT_TRUE(types.is_visobj_2d(TYPE_GROUP));
    EXPECT_FALSE(types.is_visobj_3d(TYPE_GROUP));
    EXPECT_TRUE(types.is_light(TYPE_LIGHT_POINT));
    EXPECT_TRUE(types.is_native_window(TYPE_NATIVE_VIDEO));
}

TEST_F(TypesRegistry, PointerTypesAreCachedAndTakeOneId) {
    TypeRecord* k = types.new_class_record("probe", nullptr);
    // Read after the class is declared, so the pointer type must get exactly this id.
    int32_t next = types.next_id();
    int32_t ref = types.pointer_type_of(k->id);
    EXPECT_EQ(ref, next);
    // Asking again, through either method, returns the same id and leaves the counter where it
    // was.
    EXPECT_EQ(types.pointer_type_of(k->id), ref);
    EXPECT_EQ(types.pointer_to(k->id), ref);
    EXPECT_EQ(types.next_id(), next + 1);
    // The pointer record bears the plain name of the class; only the mangled name tells them
    // apart.
    EXPECT_EQ(record(ref).name, "probe");
    int32_t ref_ref = types.pointer_type_of(ref);
    EXPECT_EQ(ref_ref, next + 1);
    EXPECT_EQ(record(ref_ref).mangled.substr(0, 3), "PPZ");
}

TEST_F(TypesRegistry, MapTypeTakesElevenIdsOrTenInFixedOrder) {
    TypeRecord* k = types.new_class_record("item", nullptr);
    // The id the map type will get. The records declared with it follow directly, so m + i below
    // addresses each of them.
    int32_t m = types.next_id();
    EXPECT_EQ(types.map_type_of(k->id), m);
    EXPECT_EQ(types.next_id(), m + 11) << "the element had no pointer type";
    // By offset: the map, its four methods, the pointer to the map at 5, the reading indexer at 6,
    // the pointer to the element at 7 and three more indexers. Changing this order moves the id of
    // every later type.
    const char* names[] = {"item[]", "length", "clear", "keys", "values", "item[]", "ix", "item", "ix", "ix", "ix"};
    const TypeKind kinds[] = {KIND_MAP, KIND_FUNCTION, KIND_FUNCTION, KIND_FUNCTION, KIND_FUNCTION, KIND_POINTER,
                              KIND_FUNCTION, KIND_POINTER, KIND_FUNCTION, KIND_FUNCTION, KIND_FUNCTION};
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(record(m + i).name, names[i]) << i;
        EXPECT_EQ(record(m + i).kind, kinds[i]) << i;
    }
    EXPECT_EQ(record(m).mangled, "PA_Z4item");
    EXPECT_EQ(record(m + 5).mangled, "PPA_Z4item");
    // The reading indexer returns the element by value, the creating one two places on returns a
    // reference to store through.
    EXPECT_EQ(record(m + 6).return_type, k->id);
    EXPECT_EQ(record(m + 8).return_type, m + 7) << "the creating indexer yields a reference to the element";
    EXPECT_EQ(record(m + 9).args, (std::vector<int32_t>{m + 5, TYPE_STRING}));
    // The string map that keys returns is not among the eleven, so it existed before this map was
    // made.
    EXPECT_EQ(record(m + 3).return_type, types.map_type_of(TYPE_STRING));
    // The record of length carries a generator that emits its code in place.
    EXPECT_NE(record(m + 1).inline_generator, nullptr);
    EXPECT_EQ(types.map_type_of(k->id), m) << "cached";

    TypeRecord* other = types.new_class_record("other", nullptr);
    // Makes the element pointer beforehand, so the map need not declare it and takes one id fewer.
    types.pointer_type_of(other->id);
    int32_t others = types.map_type_of(other->id);
    EXPECT_EQ(types.next_id(), others + 10) << "the element's pointer type already existed";
    EXPECT_EQ(record(others).name, "other[]");
    EXPECT_EQ(record(types.map_type_of(TYPE_INT32)).mangled, "PA_i");
    EXPECT_EQ(record(types.map_type_of(TYPE_INT32)).name, "int32[]");
}

TEST_F(TypesRegistry, FixedArrayTakesThreeMoreIdsAndIsReused) {
    int32_t a = types.next_id();
    EXPECT_EQ(types.array_type_of(TYPE_INT32, 4), a);
    // Four ids: the array, the pointer to it, clear and length.
    EXPECT_EQ(types.next_id(), a + 4);
    EXPECT_EQ(record(a).name, "int32[4]");
    // The code is A, the number of elements and the element code.
    EXPECT_EQ(record(a).mangled, "A4_i");
    EXPECT_EQ(record(a + 1).kind, KIND_POINTER);
    EXPECT_EQ(record(a + 2).name, "clear");
    EXPECT_EQ(record(a + 3).name, "length");
    EXPECT_EQ(record(a + 3).args, std::vector<int32_t>{a + 1});
    EXPECT_EQ(types.array_type_of(TYPE_INT32, 4), a);
    // A length of 0 means no fixed size and gives the map type instead of an empty array.
    EXPECT_EQ(types.array_type_of(TYPE_INT32, 0), types.map_type_of(TYPE_INT32));
    // Four elements of 4 bytes each.
    EXPECT_EQ(types.size_of(a), 16);
}

TEST_F(TypesRegistry, ConstantsAreReadByTheirType) {
    TypeRecord* k = types.new_class_record("constants", nullptr);
    // raw passes bits, not a number: 0x3F800000 is the pattern of 1.0 in a real32, so the text is
    // 1 and not 1065353216.
    ConstantRecord* one = types.declare_constant(k, "one", TYPE_REAL32, ConstantInput::raw(0x3F800000));
    // The low byte of 0x100 is zero, yet the constant is true, so a bool must be tested as a whole
    // and not cut to 8 bits.
    ConstantRecord* yes = types.declare_constant(k, "yes", TYPE_BOOL, ConstantInput::raw(0x100));
    ConstantRecord* big = types.declare_constant(k, "big", TYPE_UINT64, ConstantInput::raw(~0ULL));
    ConstantRecord* low = types.declare_constant(k, "low", TYPE_INT64, ConstantInput::integer(INT64_MIN));
    ConstantRecord* name = types.declare_constant(k, "name", TYPE_STRING, ConstantInput::text("abc"));
    // A vec3 cannot be given by one raw number, so the record exists but its value is null; code
    // that reads a constant has to allow for that.
    ConstantRecord* none = types.declare_constant(k, "none", TYPE_VEC3, ConstantInput::raw(1));
    EXPECT_EQ(types.value_to_text(one->value), "1");
    EXPECT_EQ(types.value_to_text(yes->value), "1");
    EXPECT_EQ(types.value_to_text(big->value), "18446744073709551615");
    EXPECT_EQ(types.value_to_text(low->value), "-9223372036854775808");
    EXPECT_EQ(types.value_to_text(name->value), "abc");
    // Declared as a string, the constant is held as a cstr.
    EXPECT_EQ(name->value->type, TYPE_CSTR);
    EXPECT_EQ(types.const_string("abc"), name->value) << "one global per text";
    EXPECT_EQ(none->value, nullptr);

    // The primitive types' own constants keep all 64 bits.
    auto constant = [&](int32_t owner, const char* n) -> std::string {
        for (ConstantRecord* c : record(owner).constants)
            if (c->name == n) return types.value_to_text(c->value);
        return "(missing)";
    };
    // These are the outermost 64-bit values; passing through a double or a signed type would alter
    // the text.
    EXPECT_EQ(constant(TYPE_UINT64, "max"), "18446744073709551615");
    EXPECT_EQ(constant(TYPE_INT64, "min"), "-9223372036854775808");
    EXPECT_EQ(constant(TYPE_INT32, "min"), "-2147483648");
    EXPECT_EQ(constant(TYPE_REAL32, "epsilon"), "1.192093e-07");
    EXPECT_EQ(constant(TYPE_REAL64, "digits"), "15");
}

TEST_F(TypesRegistry, MakeValueInternsPairsAndCloneCopies) {
    ValueRecord* a = types.const_int32(5);
    // A type and an LLVM value together identify one record, so equal constants can be compared by
    // address.
    EXPECT_EQ(types.const_int32(5), a);
    // The same LLVM value under another type is another record.
    EXPECT_NE(types.make_value(TYPE_UINT8, a->value), a);
    // A clone has the same type and value but is never the shared record, so a change to it does
    // not reach the other users of that constant.
    ValueRecord* copy = types.clone_value(a);
    EXPECT_NE(copy, a);
    EXPECT_EQ(copy->type, a->type);
    EXPECT_EQ(copy->value, a->value);
    EXPECT_EQ(types.clone_value(nullptr), nullptr);
    EXPECT_EQ(types.const_int_value(types.const_int32(-3)), -3);
    EXPECT_EQ(types.const_int_value(types.const_uint32(3)), 0) << "unsigned constants read as 0";
}

TEST_F(TypesRegistry, BuiltinClassDerivationCache) {
    // The ancestor comes first here and the class in question second.
    EXPECT_TRUE(types.is_kind_of(TYPE_OBJECT, TYPE_GROUP));
    EXPECT_TRUE(types.is_kind_of(TYPE_OBJECT, TYPE_GROUP));  // answered from the cache
    EXPECT_FALSE(types.is_kind_of(TYPE_GROUP, TYPE_OBJECT));
    EXPECT_FALSE(types.is_kind_of(TYPE_OBJECT, TYPE_INT32));
    // These two take the arguments the other way round, the class first and its possible base
    // second.
    EXPECT_TRUE(types.record_derives_from(types.type_record(TYPE_MODEL_3D), TYPE_MESH_3D));
    EXPECT_FALSE(types.class_derives_from(TYPE_INT32, TYPE_OBJECT));
}

}  // namespace
