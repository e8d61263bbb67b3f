// Sprites: a rectangle of a slot's image drawn as two pre-transformed
// triangles, through the one-shot sprite transform.
#include "sprite.h"

#include "device.h"
#include "sprite_transform.h"
#include "texture_slots.h"

#include <cmath>

// Direct3D puts a pixel's centre on whole screen coordinates. A quad whose
// edges lie there samples every texel on its border, and point sampling may
// take the neighbour; half a pixel up and left, each pixel's centre meets the
// centre of its own texel.
constexpr float PIXEL_CENTER_OFFSET = -0.5f;

// The setters write this and DrawSprite reads it. As a global it starts zeroed, so both scales and
// the colour are 0 until ResetSpriteTransform or the setters run, and a sprite drawn in that state
// collapses onto its pivot.
SpriteTransform spriteTransform;

void ResetSpriteTransform() {
    spriteTransform.angle = 0.0f;
    spriteTransform.centerX = 0.0f;
    spriteTransform.centerY = 0.0f;
    spriteTransform.scaleX = 1.0f;
    spriteTransform.scaleY = 1.0f;
    spriteTransform.color = 0xFFFFFFFF;
    spriteTransform.blend = BLEND_ALPHA;
}

// Lasts for one DrawSprite, so it is called again before each sprite that needs it. The setters
// write separate fields and may come in any order.
void SetSpriteColor(int blend, D3DCOLOR color) {
    spriteTransform.blend = blend;
    spriteTransform.color = color;
}

// The pivot is an offset from the sprite's top-left corner in unscaled pixels, and scaling uses it
// too. With this DEG_TO_RAD, 180 degrees becomes 3.14 radians, a hair short of a half turn.
void SetSpriteRotation(float degrees, float centerX, float centerY) {
    spriteTransform.centerX = centerX;
    spriteTransform.centerY = centerY;
    spriteTransform.angle = degrees * DEG_TO_RAD;
}

// With the default pivot of (0, 0) the sprite grows right and down from (x, y). One negative
// factor mirrors the quad and reverses its winding, which matters to the cull mode.
void SetSpriteScale(float scaleX, float scaleY) {
    spriteTransform.scaleX = scaleX;
    spriteTransform.scaleY = scaleY;
}

SpriteVertex* MakeSpriteVertex(SpriteVertex* out, float x, float y, float z, float u, float v,
                               D3DCOLOR diffuse) {
    out->x = x;
    out->y = y;
    out->z = z;
    // The position is already in screen space, so rhw 1 keeps the texture mapping free of
    // perspective.
    out->rhw = 1.0f;
    out->diffuse = diffuse;
    out->specular = 0;
    out->u = u;
    out->v = v;
    return out;
}

// Runs after scaling and rotation, so the shift stays half a screen pixel; applied earlier, it
// would be scaled and turned with the corners.
static void MoveToPixelCenters(float* dispX, float* dispY) {
    for (int i = 0; i < 4; ++i) {
        dispX[i] += PIXEL_CENTER_OFFSET;
        dispY[i] += PIXEL_CENTER_OFFSET;
    }
}

// The six vertices of corners 0 1 2 and 0 2 3: both triangles clockwise.
static void FillQuad(SpriteVertex* vertex, const float* dispX, const float* dispY, float uL,
                     float vT, float uR, float vB, D3DCOLOR color) {
    MakeSpriteVertex(&vertex[0], dispX[0], dispY[0], 0.0f, uL, vT, color);
    MakeSpriteVertex(&vertex[1], dispX[1], dispY[1], 0.0f, uR, vT, color);
    MakeSpriteVertex(&vertex[2], dispX[2], dispY[2], 0.0f, uR, vB, color);
    MakeSpriteVertex(&vertex[3], dispX[0], dispY[0], 0.0f, uL, vT, color);
    MakeSpriteVertex(&vertex[4], dispX[2], dispY[2], 0.0f, uR, vB, color);
    MakeSpriteVertex(&vertex[5], dispX[3], dispY[3], 0.0f, uL, vB, color);
}

