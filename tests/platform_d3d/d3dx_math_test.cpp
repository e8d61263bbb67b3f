// D3DX matrices: row vectors, left-handed, the order of the rotations, the
// perspective and view matrices and the projection of a point to pixels.
#include <d3dx8.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks D3DX matrix functions against values worked out by hand. Most tests build a matrix, send
// a point through it with Transform and compare the result with ExpectNear; the perspective test
// reads the matrix elements instead, and the last one goes through D3DXVec3Project to pixels. No
// device or window is needed.
constexpr float kHalfPi = 1.5707964f;

// Multiplies the row vector (x, y, z, 1) by the matrix, so a translation sits in row 3, then
// divides by w. The matrices passed here leave w at 1; one that gave w = 0 would divide by zero.
D3DXVECTOR3 Transform(const D3DXVECTOR3& p, const D3DXMATRIX& m) {
    float out[4];
    for (int j = 0; j < 4; ++j) out[j] = p.x * m.m[0][j] + p.y * m.m[1][j] + p.z * m.m[2][j] + m.m[3][j];
    return D3DXVECTOR3(out[0] / out[3], out[1] / out[3], out[2] / out[3]);
}

void ExpectNear(const D3DXVECTOR3& got, float x, float y, float z) {
    EXPECT_NEAR(got.x, x, 1e-5f);
    EXPECT_NEAR(got.y, y, 1e-5f);
    EXPECT_NEAR(got.z, z, 1e-5f);
}

struct RotationCase {
    const char* name;
    float yaw, pitch, roll;
    D3DXVECTOR3 point, expected;
};

class RotationTest : public ::testing::TestWithParam<RotationCase> {};

TEST_P(RotationTest, TurnsRollThenPitchThenYaw) {
    const RotationCase& c = GetParam();
    D3DXMATRIX m;
    D3DXMatrixRotationYawPitchRoll(&m, c.yaw, c.pitch, c.roll);
    ExpectNear(Transform(c.point, m), c.expected.x, c.expected.y, c.expected.z);
}

// The last two cases fix the order. PitchBeforeYaw: pitch takes (0,1,0) to (0,0,1) and yaw takes
// that to (1,0,0); yaw first would leave y alone and end at (0,0,1). RollBeforePitch likewise
// passes through (0,1,0).
INSTANTIATE_TEST_SUITE_P(
    Cases, RotationTest,
    ::testing::Values(
        RotationCase{"Yaw", kHalfPi, 0, 0, {1, 0, 0}, {0, 0, -1}},
        RotationCase{"Pitch", 0, kHalfPi, 0, {0, 1, 0}, {0, 0, 1}},
        RotationCase{"Roll", 0, 0, kHalfPi, {1, 0, 0}, {0, 1, 0}},
        RotationCase{"PitchBeforeYaw", kHalfPi, kHalfPi, 0, {0, 1, 0}, {1, 0, 0}},
        RotationCase{"RollBeforePitch", 0, kHalfPi, kHalfPi, {1, 0, 0}, {0, 0, 1}}),
    [](const ::testing::TestParamInfo<RotationCase>& info) { return std::string(info.param.name); });

TEST(D3DXMatrix, MultiplyAppliesTheFirstMatrixFirst) {
    D3DXMATRIX s, t, st, ts;
    D3DXMatrixScaling(&s, 2, 2, 2);
    D3DXMatrixTranslation(&t, 1, 2, 3);
    D3DXMatrixMultiply(&st, &s, &t);
    D3DXMatrixMultiply(&ts, &t, &s);
    // Scaling first gives 1 * 2 + (1, 2, 3) = (3, 4, 5); translating first gives (2, 3, 4) * 2 =
    // (4, 6, 8).
    ExpectNear(Transform(D3DXVECTOR3(1, 1, 1), st), 3, 4, 5);
    ExpectNear(Transform(D3DXVECTOR3(1, 1, 1), ts), 4, 6, 8);
    D3DXMatrixMultiply(&s, &s, &t);  // the result may be an operand
    ExpectNear(Transform(D3DXVECTOR3(1, 1, 1), s), 3, 4, 5);
    D3DXMATRIX i;
    D3DXMatrixIdentity(&i);
    D3DXMATRIX it = i * t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(it(r, c), t(r, c));
}

