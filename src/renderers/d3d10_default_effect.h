// The Direct3D 10 renderer's built-in default effect, as HLSL source text.
//
// There is no Direct3D here: the text is kept so that programs which read it (or hand it on) get the
// same effect description, with its variables, constant buffers, shaders and techniques.
#pragma once

// The effect's source name, as compilers report it in messages.
extern const char kD3D10DefaultEffectName[];

// The effect text: a texture DiffuseMap with its linear wrapping sampler samLinear; the constant
// buffers cbNeverChanges (View), cbChangeOnResize (Projection), cbChangeSometimes (vLightDir[2],
// vLightColor[2], Ambient), cbChangesEveryFrame (EyePos) and cbChangesEveryObject (World, Tint); the
// vertex shader VS, the pixel shaders PS and PS_Lighting, and the techniques Render3D and Render2D.
const char* d3d10_default_effect_text();
