// ScannedFixture: the base of test fixtures that keep collected blocks in their members (objects,
// strings, a script record held by value).
//
// The test framework makes each fixture with new, in plain heap the collector does not look into:
// what only a member refers to would be collected during the test (at once under the stress mode),
// its memory reused, and a later write or release through the member would corrupt the collected
// heap. A fixture derived from this one is made in scanned memory that is never collected, so its
// members keep their blocks alive until the fixture goes.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <new>

#include "support/core/gc.h"

class ScannedFixture : public ::testing::Test {
public:
    static void* operator new(size_t size) {
        void* block = gc_alloc_uncollectable(size, __FILE__, __LINE__);
        if (!block) throw std::bad_alloc();
        return block;
    }
    static void operator delete(void* block) { gc_release(block, __FILE__, __LINE__); }
};
