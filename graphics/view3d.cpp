// The 3D view kit. Nothing in the game calls it.
#include "view3d.h"

#include <cmath>
#include <cstring>

// Holds one projection and one view matrix, which SetPerspective and SetCamera fill and pass to
// the device. BuildBillboardMatrix reads the view matrix and ProjectToScreen reads both, so the
// setters run first. World matrices go back to the caller and are not set on the device.
D3DXMATRIX projectionMatrix;
D3DXMATRIX viewMatrix;

static const float FIELD_OF_VIEW = 0.7853982f;  // pi / 4
static const float ASPECT_RATIO = 1.3333334f;   // 4 / 3

HRESULT SetPerspective(float nearZ, float farZ) {
    D3DXMatrixPerspectiveFovLH(&projectionMatrix, FIELD_OF_VIEW, ASPECT_RATIO, nearZ, farZ);
    return d3dDevice->SetTransform(D3DTS_PROJECTION, &projectionMatrix);
}

HRESULT SetCamera(D3DXVECTOR3 lookAt, D3DXVECTOR3 eye) {
    D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    D3DXMatrixLookAtLH(&viewMatrix, &eye, &lookAt, &up);
    return d3dDevice->SetTransform(D3DTS_VIEW, &viewMatrix);
}

void BuildWorldMatrix(D3DXMATRIX* out, const D3DXVECTOR3* scale, const D3DXVECTOR3* position,
                      const D3DXVECTOR3* rotation) {
    D3DXMATRIX smat, tmat, rmat;
    D3DXMatrixScaling(&smat, scale->x, scale->y, scale->z);
    D3DXMatrixTranslation(&tmat, position->x, position->y, position->z);
    // The function takes yaw, pitch, roll, hence the order y, x, z.
    D3DXMatrixRotationYawPitchRoll(&rmat, rotation->y, rotation->x, rotation->z);
    // With row vectors the left factor acts first: scale, then rotate, then translate. Another
    // order would scale or turn the position as well.
    D3DXMatrixMultiply(&smat, &smat, &rmat);
    D3DXMatrixMultiply(out, &smat, &tmat);
}

void BuildBillboardMatrix(D3DXMATRIX* out, const D3DXVECTOR3* position) {
    D3DXMATRIX ivmat, tmat;
    D3DXMatrixIdentity(&ivmat);
    // The transpose of a pure rotation is its inverse, so this cancels the camera's turn and the
    // object faces the viewer.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) ivmat.m[i][j] = viewMatrix.m[j][i];
    D3DXMatrixTranslation(&tmat, position->x, position->y, position->z);
    D3DXMatrixMultiply(out, &ivmat, &tmat);
}

// SetRenderState takes a DWORD, so the float's bit pattern is passed unchanged: 1.0f goes as
// 0x3F800000, where a cast would give 1.
static DWORD FloatBits(float value) {
    DWORD bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

void SetLinearFog(float start, float end, D3DCOLOR color) {
    d3dDevice->SetRenderState(D3DRS_FOGENABLE, TRUE);
    d3dDevice->SetRenderState(D3DRS_FOGCOLOR, color);
    d3dDevice->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
    d3dDevice->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_NONE);
    d3dDevice->SetRenderState(D3DRS_FOGSTART, FloatBits(start));
    d3dDevice->SetRenderState(D3DRS_FOGEND, FloatBits(end));
}

D3DXVECTOR3* ProjectToScreen(D3DXVECTOR3* out, const D3DXVECTOR3* point, const D3DXMATRIX* world) {
    D3DXVec3Project(out, point, &screenViewport, &projectionMatrix, &viewMatrix, world);
    // Before the matrices are built (or looking from the point looked at)
    // there is no screen position: the origin stands in for it.
    if (!std::isfinite(out->x) || !std::isfinite(out->y) || !std::isfinite(out->z))
        *out = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    return out;
}
