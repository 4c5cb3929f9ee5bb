// The default effect's HLSL text (see d3d10_default_effect.h).
#include "renderers/d3d10_default_effect.h"

// Keeps an effect's HLSL source as constant text and hands it out as it is; nothing here parses or
// compiles it. Within the text both techniques share the vertex shader VS, which multiplies row
// vectors by World, View and Projection in that order and turns the normal by World's upper 3x3
// part. Render3D then shades with PS_Lighting and Render2D with PS. PS_Lighting adds Ambient after
// the texture has been multiplied by the light, so ambient light shows even where the texture is
// black, though Tint and the vertex colour still scale it.
const char kD3D10DefaultEffectName[] = "Default.fx";

namespace {

// Two directional lights with a Blinn-Phong highlight (exponent 25) over an ambient term, or the
// plain texture for 2D drawing; every result is tinted by the object's Tint and the vertex colour.
const char kEffect[] = R"(//--------------------------------------------------------------------------------------
// Default.fx: the renderer's default effect.
//--------------------------------------------------------------------------------------

Texture2D DiffuseMap;
SamplerState samLinear
{
    Filter = MIN_MAG_MIP_LINEAR;
    AddressU = Wrap;
    AddressV = Wrap;
};

cbuffer cbNeverChanges
{
    matrix View;
};

cbuffer cbChangeOnResize
{
    matrix Projection;
};

cbuffer cbChangeSometimes
{
    float4 vLightDir[2];
    float4 vLightColor[2];
    float4 Ambient;
};

cbuffer cbChangesEveryFrame
{
    float4 EyePos;
};

cbuffer cbChangesEveryObject
{
    matrix World;
    float4 Tint;
};

struct VS_INPUT
{
    float3 Pos : POSITION;
    float4 Color : COLOR;
    float2 Tex : TEXCOORD;
    float3 Norm : NORMAL;
    float3 Binormal : BINORMAL;
    float3 Tangent : TANGENT;
};

struct PS_INPUT
{
    float4 Pos : SV_POSITION;
    float4 Color : COLOR;
    float2 Tex : TEXCOORD0;
    float3 Norm : NORMAL;
};

PS_INPUT VS( VS_INPUT input )
{
    PS_INPUT output = (PS_INPUT)0;
    output.Pos = mul( float4( input.Pos, 1 ), World );
    output.Pos = mul( output.Pos, View );
    output.Pos = mul( output.Pos, Projection );
    output.Tex = input.Tex;
    output.Color = input.Color;
    output.Norm = normalize( mul( input.Norm, (float3x3)World ) );
    return output;
}

float4 PS( PS_INPUT input ) : SV_Target
{
    return DiffuseMap.Sample( samLinear, input.Tex ) * Tint * input.Color;
}

float4 PS_Lighting( PS_INPUT input ) : SV_Target
{
    float3 n = normalize( input.Norm );
    float4 lighting = float4( 0, 0, 0, 1 );
    for( int i = 0; i < 2; i++ )
    {
        float3 L = normalize( (float3)vLightDir[i] );
        float3 H = normalize( normalize( EyePos.xyz ) + L );
        lighting.rgb += max( 0, dot( n, L ) ) * vLightColor[i].rgb;
        lighting.rgb += max( 0, pow( dot( H, n ), 25 ) ) * vLightColor[i].rgb;
    }
    float4 diffuse = DiffuseMap.Sample( samLinear, input.Tex );
    return ( diffuse * float4( lighting.rgb, 1 ) + Ambient ) * Tint * input.Color;
}

technique10 Render3D
{
    pass P0
    {
        SetVertexShader( CompileShader( vs_4_0, VS() ) );
        SetGeometryShader( NULL );
        SetPixelShader( CompileShader( ps_4_0, PS_Lighting() ) );
    }
}

technique10 Render2D
{
    pass P0
    {
        SetVertexShader( CompileShader( vs_4_0, VS() ) );
        SetGeometryShader( NULL );
        SetPixelShader( CompileShader( ps_4_0, PS() ) );
    }
}
)";

}  // namespace

// The pointer refers to a null-terminated array with static storage, so it stays valid for the
// whole run, is the same on every call and must not be freed. The text starts directly with its
// own comment line, because the raw literal opens on that line without a newline before it.
const char* d3d10_default_effect_text() { return kEffect; }