TEST(D3DXMatrix, PerspectiveFovLH) {
    D3DXMATRIX m;
    D3DXMatrixPerspectiveFovLH(&m, 0.7853982f, 1.3333334f, 1.0f, 1000.0f);
    // _22 is the cotangent of half the angle, cot(22.5 degrees) = 2.4142135, and _11 is that
    // divided by the aspect ratio. _33 and _43 map depth 1 to 0 and depth 1000 to 1 once divided
    // by w, which _34 sets to the view depth.
    EXPECT_NEAR(m._11, 1.8106601f, 1e-5f);
    EXPECT_NEAR(m._22, 2.4142135f, 1e-5f);
    EXPECT_NEAR(m._33, 1000.0f / 999.0f, 1e-6f);
    EXPECT_EQ(m._34, 1.0f);
    EXPECT_NEAR(m._43, -1000.0f / 999.0f, 1e-6f);
    EXPECT_EQ(m._44, 0.0f);
    EXPECT_EQ(m._12, 0.0f);
}

TEST(D3DXMatrix, LookAtLHPutsTheEyeAtTheOriginLookingDownZ) {
    D3DXVECTOR3 eye(0, 0, -5), at(0, 0, 0), up(0, 1, 0);
    D3DXMATRIX v;
    D3DXMatrixLookAtLH(&v, &eye, &at, &up);
    ExpectNear(Transform(D3DXVECTOR3(0, 0, 0), v), 0, 0, 5);
    ExpectNear(Transform(D3DXVECTOR3(1, 2, 0), v), 1, 2, 5);
    D3DXVECTOR3 side(5, 0, 0);
    // Looking along -x with y up, left-handed, +z lies to the right.
    D3DXMatrixLookAtLH(&v, &side, &at, &up);
    ExpectNear(Transform(D3DXVECTOR3(0, 0, 1), v), 1, 0, 5);
}

TEST(D3DXMatrix, Vec3ProjectGivesPixelsAndDepth) {
    D3DXVECTOR3 eye(0, 0, -5), at(0, 0, 0), up(0, 1, 0);
    D3DXMATRIX view, projection, world;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, 0.7853982f, 1.3333334f, 1.0f, 1000.0f);
    D3DXMatrixIdentity(&world);
    D3DVIEWPORT8 vp{0, 0, 640, 480, 0.0f, 1.0f};
    D3DXVECTOR3 out, origin(0, 0, 0);
    D3DXVec3Project(&out, &origin, &vp, &projection, &view, &world);
    EXPECT_NEAR(out.x, 320.0f, 1e-3f);
    EXPECT_NEAR(out.y, 240.0f, 1e-3f);
    // The origin lies 5 in front of the eye, so its depth is (5 - 1) * 1000 / 999 / 5, about
    // 0.8008.
    EXPECT_NEAR(out.z, (5.0f * 1000.0f / 999.0f - 1000.0f / 999.0f) / 5.0f, 1e-5f);
    // Up in the world is up on the screen: a smaller y.
    D3DXVECTOR3 above(0, 1, 0);
    D3DXVec3Project(&out, &above, &vp, &projection, &view, &world);
    EXPECT_NEAR(out.x, 320.0f, 1e-3f);
    // 2.4142135 / 5 = 0.483 of the half height of 240 is about 115.9 pixels, which puts the point
    // at y = 124.1.
    EXPECT_NEAR(out.y, 240.0f - 240.0f * 2.4142135f / 5.0f, 1e-2f);
}

}  // namespace
