// The one-shot transform of the next DrawSprite, the sprite vertex and the
// untextured rectangle.
#pragma once

#include <d3d8.h>

enum {
    BLEND_ALPHA = 0,  // source alpha over the destination
    BLEND_ADD = 1,    // source added to the destination
};

struct SpriteTransform {
    float angle;    // radians, positive turns clockwise on screen
    float centerX;  // pivot, right of the destination x
    float centerY;  // pivot, below the destination y
    float scaleX;
    float scaleY;
    D3DCOLOR color;  // multiplies the texels, alpha included
    int blend;       // BLEND_ALPHA, BLEND_ADD, or any other value: factors left as they are
};

extern SpriteTransform spriteTransform;

// The nearest 32-bit float to 3.14 / 180.
constexpr float DEG_TO_RAD = (float)(3.14 / 180.0);

enum { SPRITE_FVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1 };

struct SpriteVertex {
    float x;
    float y;
    float z;
    float rhw;
    D3DCOLOR diffuse;
    D3DCOLOR specular;
    float u;
    float v;
};

void ResetSpriteTransform();
void SetSpriteColor(int blend, D3DCOLOR color);
void SetSpriteRotation(float degrees, float centerX, float centerY);
void SetSpriteScale(float scaleX, float scaleY);
void DrawFilledRect(float x, float y, float w, float h, D3DCOLOR color);
SpriteVertex* MakeSpriteVertex(SpriteVertex* out, float x, float y, float z, float u, float v,
                               D3DCOLOR diffuse);
