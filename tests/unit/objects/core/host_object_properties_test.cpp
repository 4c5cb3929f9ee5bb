// The reflective properties query: which members and aliases it lists, where it reads them, and
// what a name shared with a base class holds.
#include <cstddef>
#include <map>
#include <string>

#include "helpers/layer_fixture.h"
#include "support/values/map_support.h"
#include "objects/core/object_exports.h"
#include "support/values/var_utils.h"
#include "support/geometry/vector_types.h"

namespace {

// What a script class of these members looks like in memory (the registry's layout must agree).
struct Gadget {
    // The header comes first, so the address of a Gadget is also that of its object, and the tests
    // can cast between the two.
    object base;
    int32_t count;
    string* label;
    float ratio;
    // Filled with a value by the test, yet expected to be absent from the result.
    int32_t HIDDEN;
    vec2 pos;
    uint32_t tint;
    int64_t big;
    bool flag;
    MAP* items;
};

struct Gizmo {
    // The whole base lies in front of the class's own members. A Gizmo therefore has two labels at
    // different places, which the query has to bring under one key.
    Gadget base;
    string* label;
    uint16_t level;
};

class ObjectProperties : public LayerFixture {
protected:
    void SetUp() override {
        // The base fixture has to run first, as it provides the layer that the classes are
        // declared in.
        LayerFixture::SetUp();
        ASSERT_EQ(layer->type_record(TYPE_OBJECT)->members.size(), 3u) << "the object header, as the library declares it";

        gadget = make_class("gadget");
        using Member = std::pair<const char*, int32_t>;
        // The order must be that of the struct fields, because the layout follows the declarations
        // and the tests write through the structs.
        for (const Member& m : {Member{"count", TYPE_INT32}, Member{"label", TYPE_STRING}, Member{"ratio", TYPE_REAL32},
                                Member{"HIDDEN", TYPE_INT32}, Member{"pos", TYPE_VEC2}, Member{"tint", TYPE_COLOR},
                                Member{"big", TYPE_INT64}, Member{"flag", TYPE_BOOL},
                                Member{"items", layer->map_type_of(TYPE_INT32)}})
            layer->declare_property(gadget, m.first, m.second, nullptr, nullptr);
        // The path counts the class's own members from 0, so 4 is pos and 1 its second component,
        // y. The field_offset calls in the layout test count the base as 0, which makes pos number
        // 5 there.
        layer->declare_member_with_types(gadget, "pos_y", TYPE_REAL32, {4, 1});
        // A path of one step names a whole member: 5 is tint.
        layer->declare_member_with_types(gadget, "colour", TYPE_COLOR, {5});
        // This path leads to a real component, so the capital letter in the name is what keeps the
        // alias out of the result.
        layer->declare_member_with_types(gadget, "Pos_x", TYPE_REAL32, {4, 0});
        // pos has no component 7, so the path leads nowhere and the alias has to be left out
        // without failing the query.
        layer->declare_member_with_types(gadget, "wrong", TYPE_INT32, {4, 7});

        gizmo = make_class("gizmo", gadget->id);
        layer->declare_property(gizmo, "label", TYPE_STRING, nullptr, nullptr);
        layer->declare_property(gizmo, "level", TYPE_UINT16, nullptr, nullptr);
        // Comes last, because the layouts must include each member and the derived class.
        layer->build_all_class_layouts(false);
    }

    static std::map<std::string, std::string> texts(MAP* m) {
        std::map<std::string, std::string> out;
        if (!m) return out;
        for (auto& [key, slot] : *m->str_map) {
            // The slots of a property map hold variant pointers. The type is put in front of the
            // value, so that a number stored under the wrong type fails too.
            auto* v = reinterpret_cast<VAR*>(slot);
            out[string_to_utf8(key)] = var_type_text(v) + " " + var_value_text(v);
        }
        return out;
    }

