// Direct3D 8 / D3DX 8 stand-in: sources follow.