// BLEND_ALPHA gives source * alpha + destination * (1 - alpha). BLEND_ADD ignores source alpha in
// its factors, so such a sprite is faded by darkening its colour.
static void SetBlendFactors(int blend) {
    if (blend == BLEND_ALPHA) {
        d3dDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        d3dDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    } else if (blend == BLEND_ADD) {
        d3dDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
        d3dDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    }
    // Any other value leaves the factors of the previous draw in force.
}

void DrawSprite(int x, int y, int slot, int srcX, int srcY, int srcW, int srcH) {
    const TextureSlot& source = textureSlots[slot];
    // With no image size the texture coordinates would not be numbers.
    if (source.width == 0 || source.height == 0) {
        // The skipped draw still uses up the transform, which would otherwise fall on the next
        // sprite.
        ResetSpriteTransform();
        return;
    }
    d3dDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);

    // Texture coordinates are fractions of the image size in the slot. In a 256-pixel-wide image,
    // srcX 64 and srcW 32 give uL 0.25 and uR 0.375.
    float tw = (float)source.width;
    float th = (float)source.height;
    float uL = (float)srcX / tw;
    float vT = (float)srcY / th;
    float du = (float)srcW / tw;
    float dv = (float)srcH / th;
    float uR = uL + du;
    float vB = vT + dv;

    // Corners run clockwise from the top left, the order FillQuad relies on.
    float disp_x[4] = {(float)x, (float)(x + srcW), (float)(x + srcW), (float)x};
    float disp_y[4] = {(float)y, (float)y, (float)(y + srcH), (float)(y + srcH)};

    float px = (float)x + spriteTransform.centerX;
    float py = (float)y + spriteTransform.centerY;
    float c = std::cos(spriteTransform.angle);
    float s = std::sin(spriteTransform.angle);
    for (int i = 0; i < 4; ++i) {
        float dx = disp_x[i] - px;
        float dy = disp_y[i] - py;
        // Scaling comes before rotation, so it follows the sprite's own axes. With x 100, srcW 32,
        // centerX 16, scale 2 and no rotation, the pivot is 116 and the edges move from 100 and
        // 132 to 84 and 148.
        dx = dx * spriteTransform.scaleX;
        dy = dy * spriteTransform.scaleY;
        // Screen y grows downwards, so a positive angle turns clockwise: a quarter turn takes the
        // offset (10, 0) to about (0, 10), below the pivot.
        float rx = c * dx - s * dy;
        float ry = s * dx + c * dy;
        disp_x[i] = px + rx;
        disp_y[i] = py + ry;
    }
    MoveToPixelCenters(disp_x, disp_y);

    d3dDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    SetBlendFactors(spriteTransform.blend);
    d3dDevice->SetTexture(0, source.texture);
    d3dDevice->SetVertexShader(SPRITE_FVF);

    SpriteVertex vertex[6];
    FillQuad(vertex, disp_x, disp_y, uL, vT, uR, vB, spriteTransform.color);
    d3dDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, vertex, sizeof(SpriteVertex));

    ResetSpriteTransform();
    d3dDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    // Unbinding drops the device's reference, so it does not keep the texture alive once the slot
    // is released.
    d3dDevice->SetTexture(0, nullptr);
}

// Takes nothing from spriteTransform and does not reset it, so settings made for the next sprite
// survive this call.
void DrawFilledRect(float x, float y, float w, float h, D3DCOLOR color) {
    d3dDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    float disp_x[4] = {x, x + w, x + w, x};
    float disp_y[4] = {y, y, y + h, y + h};
    MoveToPixelCenters(disp_x, disp_y);
    d3dDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    d3dDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d3dDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    d3dDevice->SetTexture(0, nullptr);
    d3dDevice->SetVertexShader(SPRITE_FVF);
    SpriteVertex vertex[6];
    FillQuad(vertex, disp_x, disp_y, 0.0f, 0.0f, 0.0f, 0.0f, color);
    d3dDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, vertex, sizeof(SpriteVertex));
    d3dDevice->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
}
