// Calling functions by name at run time: through a native address and through JIT-generated code,
// with each argument passed at its own width.
#include <gtest/gtest.h>

#include <llvm/IR/Function.h>
#include <llvm/IR/IRBuilder.h>

#include "compiler/registry/jit_engine.h"
#include "compiler/registry/llvm_state.h"
#include "compiler/registry/types.h"
#include "host/startup/quorel_context.h"
#include "support/core/runtime_switches.h"
#include "support/core/symbol_names.h"
#include "support/core/object.h"
#include "helpers/log_capture.h"
#include "support/values/string_utils.h"

namespace {

// Holds what the probe received in its most recent call, one field for each parameter width. The
// calls field is carried over from call to call, so a test can tell how many functions ran, or
// that none did.
struct Seen {
    int32_t i = 0;
    float f = 0;
    double d = 0;
    int64_t x = 0;
    void* p = nullptr;
    int calls = 0;
};
Seen g_seen;

// The parameters mix 32-bit and 64-bit integers, both float widths and a pointer, so an argument
// passed at the wrong width shows up in g_seen. The result needs more than 32 bits, since (1 <<
// 40) - 7 would come back as -7 if it were cut to its low half.
extern "C" int64_t runtime_call_probe(int32_t i, float f, double d, int64_t x, void* p) {
    // The right-hand side is built before the assignment, so calls + 1 reads the old count even
    // though the whole struct is replaced.
    g_seen = {i, f, d, x, p, g_seen.calls + 1};
    return x + i;
}

std::string g_text;
// The text is copied into a std::string, so the check after the call does not depend on how long
// the runtime string lives.
extern "C" void runtime_call_text_probe(string* s) { g_text = string_to_utf8(s); }

class TypesRuntimeCall : public ::testing::Test {
protected:
    void SetUp() override {
        types.register_builtins();
        // g_seen is shared by the whole process, and the tests compare calls with absolute
        // numbers, so each test has to start from zero.
        g_seen = {};
        // The object is printed by this name in the call text, where the fifth argument appears as
        // probe_object.
        self.NAMEREF = symbol_id("probe_object");
        self.type = TYPE_OBJECT;
        // The order must match the signature of runtime_call_probe and the order of args below,
        // because the address is registered as a bare void* and the C++ compiler cannot check it.
        params = {TYPE_INT32, TYPE_REAL32, TYPE_REAL64, TYPE_INT64, types.pointer_type_of(TYPE_OBJECT)};
        // The values are chosen to expose a wrong width. 2.000000000001 would become 2.0 as a
        // float, and 1 << 40 would become 0 in 32 bits.
        args = {types.const_int32(-7), types.const_real32(1.5f), types.const_real64(2.000000000001),
                types.const_int64(int64_t{1} << 40), types.const_object_pointer(&self)};
    }

    // The comparisons are exact, without a tolerance, because an argument has to arrive bit for
    // bit. 1.5 has an exact float form and the double is compared with the same literal.
    void expect_probe_values() {
        EXPECT_EQ(g_seen.i, -7);
        EXPECT_EQ(g_seen.f, 1.5f);
        EXPECT_EQ(g_seen.d, 2.000000000001);
        EXPECT_EQ(g_seen.x, int64_t{1} << 40);
        EXPECT_EQ(g_seen.p, &self);
    }

