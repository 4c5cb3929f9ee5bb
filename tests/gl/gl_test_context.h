// A GL context for the renderer tests, made with Qt on a small window.
//
// Qt's GL headers stay in gl_test_context.cpp; the tests include GLEW, this header includes
// neither. One QGuiApplication serves the whole test binary; it is made on first use and only when
// a display is reachable, so a missing X server makes the tests skip instead of aborting.
#pragma once

#include <memory>
#include <string>

#include "renderers/gl_surface.h"

class TestGlContext : public GlSurface {
public:
    // A current context with depth and stencil buffers on a width × height surface; null with
    // the reason when no display or no GL context can be had.
    static std::unique_ptr<TestGlContext> create(int width, int height, std::string* reason);
    ~TestGlContext() override;

    bool make_current() override;
    void done_current() override;
    void swap_buffers() override;
    int32_t width() const override { return width_; }
    int32_t height() const override { return height_; }
    void* get_proc_address(const char* name) override;

private:
    TestGlContext() = default;
    struct Parts;
    std::unique_ptr<Parts> parts_;
    int width_ = 0;
    int height_ = 0;
};
