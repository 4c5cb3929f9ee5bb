// A layer for tests: made current on the test thread, with a clock the test sets by hand, the
// built-in types registered and helpers that make objects and record handler calls.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/layer/quorel_layer.h"
#include "support/core/symbol_names.h"
#include "support/core/object.h"
#include "support/core/library_globals.h"
#include "support/core/gc.h"
#include "helpers/scanned_fixture.h"

// The clock every test layer reads, in seconds.
inline double g_layer_test_now = 0;
inline double layer_test_clock() { return g_layer_test_now; }

class LayerFixture : public ScannedFixture {
protected:
    void SetUp() override {
        g_layer_test_now = 0;
        layer = new Layer;  // scanned storage: the test's objects stay reachable through its tree
        layer->clock.source = layer_test_clock;
        layer->resume();  // layers start paused
        layer->register_builtins();
        set_current_layer(layer);
    }

    void TearDown() override {
        set_current_layer(nullptr);
        delete layer;
    }

    // A collected object of the layer; size covers the class's members after the header.
    object* make_object(int32_t type, const char* name = nullptr, size_t size = sizeof(object)) {
        auto* obj = reinterpret_cast<object*>(gcmalloc__Pc__i(static_cast<int32_t>(size)));
        obj->NAMEREF = name ? symbol_id(name) : -1;
        obj->LAYER = layer;
        obj->type = type;
        return obj;
    }

    // A script class derived from `object` (or from base).
    TypeRecord* make_class(const char* name, int32_t base = TYPE_OBJECT) {
        return layer->new_class_record(name, layer->type_record(base));
    }

    // Declares a native as the class's method (first parameter: the class reference).
    void add_method(TypeRecord* klass, const char* name, void* native, std::vector<int32_t> args) {
        args.insert(args.begin(), layer->pointer_type_of(klass->id));
        ValueRecord* fn = layer->declare_function(nullptr, native, name, false, TYPE_VOID, args, nullptr);
        layer->declare_property(klass, name, layer->pointer_type_of(fn->type), nullptr, nullptr);
    }

    // Declares a native as a global handler.
    void add_global(const char* name, void* native, const std::vector<int32_t>& args) {
        layer->declare_function(nullptr, native, name, false, TYPE_VOID, args, nullptr);
    }

    // Sets the test clock and advances the layer's clock one frame.
    void frame_at_ms(double ms) {
        g_layer_test_now = ms / 1000.0;
        layer->advance_clock();
    }

    Layer* layer = nullptr;
};
