/*
 * Calls the script's numeric functions directly and compares them with results worked out by hand,
 * with most of the weight on the edges: NaN, zero divisors, INT64_MIN and values beyond the signed
 * 64-bit range. Most tests walk a local table and label a failure with the row's input. The random
 * tests depend on generator state that belongs to the running thread, so they seed before they
 * expect a sequence. The last test compares the helper table handed to the JIT with the functions'
 * addresses, then loads the library to see where the same names resolve.
 */
#include "support/values/math_natives.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <thread>

namespace {

constexpr double kPi = 3.141592653589793;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

TEST(MathNatives, RealFunctions) {
    struct Case {
        const char* name;
        double got;
        double expected;
    } cases[] = {
        {"ceil", ceil__d__d(1.2), 2},          {"floor", floor__d__d(-1.2), -2},
        {"abs", abs__d__d(-3.5), 3.5},         {"sqrt", sqrt__d__d(9), 3},
        {"log", log__d__d(100), 2},            {"ln", ln__d__d(1), 0},
        {"exp", exp__d__d(0), 1},              {"atan2", atan2__d__dd(1, 0), kPi / 2},
        {"pow", pow__d__dd(2, 0.5), std::sqrt(2.0)},
        {"to_degrees", to_degrees__d__d(kPi), 180},
        {"to_radians", to_radians__d__d(180), kPi},
        {"sin", sin__d__d(0), 0},              {"cos", cos__d__d(0), 1},
        {"tanh", tanh__d__d(0), 0},            {"cosh", cosh__d__d(0), 1},
    };
    // The comparison allows a few units in the last place, because roots, powers and degree
    // conversions round. The rows also pin the bases: log of 100 is 2, so it is base 10, while ln
    // is the natural logarithm.
    for (auto& c : cases) EXPECT_DOUBLE_EQ(c.got, c.expected) << c.name;
}

TEST(MathNatives, IntegerPowers) {
    struct Case {
        double x;
        int32_t n;
        double expected;
    } cases[] = {
        {2, -2, 0.25}, {0, 0, 1}, {2, 10, 1024}, {-2, 3, -8}, {1.5, 0, 1},
        {10, 3, 1000}, {2, INT32_MIN, 0}, {0, -1, HUGE_VAL},
    };
    // These results are exact, so plain equality is used, and both entry points must agree. The
    // exponent INT32_MIN has no positive int32 counterpart, so it cannot simply be negated; 2 to
    // that power underflows to 0. Zero to the power -1 gives infinity.
    for (auto& c : cases) {
        EXPECT_EQ(pow__d__di(c.x, c.n), c.expected) << c.x << "^" << c.n;
        EXPECT_EQ(power_int(c.x, c.n), c.expected) << c.x << "^" << c.n;
    }
}

TEST(MathNatives, Signs) {
    EXPECT_EQ(sign__c__d(-0.0), 0);
    EXPECT_EQ(sign__c__d(0.0), 0);
    EXPECT_EQ(sign__c__d(-5), -1);
    EXPECT_EQ(sign__c__d(3), 1);
    // NaN is neither below nor equal to zero, and the expected sign is 1, not 0.
    EXPECT_EQ(sign__c__d(kNaN), 1);
    EXPECT_EQ(sign__c__x(INT64_MIN), -1);
    EXPECT_EQ(sign__c__x(0), 0);
    EXPECT_EQ(sign__c__x(9), 1);
    // The magnitude 2^63 does not fit in int64_t, so the lowest value is its own absolute value.
    EXPECT_EQ(abs__x__x(INT64_MIN), INT64_MIN);
    EXPECT_EQ(abs__x__x(-7), 7);
}

TEST(MathNatives, VariadicMinMaxSum) {
    EXPECT_EQ(max__d__dz(3, 1.0, 5.0, 3.0), 5);
    EXPECT_EQ(max__d__dz(1, 7.0), 7);
    // The first argument counts the values, yet with a count of 0 the first value is still the
    // result. Values are written with a decimal point because an int passed through an ellipsis is
    // not converted to double.
    EXPECT_EQ(max__d__dz(0, 7.0), 7);
    EXPECT_EQ(min__d__dz(3, 4.0, -1.0, 2.0), -1);
    EXPECT_EQ(sum__d__dz(3, 1.0, 2.0, 3.5), 6.5);
    EXPECT_EQ(sum__d__dz(1, 2.0), 2);
    // A NaN among the further values never replaces the result; a NaN first stays.
    EXPECT_EQ(max__d__dz(3, 1.0, kNaN, 2.0), 2);
    EXPECT_EQ(min__d__dz(2, 1.0, kNaN), 1);
    EXPECT_TRUE(std::isnan(max__d__dz(2, kNaN, 9.0)));
    EXPECT_TRUE(std::isnan(min__d__dz(2, kNaN, -9.0)));
}

TEST(MathNatives, BytesWordsAnglesAndRealRemainder) {
    EXPECT_EQ(lobyte__h__t(0x1234), 0x34);
    EXPECT_EQ(hibyte__h__t(0x1234), 0x12);
    EXPECT_EQ(loword__t__j(0x12345678u), 0x5678);
    EXPECT_EQ(hiword__t__j(0x12345678u), 0x1234);
    // Whole turns are removed but the sign is kept: -390 becomes -30, not 330.
    EXPECT_EQ(to__Z7angle32__f(370), 10);
    EXPECT_EQ(to__Z7angle32__f(-30), -30);
    EXPECT_EQ(to__Z7angle32__f(-390), -30);
    EXPECT_EQ(to__Z7angle32__f(720), 0);
    EXPECT_EQ(to__f__Z7angle32(123.5f), 123.5f);
    // What remains is the fraction with the sign of the input, so -5.25 gives -0.25.
    EXPECT_EQ(mod__f__f(5.25f), 0.25f);
    EXPECT_EQ(mod__f__f(-5.25f), -0.25f);
    EXPECT_EQ(mod__f__f(7.0f), 0.0f);
}

TEST(RandomGenerator, FollowsTheScriptsGeneratorAndStaysInRange) {
    srand__v__j(1);
    // Seed 1 steps to 1 * 214013 + 2531011 = 2745024, and bits 16 to 30 of that are 41, the first
    // value.
    const int expected[] = {41, 18467, 6334, 26500, 19169};
    for (int value : expected) EXPECT_EQ(rand__d__v(), value / 32767.0);
    srand__v__j(1);
    EXPECT_EQ(random_next(), 41);

    // The divisor is 32767, the largest draw, so exactly 1.0 can occur. The loop allows 2^20
    // draws, about 32 for each possible value.
    bool reached_one = false;
    for (int i = 0; i < (1 << 20) && !reached_one; ++i) reached_one = rand__d__v() == 1.0;
    EXPECT_TRUE(reached_one);
    // The form with a limit has to stay below it, even on the draw that gives 1.0 above.
    for (int i = 0; i < (1 << 17); ++i) {
        double r = rand__d__d(10);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 10);
    }
}

