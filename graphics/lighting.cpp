// The default light and material of the 3D kit; the game's 2D drawing runs
// with lighting off.
#include "device.h"

#include <cstring>

D3DLIGHT8 defaultLight;
D3DMATERIAL8 defaultMaterial;

void SetLighting(int mode) {
    if (mode == 0) {
        // Only red, green and blue are written: the alphas keep their zeros.
        defaultMaterial.Diffuse.r = defaultMaterial.Diffuse.g = defaultMaterial.Diffuse.b = 1.0f;
        defaultMaterial.Ambient.r = defaultMaterial.Ambient.g = defaultMaterial.Ambient.b = 0.5f;
        defaultMaterial.Emissive.r = defaultMaterial.Emissive.g = defaultMaterial.Emissive.b = 0.0f;

        std::memset(&defaultLight, 0, sizeof defaultLight);
        defaultLight.Type = D3DLIGHT_DIRECTIONAL;
        defaultLight.Diffuse.r = defaultLight.Diffuse.g = defaultLight.Diffuse.b = 1.0f;
        defaultLight.Ambient.r = defaultLight.Ambient.g = defaultLight.Ambient.b = 0.5f;
        defaultLight.Direction = D3DVECTOR{0.0f, 0.0f, 1.0f};
        defaultLight.Position = D3DVECTOR{0.0f, 0.0f, 0.0f};

        d3dDevice->SetRenderState(D3DRS_LIGHTING, TRUE);
        d3dDevice->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
        d3dDevice->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
        d3dDevice->SetLight(0, &defaultLight);
        d3dDevice->SetMaterial(&defaultMaterial);
        d3dDevice->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
        d3dDevice->LightEnable(0, TRUE);
    } else if (mode == 1) {
        d3dDevice->SetRenderState(D3DRS_LIGHTING, TRUE);
    } else {
        d3dDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
    }
}