    Types types;
    object self{};
    std::vector<int32_t> params;
    std::vector<ValueRecord*> args;
};

TEST_F(TypesRuntimeCall, NativeAddressByName) {
    ValueRecord* fn = types.declare_function(nullptr, reinterpret_cast<void*>(&runtime_call_probe), "probe", false,
                                             TYPE_INT64, params, nullptr);
    // The result is the number of functions that ran, not what the probe returned.
    EXPECT_EQ(types.invoke_by_name(nullptr, "probe", false, TYPE_ANY_RETURN, args), 1);
    expect_probe_values();
    // Calling through the record gives access to the returned value, which invoke_by_name does not
    // hand back.
    RunResult r = types.call_at_run_time(fn, args);
    EXPECT_TRUE(r.ran);
    EXPECT_EQ(r.value.i64, (int64_t{1} << 40) - 7);
    // The text shows the double with all twelve decimals, 1 << 40 written out in full and the
    // object by its name instead of its address.
    EXPECT_EQ(types.invoker().call_text(types.type_record(fn->type), args),
              "probe(-7, 1.5, 2.000000000001, 1099511627776, probe_object)");
}

TEST_F(TypesRuntimeCall, ConstantTextBecomesARuntimeString) {
    types.declare_function(nullptr, reinterpret_cast<void*>(&runtime_call_text_probe), "on_receive", false, TYPE_VOID,
                           {TYPE_STRING}, nullptr);
    // The argument is a registry constant, while the probe takes a string*, so the call has to
    // supply a runtime string made from the constant.
    EXPECT_EQ(types.invoke_by_name(nullptr, "on_receive", false, TYPE_VOID, {types.const_string("hello")}), 1);
    EXPECT_EQ(g_text, "hello");
}

TEST_F(TypesRuntimeCall, FunctionsWithoutCodeOrPassableArgumentsDoNotRun) {
    // There is neither a native address nor a generated body here, so the call has nothing to run
    // and reports this through ran.
    ValueRecord* declared = types.declare_function(nullptr, nullptr, "empty", false, TYPE_VOID, {TYPE_INT32}, nullptr);
    EXPECT_FALSE(types.call_at_run_time(declared, {types.const_int32(1)}).ran);

    ValueRecord* fn = types.declare_function(nullptr, reinterpret_cast<void*>(&runtime_call_probe), "probe", false,
                                             TYPE_INT64, params, nullptr);
    // A copy keeps the other four arguments valid, so the refusal can come only from the fifth.
    std::vector<ValueRecord*> wrong = args;
    wrong[4] = types.const_int32(3);  // an integer where an object reference is wanted
    LogCapture log;
    EXPECT_FALSE(types.call_at_run_time(fn, wrong).ran);
    EXPECT_TRUE(log.contains("Marshalling failure while executing 'probe(-7, 1.5, 2.000000000001, 1099511627776, 3)'"));
    // The bad argument is found before the native is entered, so not even a partial call is
    // counted.
    EXPECT_EQ(g_seen.calls, 0);
}

TEST_F(TypesRuntimeCall, ClassMethodsRunDerivedFirstAndEventsAreTested) {
    TypeRecord* base = types.new_class_record("caller_base", types.type_record(TYPE_OBJECT));
    TypeRecord* derived = types.new_class_record("caller_derived", base);
    // Both classes get a method of the same name, signature and address. The property links the
    // function to its class, and the shared probe adds up the calls of both.
    auto method = [&](TypeRecord* klass) {
        ValueRecord* fn = types.declare_function(nullptr, reinterpret_cast<void*>(&runtime_call_probe), "probe", false,
                                                 TYPE_INT64, params, nullptr);
        types.declare_property(klass, "probe", types.pointer_type_of(fn->type), nullptr, nullptr);
    };
    method(base);
    method(derived);
    // Starting from the derived class, its own method and the one of the base both run, which
    // gives 1 + 1 = 2.
    EXPECT_EQ(types.invoke_by_name(derived, "probe", false, TYPE_ANY_RETURN, args), 2);
    EXPECT_EQ(g_seen.calls, 2);

    // The handler has no code, which is enough here because handles_event asks whether a handler
    // is declared and does not run it.
    ValueRecord* tick = types.declare_function(nullptr, nullptr, "on_key_down", false, TYPE_VOID,
                                               {types.pointer_type_of(base->id), TYPE_INT32, TYPE_INT32}, nullptr);
    types.declare_property(base, "on_key_down", types.pointer_type_of(tick->type), nullptr, nullptr);
    object target{};
    // The object is of the derived class while the handler belongs to the base, so the question
    // has to be passed up to the base class.
    target.type = derived->id;
    EXPECT_TRUE(types.handles_event("on_key_down", &target));
    EXPECT_FALSE(types.handles_event("on_mouse_down", &target)) << "no handler of that name";
    // The on_key_down declared above belongs to a class, so it does not answer for a null target.
    EXPECT_FALSE(types.handles_event("on_key_down", nullptr)) << "no global function of that name";
}

TEST_F(TypesRuntimeCall, ResolvedCallsAreKeptUntilTheRegistryChanges) {
    // The values themselves, as events and raise hand them over: no constant of the registry.
    const std::vector<CallValue> values{CallValue::of_int32(-7), CallValue::of_real32(1.5f),
                                        CallValue::of_real64(2.000000000001), CallValue::of_int64(int64_t{1} << 40),
                                        CallValue::of_address(&self, types.pointer_type_of(TYPE_OBJECT))};
    TypeRecord* base = types.new_class_record("kept_base", types.type_record(TYPE_OBJECT));
    TypeRecord* derived = types.new_class_record("kept_derived", base);
    auto method = [&](TypeRecord* klass) {
        ValueRecord* fn = types.declare_function(nullptr, reinterpret_cast<void*>(&runtime_call_probe), "probe", false,
                                                 TYPE_INT64, params, nullptr);
        types.declare_property(klass, "probe", types.pointer_type_of(fn->type), nullptr, nullptr);
    };
    // The base has no method yet, so the first answer that can be kept holds one function.
    method(derived);
    EXPECT_EQ(types.invoke(derived, "probe", false, TYPE_ANY_RETURN, values), 1);
    EXPECT_EQ(types.invoke(derived, "probe", false, TYPE_ANY_RETURN, values), 1) << "the kept answer";
    expect_probe_values();
    EXPECT_EQ(g_seen.calls, 2);

    method(base);  // a method registered after the first calls
    // An answer kept from the earlier calls would still give 1. Registering the base method has to
    // discard it, so that both methods run.
    EXPECT_EQ(types.invoke(derived, "probe", false, TYPE_ANY_RETURN, values), 2);
    // A name that finds nothing gives 0. This empty answer must not outlive the declaration that
    // follows.
    EXPECT_EQ(types.invoke(nullptr, "late_probe", false, TYPE_ANY_RETURN, values), 0);
    types.declare_function(nullptr, reinterpret_cast<void*>(&runtime_call_probe), "late_probe", false, TYPE_INT64,
                           params, nullptr);
    EXPECT_EQ(types.invoke(nullptr, "late_probe", false, TYPE_ANY_RETURN, values), 1) << "a global declared later";
    // The calls add up as 1 + 1 + 2 + 0 + 1 = 5.
    EXPECT_EQ(g_seen.calls, 5);
}

TEST_F(TypesRuntimeCall, VariadicNativesReceiveTheCountFirst) {
    ValueRecord* max = types.resolve_function("max", true, TYPE_REAL64, {TYPE_REAL64, TYPE_REAL64, TYPE_INT32}, true);
    ASSERT_NE(max, nullptr);
    // Three values are passed and no count, so the caller does not supply the count itself. The
    // last value is an int32 among doubles, which checks that mixed widths are read correctly.
    RunResult r = types.call_at_run_time(max, {types.const_real64(1.0), types.const_real64(5.5), types.const_int32(3)});
    ASSERT_TRUE(r.ran);
    // The largest value stands in the middle, so returning simply the first or the last argument
    // would fail.
    EXPECT_EQ(r.value.f64, 5.5);
    ValueRecord* sign = types.resolve_function("sign", false, TYPE_INT8, {TYPE_REAL64}, true);
    r = types.call_at_run_time(sign, {types.const_real64(-2.0)});
    // The byte for -1 read without sign extension would be 255.
    EXPECT_EQ(r.value.i64, -1) << "a small signed result is sign-extended";
}

// The empty body leaves the timing line as the one visible effect of a call.
extern "C" void runtime_call_empty_probe() {}

TEST_F(TypesRuntimeCall, EventTimingSkipsTimersUnlessAllEventsAreShown) {
    void* empty = reinterpret_cast<void*>(&runtime_call_empty_probe);
    ValueRecord* on_timer = types.declare_function(nullptr, empty, "on_timer", false, TYPE_VOID, {}, nullptr);
    ValueRecord* on_load = types.declare_function(nullptr, empty, "on_load", false, TYPE_VOID, {}, nullptr);
    // The switches are shared by the whole process, so the test puts both back to 0 before it
    // ends.
    runtime_switches().show_events = 1;
    {
        // Each capture has its own block, so the on_timer line expected in the second cannot be
        // confused with the log of the first.
        LogCapture log;
        types.call_at_run_time(on_timer, {});
        types.call_at_run_time(on_load, {});
        EXPECT_FALSE(log.contains("on_timer() ; "));
        EXPECT_TRUE(log.contains("on_load() ; "));
    }
    runtime_switches().show_events = 0;
    // This switch is set on its own, which shows that it brings out the timer line without
    // show_events.
    runtime_switches().show_all_events = 1;
    {
        LogCapture log;
        types.call_at_run_time(on_timer, {});
        EXPECT_TRUE(log.contains("on_timer() ; "));
    }
    runtime_switches().show_all_events = 0;
}

TEST_F(TypesRuntimeCall, JitGeneratedCodeByName) {
    std::string error;
    std::unique_ptr<JitEngine> jit = JitEngine::create(&error);
    ASSERT_NE(jit, nullptr) << error;
    // The registry receives a plain pointer while the engine is owned by this function, so the
    // engine has to be detached before it is destroyed.
    types.attach_engine(jit.get());

    // A generated function that forwards its five arguments to the native and adds one.
    ValueRecord* native = types.declare_function(nullptr, reinterpret_cast<void*>(&runtime_call_probe), "native_probe",
                                                 false, TYPE_INT64, params, nullptr);
    // No address is given, because the code comes from the body built below.
    ValueRecord* generated = types.declare_function(nullptr, nullptr, "generated_probe", false, TYPE_INT64, params,
                                                    nullptr);
    auto* fn = llvm::cast<llvm::Function>(generated->value);
    llvm::IRBuilder<>& b = *types.llvm_state().builder;
    // The builder belongs to the registry's state, so it must be pointed at this function's entry
    // block before any instruction is made.
    b.SetInsertPoint(llvm::BasicBlock::Create(types.llvm_context(), "entry", fn));
    std::vector<llvm::Value*> forwarded;
    for (llvm::Argument& a : fn->args()) forwarded.push_back(&a);
    llvm::Value* sum = b.CreateCall(llvm::cast<llvm::Function>(native->value), forwarded);
    // The added one tells the generated function from the native it forwards to. The result is
    // 1099511627770, while the native alone gives 1099511627769.
    b.CreateRet(b.CreateAdd(sum, b.getInt64(1)));
    // The body has to be complete, return included, before the module is handed to the engine.
    ASSERT_TRUE(jit->add_module(types, &error)) << error;

    EXPECT_EQ(types.invoke_by_name(nullptr, "generated_probe", false, TYPE_ANY_RETURN, args), 1);
    expect_probe_values();
    // The value record carries the function type and a null value, so the call must find the
    // generated code through the type alone.
    RunResult r = types.call_at_run_time(types.make_value(generated->type, nullptr), args);
    EXPECT_TRUE(r.ran);
    EXPECT_EQ(r.value.i64, (int64_t{1} << 40) - 7 + 1);
    // types is a fixture member and outlives the local engine, so without this it would be left
    // holding a dangling pointer.
    types.attach_engine(nullptr);
}

}  // namespace
