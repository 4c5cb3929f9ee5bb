// group, world and blendmode: their defaults and the blend-mode names.
#include "objects/visual/scene_containers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(SceneContainers, GroupAndWorldStartFromTheirBaseDefaultsWithoutCallbacks) {
    group g;
    std::memset(&g, 0xAB, sizeof g);
    C1__v__PZ5group(&g);
    EXPECT_FALSE(g.is_private);
    EXPECT_FALSE(g.is_flattened);
    EXPECT_TRUE(g.base.base.visible);
    EXPECT_EQ(g.base.base.RENDER_CALLBACK, nullptr) << "a group draws nothing itself";
    D1__v__PZ5group(&g);

    world w;
    std::memset(&w, 0xAB, sizeof w);
    C1__v__PZ5world(&w);
    EXPECT_EQ(w.gravity.x, 0.0f);
    EXPECT_EQ(w.gravity.y, -9.81f);
    EXPECT_EQ(w.gravity.z, 0.0f);
    EXPECT_EQ(w.base.base.RENDER_CALLBACK, nullptr);
    D1__v__PZ5world(&w);
}

TEST(SceneContainers, BlendModeNamesRunInValueOrder) {
    size_t count = 0;
    const BlendModeName* names = blend_mode_names(&count);
    ASSERT_EQ(count, 23u);
    for (size_t i = 0; i < count; ++i) EXPECT_EQ(names[i].value, static_cast<int32_t>(i)) << names[i].name;
    const struct {
        int32_t value;
        const char* name;
    } spot[] = {{0, "none"}, {1, "normal"}, {7, "screen"}, {12, "color_dodge"}, {18, "difference"},
                {22, "alpha_overlay"}};
    for (const auto& s : spot) EXPECT_EQ(std::string(names[s.value].name), s.name);
}
