// A compiled program's registration function replays the compiler's creation order through the
// nine exports and gets the same ids as the compiler's registry.
#include <gtest/gtest.h>

#include <memory>

#include "compiler/registry/types.h"
#include "host/layer/quorel_layer.h"
#include "host/registration/registration_exports.h"
#include "support/core/library_globals.h"

namespace {

void fake_code() {}
void* code() { return reinterpret_cast<void*>(&fake_code); }

// What the compiler makes for a small program, in its order.
void build_directly(Types& t) {
    TypeRecord* app = t.new_class_record("app", t.type_record(TYPE_OBJECT));  // F
    TypeRecord* widget = t.new_class_record("widget", app);                   // F+1
    int32_t app_ref = t.pointer_type_of(app->id);                             // F+2
    int32_t on_init = t.new_function_id("on_init", false, TYPE_VOID, {app_ref}, nullptr);  // F+3
    t.type_record(on_init)->native_address = code();
    int32_t on_init_ref = t.pointer_type_of(on_init);                         // F+4
    int32_t widget_ref = t.pointer_type_of(widget->id);                       // F+5
    int32_t items = t.map_type_of(widget_ref);                                // F+6 .. F+16
    int32_t grid = t.array_type_of(TYPE_INT32, 4);                            // F+17 .. F+20
    int32_t c1 = t.new_function_id("C1", false, TYPE_VOID, {app_ref}, nullptr);  // F+21
    t.type_record(c1)->native_address = code();
    t.declare_property(app, "on_init", on_init_ref, nullptr, nullptr);
    t.declare_property(app, "items", items, nullptr, nullptr);
    t.declare_property(app, "grid", grid, nullptr, nullptr);
}

// The registration function such a program carries: one call per own record that is not a member
// function of a map or array, in increasing id order, then the members.
void types_init(int32_t f) {
    const int32_t app_ref[] = {f + 2};
    AddObject__v__iPKciiPv(f, "app", TYPE_OBJECT, f + 21, code());
    AddObjectNoC1__v__iPKci(f + 1, "widget", f);
    AddPointer__v__iPKci(f + 2, "app", f);
    AddFunctor__v__iPKcbiiPiPv(f + 3, "on_init", false, TYPE_VOID, 1, app_ref, code());
    AddPointer__v__iPKci(f + 4, "on_init", f + 3);
    AddPointer__v__iPKci(f + 5, "widget", f + 1);
    AddMap__v__iPKci(f + 6, "widget[]", f + 5);
    AddPointer__v__iPKci(f + 11, "widget[]", f + 6);
    AddPointer__v__iPKci(f + 13, "widget", f + 5);
    AddArray__v__iPKcii(f + 17, "int32[4]", TYPE_INT32, 4);
    AddPointer__v__iPKci(f + 18, "int32[4]", f + 17);
    AddFunctor__v__iPKcbiiPiPv(f + 21, "C1", false, TYPE_VOID, 1, app_ref, code());
    AddProperty__v__iPKci(f, "on_init", f + 4);
    AddProperty__v__iPKci(f, "items", f + 6);
    AddPropertyOnSet__v__iPKciiPv(f, "items", f + 6, f + 3, code());
    AddProperty__v__iPKci(f, "grid", f + 17);
    const int32_t path[] = {0, 1};
    AddMockProperty__v__iPKciPi(f, "grid_alias", TYPE_INT32, path);
}

// A layer with the built-in types registered: the exports fill the registry of the layer being built.
std::unique_ptr<Layer> registered_layer() {
    std::unique_ptr<Layer> layer(new Layer);  // scanned storage, as every layer needs
    layer->register_builtins();
    return layer;
}

// Makes a layer the calling thread's building layer for the scope.
class BuildingLayer {
public:
    explicit BuildingLayer(Layer* layer) { set_building_layer(layer); }
    ~BuildingLayer() { set_building_layer(nullptr); }
};

TEST(RegistrationExports, ReplayGivesTheCompilersIds) {
    Types compiler;
    compiler.register_builtins();
    build_directly(compiler);

    std::unique_ptr<Layer> layer = registered_layer();
    Types& runtime = *layer;
    ASSERT_EQ(runtime.first_own_id(), compiler.first_own_id());
    {
        BuildingLayer building(layer.get());
        ASSERT_EQ(building_types(), &runtime);
        types_init(runtime.first_own_id());
    }
    EXPECT_EQ(runtime.next_id(), compiler.next_id());
    for (auto& [id, expected] : compiler.records()) {
        if (id < compiler.first_own_id()) continue;
        const TypeRecord* got = runtime.type_record(id);
        ASSERT_NE(got, nullptr) << id;
        EXPECT_EQ(got->kind, expected->kind) << id;
        EXPECT_EQ(got->name, expected->name) << id;
        EXPECT_EQ(got->mangled, expected->mangled) << id;
        EXPECT_EQ(got->args, expected->args) << id;
        EXPECT_EQ(got->return_type, expected->return_type) << id;
        EXPECT_EQ(got->native_address, expected->native_address) << id;
        EXPECT_EQ(got->base ? got->base->id : 0, expected->base ? expected->base->id : 0) << id;
    }
    const TypeRecord* app = runtime.type_record(runtime.first_own_id());
    ASSERT_EQ(app->members.size(), 3u) << "AddPropertyOnSet and AddMockProperty change nothing";
    EXPECT_EQ(app->members[1]->name, "items");
    EXPECT_EQ(app->members[1]->type, runtime.first_own_id() + 6);
    EXPECT_TRUE(app->aliases.empty());
}

TEST(RegistrationExports, EdgeCases) {
    std::unique_ptr<Layer> layer = registered_layer();
    Types& runtime = *layer;
    int32_t f = runtime.first_own_id();
    AddProperty__v__iPKci(TYPE_OBJECT, "ignored", TYPE_INT32);  // no layer being built: nothing
    AddObjectNoC1__v__iPKci(f, "ignored", 0);
    EXPECT_EQ(runtime.next_id(), f);

    BuildingLayer building(layer.get());
    AddObject__v__iPKciiPv(f, "derived_from_builtin", TYPE_GROUP, 0, nullptr);
    EXPECT_EQ(runtime.type_record(f)->base->id, TYPE_GROUP);
    AddObjectNoC1__v__iPKci(f + 1, "no_base", 12345);  // a base id that names no record
    EXPECT_EQ(runtime.type_record(f + 1)->base, nullptr);
    AddPointer__v__iPKci(f + 2, "derived_from_builtin", f);
    AddPointer__v__iPKci(f + 3, "derived_from_builtin", f);  // exists: takes no id
    AddFunctor__v__iPKcbiiPiPv(f + 3, "body_in_subclass", false, TYPE_VOID, 0, nullptr, nullptr);
    const TypeRecord* fn = runtime.type_record(f + 3);
    ASSERT_NE(fn, nullptr);
    EXPECT_EQ(fn->kind, KIND_FUNCTION);
    EXPECT_TRUE(fn->args.empty());
    EXPECT_EQ(fn->native_address, nullptr);
    EXPECT_FALSE(runtime.call_at_run_time(runtime.make_value(fn->id, nullptr), {}).ran) << "no code: not run";
    AddMap__v__iPKci(0, "never", 99999);  // an element id that names no record: nothing
    EXPECT_EQ(runtime.next_id(), f + 4);
}

}  // namespace