TEST(RandomGenerator, EachThreadKeepsItsOwnSequence) {
    srand__v__j(1);
    EXPECT_EQ(random_next(), 41);
    // Draws lie in 0 to 32767, so -1 shows that the thread stored nothing.
    int other_first = -1, other_after_seed = -1;
    std::thread other([&] {
        other_first = random_next();  // a new thread starts from seed 1
        random_seed(1);
        random_next();
        random_seed(12345);
        other_after_seed = random_next();
    });
    // The join makes the other thread's writes visible before they are read here.
    other.join();
    EXPECT_EQ(other_first, 41);
    // The state after one step is 2644521496; shifted right by 16 it is 40352, and the mask leaves
    // 7584.
    EXPECT_EQ(other_after_seed, static_cast<int>(((12345u * 214013u + 2531011u) >> 16) & 0x7FFF));
    EXPECT_EQ(random_next(), 18467) << "the other thread's seeds leave this thread's sequence alone";
}

TEST(ArithmeticHelpers, DivisionAndRemainderNeverTrap) {
    struct Case {
        int64_t a, b, quotient, remainder;
    } cases[] = {
        {7, 2, 3, 1},     {-7, 2, -3, -1},   {7, -2, -3, 1},
        {INT64_MIN, -1, INT64_MIN, 0},         // the quotient overflows: it wraps to itself
        {5, 0, 0, 0},     {INT64_MIN, 0, 0, 0},  // by zero: 0
        {INT64_MAX, INT64_MIN, 0, INT64_MAX},
    };
    // Quotients truncate toward zero and the remainder takes the sign of the dividend: -7 / 2 is
    // -3 with -1 left over. In plain C++ a zero divisor and INT64_MIN / -1 are undefined, so the
    // helpers must handle both themselves.
    for (auto& c : cases) {
        EXPECT_EQ(quorel_divdi3(c.a, c.b), c.quotient) << c.a << "/" << c.b;
        EXPECT_EQ(quorel_moddi3(c.a, c.b), c.remainder) << c.a << "%" << c.b;
    }
}

