// The 3D view kit: a projection and a view matrix held for the whole program,
// world and billboard matrices, linear fog and the projection of a point to the
// screen. Row vectors, left-handed, radians.
#pragma once

#include "device.h"

extern D3DXMATRIX projectionMatrix;
extern D3DXMATRIX viewMatrix;

HRESULT SetPerspective(float nearZ, float farZ);
HRESULT SetCamera(D3DXVECTOR3 lookAt, D3DXVECTOR3 eye);
void BuildWorldMatrix(D3DXMATRIX* out, const D3DXVECTOR3* scale, const D3DXVECTOR3* position,
                      const D3DXVECTOR3* rotation);
void BuildBillboardMatrix(D3DXMATRIX* out, const D3DXVECTOR3* position);
void SetLinearFog(float start, float end, D3DCOLOR color);
D3DXVECTOR3* ProjectToScreen(D3DXVECTOR3* out, const D3DXVECTOR3* point, const D3DXMATRIX* world);
