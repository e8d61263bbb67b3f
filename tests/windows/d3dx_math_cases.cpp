/*
 * Runs fixed inputs through D3DX's matrix and projection functions and collects each answer as a
 * named, flat list of floats. The table writer prints these lists and the test looks them up by
 * name, so a name must be unique and hold no space, at which the table's reader splits a line.
 */
#include "d3dx_math_cases.h"

#include <d3dx8.h>

namespace {

// Row by row: m(r, c) lands at index r * 4 + c, so a translation's offsets are values 12 to 14.
std::vector<float> Floats(const D3DXMATRIX& m) {
    std::vector<float> v;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) v.push_back(m(r, c));
    return v;
}

std::vector<float> Floats(const D3DXVECTOR3& p) { return {p.x, p.y, p.z}; }

struct Angles {
    const char* name;
    float yaw, pitch, roll;
};

struct Camera {
    const char* name;
    D3DXVECTOR3 eye, at, up;
    float fov, aspect, zNear, zFar;
};

// Radians. "Large" goes past a full turn: 40 is more than six turns.
const Angles kAngles[] = {{"Zero", 0, 0, 0},          {"Yaw", 1.5707964f, 0, 0},
                          {"Pitch", 0, 0.7f, 0},      {"Roll", 0, 0, -2.5f},
                          {"All", 0.3f, -1.1f, 2.9f}, {"Large", 40.0f, -17.5f, 6.2831855f}};

// The "Tilted" up vector is neither of unit length nor square to the view, so LookAt has to
// correct it.
const Camera kCameras[] = {
    {"Front", {0, 0, -5}, {0, 0, 0}, {0, 1, 0}, 0.7853982f, 1.3333334f, 1.0f, 1000.0f},
    {"Oblique", {3.5f, 7.25f, -9}, {0.5f, -1, 2}, {0, 1, 0}, 1.2f, 1.3333334f, 0.1f, 250.0f},
    {"Tilted", {-4, 2, 6}, {1, 1, 1}, {0.3f, 0.9f, -0.1f}, 0.5f, 0.75f, 2.0f, 30.0f},
};

const D3DXVECTOR3 kPoints[] = {{0, 0, 0}, {1, 2, 3}, {-7.5f, 0.25f, 12}, {100, -50, 400}};

}  // namespace

std::vector<MathResult> RunMathCases() {
    std::vector<MathResult> results;
    D3DXMATRIX m, a, b;
    // Each call returns &m, and Floats copies the values out before the next case overwrites them.
    results.push_back({"Identity", Floats(*D3DXMatrixIdentity(&m))});
    results.push_back({"Scaling", Floats(*D3DXMatrixScaling(&m, 2.5f, -0.75f, 1e-3f))});
    results.push_back({"Translation", Floats(*D3DXMatrixTranslation(&m, -3, 4.125f, 1e6f))});
    for (const Angles& r : kAngles)
        results.push_back({std::string("YawPitchRoll") + r.name,
                           Floats(*D3DXMatrixRotationYawPitchRoll(&m, r.yaw, r.pitch, r.roll))});
    D3DXMatrixRotationYawPitchRoll(&a, 0.3f, -1.1f, 2.9f);
    D3DXMatrixTranslation(&b, 1, -2, 3);
    // D3DX multiplies row vectors, so the left matrix acts first: here the offset stays (1, -2,
    // 3), while in the next case it is rotated too.
    results.push_back({"MultiplyRotateThenMove", Floats(*D3DXMatrixMultiply(&m, &a, &b))});
    results.push_back({"MultiplyMoveThenRotate", Floats(*D3DXMatrixMultiply(&m, &b, &a))});
    results.push_back({"MultiplyOperator", Floats(a * b)});
    D3DVIEWPORT8 viewport{0, 0, 640, 480, 0.0f, 1.0f};
    for (const Camera& c : kCameras) {
        D3DXMATRIX view, projection, world;
        D3DXMatrixLookAtLH(&view, &c.eye, &c.at, &c.up);
        D3DXMatrixPerspectiveFovLH(&projection, c.fov, c.aspect, c.zNear, c.zFar);
        D3DXMatrixRotationYawPitchRoll(&world, 0.4f, 0.2f, -0.1f);
        results.push_back({std::string("LookAt") + c.name, Floats(view)});
        results.push_back({std::string("PerspectiveFov") + c.name, Floats(projection)});
        int n = 0;
        for (const D3DXVECTOR3& p : kPoints) {
            D3DXVECTOR3 out;
            // World, view and projection apply in that order, then the viewport: "ProjectFront0",
            // the origin, lands at the centre (320, 240) with depth about 0.8008.
            D3DXVec3Project(&out, &p, &viewport, &projection, &view, &world);
            results.push_back({std::string("Project") + c.name + std::to_string(n++), Floats(out)});
        }
    }
    return results;
}
