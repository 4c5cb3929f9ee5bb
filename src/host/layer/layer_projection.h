// The two projection matrices of the layer's render pass.
//
// Both fill a column-major 4x4 matrix (elements 12 to 14 hold the translation) and clear its
// identity flag, so the renderer always multiplies by them.
#pragma once

#include "support/geometry/vector_types.h"

// Right-handed off-centre orthographic projection with depth from 0 to 1: the layer's 2D draw.
void projection_orthographic(mat4* out, float left, float right, float bottom, float top, float near_plane,
                             float far_plane);

// Perspective frustum with depth from -1 to 1 (the classic OpenGL frustum): the camera view.
void projection_frustum(mat4* out, float left, float right, float bottom, float top, float near_plane,
                        float far_plane);