    TypeRecord* gadget = nullptr;
    TypeRecord* gizmo = nullptr;
};

TEST_F(ObjectProperties, LayoutOfTheTestClassesMatchesTheirStructs) {
    // The other tests write through the structs, so a mismatch found here explains failures there.
    // Index 0 is the base, hence count is 1.
    EXPECT_EQ(layer->field_offset(gadget->id, 1), int64_t(offsetof(Gadget, count)));
    EXPECT_EQ(layer->field_offset(gadget->id, 5), int64_t(offsetof(Gadget, pos)));
    EXPECT_EQ(layer->field_offset(gadget->id, 8), int64_t(offsetof(Gadget, flag)));
    EXPECT_EQ(layer->field_offset(gizmo->id, 1), int64_t(offsetof(Gizmo, label)));
    EXPECT_EQ(layer->field_offset(gizmo->id, 2), int64_t(offsetof(Gizmo, level)));
}

TEST_F(ObjectProperties, ScalarMembersAndAliasesAreCopiedBaseValuesLast) {
    auto* g = reinterpret_cast<Gizmo*>(make_object(gizmo->id, "g", sizeof(Gizmo)));
    g->base.count = -7;
    g->base.label = string_from_utf8("base label");
    g->base.ratio = 0.5f;
    g->base.HIDDEN = 99;
    g->base.pos = {1.25f, -2.5f};
    g->base.tint = 0x11223344;
    // 2 to the power of 40 needs more than 32 bits; cut down to an int32 it would read 0.
    g->base.big = int64_t(1) << 40;
    g->base.flag = true;
    g->label = string_from_utf8("own label");
    // The largest uint16, which would print as -1 if it were read as signed.
    g->level = 65535;

    MAP* result = properties__PA_PZ3var__PZ6object(&g->base.base);
    ASSERT_NE(result, nullptr);
    std::map<std::string, std::string> expected = {
        {"type", "variant-int32 " + std::to_string(gizmo->id)},
        {"count", "variant-int32 -7"},
        {"label", "variant-string 'base label'"},  // the base's member is visited after the class's own
        {"ratio", "variant-real32 0.5"},
        {"big", "variant-int64 1099511627776"},
        {"flag", "variant-bool 1"},
        {"pos_y", "variant-real32 -2.5"},
        {"level", "variant-uint16 65535"},
    };
    std::map<std::string, std::string> actual = texts(result);
    // Colours print in the variant's own colour form; only their presence and type matter here.
    ASSERT_TRUE(actual.count("tint") && actual.count("colour"));
    EXPECT_EQ(actual["tint"], actual["colour"]) << "the alias reads the member it names";
    // rfind with position 0 can match only at the start, which makes this a test for the prefix.
    EXPECT_EQ(actual["tint"].rfind("variant-color ", 0), 0u);
    // Both are taken out once checked, so that the rest can be compared as a whole map, where an
    // unexpected key fails as well.
    actual.erase("tint");
    actual.erase("colour");
    EXPECT_EQ(actual, expected) << "no NAMEREF, LAYER, HIDDEN, Pos_x, pos, items or unresolvable alias";

    // The variants own copies: changing the object afterwards changes nothing in the result.
    string_release(g->base.label);
    // The field would otherwise keep pointing at the string just released.
    g->base.label = nullptr;
    EXPECT_EQ(texts(result)["label"], "variant-string 'base label'");
}

TEST_F(ObjectProperties, NullForObjectsWithoutClassOrLayer) {
    EXPECT_EQ(properties__PA_PZ3var__PZ6object(nullptr), nullptr);
    object* plain = make_object(TYPE_INT32);
    EXPECT_EQ(properties__PA_PZ3var__PZ6object(plain), nullptr) << "a type that is not a class";
    object* unknown = make_object(987654);
    EXPECT_EQ(properties__PA_PZ3var__PZ6object(unknown), nullptr);
    // The type is a proper class here, so the layer removed on the next line is the only reason
    // left for a null result.
    object* outside = make_object(gadget->id, nullptr, sizeof(Gadget));
    outside->LAYER = nullptr;
    EXPECT_EQ(properties__PA_PZ3var__PZ6object(outside), nullptr);
}

}  // namespace
