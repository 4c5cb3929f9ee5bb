// What the renderer and touch options ask for on this platform.
//
// Renderer names are compared without regard to case. There is no Direct3D here: "auto" chooses
// OpenGL, and the Direct3D names name back ends that always fail to start.
#pragma once

#include <string>

enum class RendererBackend { NONE, OPENGL, DIRECTX9, DIRECTX10 };

// "auto" and "opengl": OPENGL; "dx9"/"directx9": DIRECTX9; "dx10"/"directx10": DIRECTX10; any
// other name (among them "null" and "none"): NONE.
RendererBackend renderer_backend_for(const std::string& option);

// Whether the renderer option runs the program without window: "null" (frames without drawing) or
// "none" (no frames, no event loop).
bool renderer_is_windowless(const std::string& option);
// Whether it is "none".
bool renderer_is_none(const std::string& option);