TEST(ArithmeticHelpers, RealToUnsignedGoesThroughTheSignedConversion) {
    constexpr uint64_t kTopBit = UINT64_C(0x8000000000000000);
    EXPECT_EQ(quorel_fixunsdfdi(3.9), 3u);
    // The signed result -1 is reinterpreted as unsigned, which sets all 64 bits.
    EXPECT_EQ(quorel_fixunsdfdi(-1.0), UINT64_MAX);
    EXPECT_EQ(quorel_fixunsdfdi(9223372036854775808.0), kTopBit);
    EXPECT_EQ(quorel_fixunsdfdi(1e30), kTopBit);
    EXPECT_EQ(quorel_fixunsdfdi(kNaN), kTopBit);
    // This is 2^63 - 1024, the largest double below 2^63 and so the last one that converts to its
    // own value.
    EXPECT_EQ(quorel_fixunsdfdi(9223372036854774784.0), UINT64_C(9223372036854774784));
    EXPECT_EQ(quorel_fixunssfdi(3.5f), 3u);
    // 1e19 would fit in an unsigned 64-bit integer, but it lies above the signed range and so
    // gives the top bit alone.
    EXPECT_EQ(quorel_fixunssfdi(1e19f), kTopBit);
}

TEST(ArithmeticHelpers, BoundForTheJitButNotExportedUnderLibraryNames) {
    size_t count = 0;
    const JitHelper* helpers = jit_arithmetic_helpers(&count);
    ASSERT_EQ(count, 5u);
    struct Expected {
        const char* name;
        void* address;
    } expected[] = {
        {"__divdi3", reinterpret_cast<void*>(&quorel_divdi3)},
        {"__moddi3", reinterpret_cast<void*>(&quorel_moddi3)},
        {"__fixunsdfdi", reinterpret_cast<void*>(&quorel_fixunsdfdi)},
        {"__fixunssfdi", reinterpret_cast<void*>(&quorel_fixunssfdi)},
        {"__powidf2", reinterpret_cast<void*>(&pow__d__di)},
    };
    void* lib = dlopen(QUOREL_LIBRARY_PATH, RTLD_NOW);
    ASSERT_NE(lib, nullptr);
    Dl_info own{};
    // dladdr returns 0 on failure. The path it stores in own names the module that defines
    // pow__d__di and is the reference for the check below.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&pow__d__di), &own), 0);
    for (auto& e : expected) {
        bool found = false;
        for (size_t i = 0; i < count; ++i)
            if (strcmp(helpers[i].name, e.name) == 0) found = helpers[i].address == e.address;
        EXPECT_TRUE(found) << e.name;
        // Whatever the name resolves to from the library's scope, it is not defined by the library.
        if (void* symbol = dlsym(lib, e.name)) {
            // A lookup through a library handle also searches that library's dependencies, so
            // finding the name proves nothing by itself. The defining module's path decides.
            Dl_info where{};
            ASSERT_NE(dladdr(symbol, &where), 0);
            EXPECT_NE(std::string(where.dli_fname), std::string(own.dli_fname)) << e.name;
        }
    }
    dlclose(lib);
}
