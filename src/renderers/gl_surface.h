// GlSurface: the seam between the OpenGL renderer and whoever owns the window and its GL context.
//
// The renderer never creates windows or contexts: the window layer (or a test) implements this
// class over its own context and hands it to the renderer, which then draws into it. The surface
// outlives the renderer made over it. Main thread only.
#pragma once

#include <cstdint>

class GlSurface {
public:
    virtual ~GlSurface() = default;
    // Makes the surface's context current on the calling thread; false when that failed.
    virtual bool make_current() = 0;
    // Leaves no context current on the calling thread.
    virtual void done_current() = 0;
    // Presents the back buffer.
    virtual void swap_buffers() = 0;
    // The drawable size in window pixels.
    virtual int32_t width() const = 0;
    virtual int32_t height() const = 0;
    // The address of a GL entry point of the surface's context, or null.
    virtual void* get_proc_address(const char* name) = 0;
};
