// A layer fixture that draws through the OpenGL renderer into an off-screen 64 × 64 frame: the
// renderer is the active one and the visual rules are installed, at display scale 1. Tests skip
// when no GL context can be made. Derived fixtures call SetUp first and stop when it skipped.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gl_test_context.h"
#include "helpers/layer_fixture.h"
#include "objects/visual/visual_objects.h"
#include "renderers/opengl/opengl_renderer.h"

class GlRendererFixture : public LayerFixture {
protected:
    static constexpr int kFrameSize = 64;

    void SetUp() override {
        LayerFixture::SetUp();
        std::string reason;
        context = TestGlContext::create(kFrameSize, kFrameSize, &reason);
        if (!context) GTEST_SKIP() << reason;
        renderer = std::make_unique<OpenGLRenderer>(nullptr, context.get());
        ASSERT_TRUE(renderer->is_ready());
        set_active_renderer(renderer.get());
        install_visual_object_hooks();
        set_display_scale(1, 1);
    }
    void TearDown() override {
        set_active_renderer(nullptr);
        renderer.reset();
        context.reset();
        LayerFixture::TearDown();
    }
    // Whether SetUp left the fixture ready to draw.
    bool ready() const { return renderer && !IsSkipped() && !HasFatalFailure(); }

    std::unique_ptr<TestGlContext> context;
    std::unique_ptr<OpenGLRenderer> renderer;
};
