/*
 * Builds a new format on each call and keeps no state; the values are requests, and the surface
 * created may get others.
 */
#include "platform/posix/window/gl_surface_format.h"

QSurfaceFormat renderer_surface_format(bool vsync, bool fsaa) {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    format.setAlphaBufferSize(8);
    format.setSwapInterval(vsync ? 1 : 0);
    if (fsaa) format.setSamples(4);
    return format;
}
