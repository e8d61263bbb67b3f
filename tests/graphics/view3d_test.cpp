// The 3D view kit: perspective, camera, world and billboard matrices, fog and
// the projection of a point to the screen.
#include "graphics_fixture.h"

#include "view3d.h"

#include <cmath>
#include <cstring>

namespace {

// Rounded to a float, so the cosine of PI / 2 is not exactly zero. The tests that turn by it
// therefore compare with a tolerance.
constexpr float PI = 3.14159265f;

// Multiplies the point as a row vector, so the translation sits in the fourth row: with _41 = 10
// and no turn or scale, (1, 0, 0) goes to (11, 0, 0). It neither computes w nor divides by it, so
// it suits world and view matrices but not the projection.
D3DXVECTOR3 Apply(const D3DXMATRIX& m, const D3DXVECTOR3& p) {
    return D3DXVECTOR3(p.x * m._11 + p.y * m._21 + p.z * m._31 + m._41,
                       p.x * m._12 + p.y * m._22 + p.z * m._32 + m._42,
                       p.x * m._13 + p.y * m._23 + p.z * m._33 + m._43);
}

class View3DTest : public GraphicsTest {
protected:
    // The two matrices are globals and outlive a test. The tests that expect a view or projection
    // of zeros depend on this clearing, whatever ran before them.
    void TearDown() override {
        std::memset(&projectionMatrix, 0, sizeof projectionMatrix);
        std::memset(&viewMatrix, 0, sizeof viewMatrix);
        GraphicsTest::TearDown();
    }
};

TEST_F(View3DTest, SetPerspectiveBuildsAndSetsTheProjection) {
    EXPECT_EQ(SetPerspective(1.0f, 1000.0f), D3D_OK);
    // 2.4142135 is the cotangent of 22.5 degrees, so the vertical field of view is 45 degrees. _11
    // is three quarters of it, for a 4:3 picture.
    EXPECT_NEAR(projectionMatrix._11, 1.8106601f, 1e-5f);
    EXPECT_NEAR(projectionMatrix._22, 2.4142135f, 1e-5f);
    // These two terms map the near plane to depth 0 and the far plane to 1. At z = 1 they cancel;
    // at z = 1000 they give 1000, which the division by w = 1000 turns into 1.
    EXPECT_NEAR(projectionMatrix._33, 1000.0f / 999.0f, 1e-6f);
    EXPECT_NEAR(projectionMatrix._43, -1000.0f / 999.0f, 1e-6f);
    // With _34 = 1 and _44 = 0, w is the distance ahead of the camera, as in a left-handed
    // projection.
    EXPECT_EQ(projectionMatrix._34, 1.0f);
    EXPECT_EQ(projectionMatrix._44, 0.0f);
    D3DMATRIX set = D3DTestTransform(d3dDevice, D3DTS_PROJECTION);
    EXPECT_EQ(std::memcmp(&set, &projectionMatrix, sizeof set), 0);
}

TEST_F(View3DTest, SetCameraTakesTheLookedAtPointFirst) {
    EXPECT_EQ(SetCamera(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, -10)), D3D_OK);
    D3DXVECTOR3 origin = Apply(viewMatrix, D3DXVECTOR3(0, 0, 0));
    // With the two arguments swapped the eye would stand at the origin, and z would come out as 0.
    EXPECT_NEAR(origin.z, 10.0f, 1e-5f);  // the looked-at point lies ahead
    D3DMATRIX set = D3DTestTransform(d3dDevice, D3DTS_VIEW);
    EXPECT_EQ(std::memcmp(&set, &viewMatrix, sizeof set), 0);
}

TEST(WorldMatrix, PlainScaleAndNoTurnIsATranslation) {
    D3DXMATRIX m;
    D3DXVECTOR3 scale(1, 1, 1), position(3, -4, 5), rotation(0, 0, 0);
    // The position is passed before the rotation, although it is applied last.
    BuildWorldMatrix(&m, &scale, &position, &rotation);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(m(r, c), r == c ? 1.0f : 0.0f) << r << c;
    EXPECT_EQ(m._41, 3.0f);
    EXPECT_EQ(m._42, -4.0f);
    EXPECT_EQ(m._43, 5.0f);
    EXPECT_EQ(m._44, 1.0f);
}

TEST(WorldMatrix, ScalesThenTurnsThenMoves) {
    D3DXMATRIX m;
    // Traced for (1, 0, 0): the scale gives (2, 0, 0), the quarter turn about y gives (0, 0, -2),
    // and the later move by 10 gives (10, 0, -2).
    D3DXVECTOR3 scale(2, 2, 2), origin(0, 0, 0), yaw(0, PI / 2, 0);
    BuildWorldMatrix(&m, &scale, &origin, &yaw);
    D3DXVECTOR3 p = Apply(m, D3DXVECTOR3(1, 0, 0));
    EXPECT_NEAR(p.x, 0.0f, 1e-5f);
    EXPECT_NEAR(p.y, 0.0f, 1e-5f);
    EXPECT_NEAR(p.z, -2.0f, 1e-5f);
    D3DXVECTOR3 moved(10, 0, 0);
    BuildWorldMatrix(&m, &scale, &moved, &yaw);
    p = Apply(m, D3DXVECTOR3(1, 0, 0));
    EXPECT_NEAR(p.x, 10.0f, 1e-5f);  // moved last: not scaled, not turned
    EXPECT_NEAR(p.z, -2.0f, 1e-5f);
    // Pitch is rotation.x and roll rotation.z.
    D3DXVECTOR3 one(1, 1, 1), pitch(PI / 2, 0, 0), roll(0, 0, PI / 2);
    BuildWorldMatrix(&m, &one, &origin, &pitch);
    p = Apply(m, D3DXVECTOR3(0, 1, 0));
    EXPECT_NEAR(p.z, 1.0f, 1e-5f);
    BuildWorldMatrix(&m, &one, &origin, &roll);
    p = Apply(m, D3DXVECTOR3(1, 0, 0));
    EXPECT_NEAR(p.y, 1.0f, 1e-5f);
}

TEST_F(View3DTest, ABillboardUndoesTheViewsTurn) {
    D3DXVECTOR3 position(1, 2, 3);
    D3DXMATRIX m;
    // While the view holds zeros every point goes to the position.
    BuildBillboardMatrix(&m, &position);
    // The turning part is all zeros and only the translation is left, so two quite different
    // points must land on the same spot, with no rounding.
    for (const D3DXVECTOR3& q : {D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(5, -7, 9)}) {
        D3DXVECTOR3 p = Apply(m, q);
        EXPECT_EQ(p.x, 1.0f);
        EXPECT_EQ(p.y, 2.0f);
        EXPECT_EQ(p.z, 3.0f);
    }
    // Turned with the inverse of the view's turn, then through the view, the
    // offset from the position faces the camera unturned.
    SetCamera(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(10, 0, 0));
    // Built again because the matrix is made from the view held at the time of the call; after a
    // camera change an old billboard matrix no longer faces the camera.
    BuildBillboardMatrix(&m, &position);
    D3DXVECTOR3 corner = Apply(m, D3DXVECTOR3(1, 0, 0));
    D3DXVECTOR3 centre = Apply(viewMatrix, position), seen = Apply(viewMatrix, corner);
    // Taking the difference removes the view's own translation. What is left is the view's turn
    // and its inverse, which cancel, so (1, 0, 0) comes back as itself.
    EXPECT_NEAR(seen.x - centre.x, 1.0f, 1e-5f);
    EXPECT_NEAR(seen.y - centre.y, 0.0f, 1e-5f);
    EXPECT_NEAR(seen.z - centre.z, 0.0f, 1e-5f);
}

TEST_F(View3DTest, LinearFogSendsTheDistancesAsFloatBits) {
    SetLinearFog(10.0f, 250.5f, 0xFF8090A0);
    EXPECT_EQ(D3DTestRenderState(d3dDevice, D3DRS_FOGENABLE), (DWORD)TRUE);
    EXPECT_EQ(D3DTestRenderState(d3dDevice, D3DRS_FOGCOLOR), 0xFF8090A0u);
    EXPECT_EQ(D3DTestRenderState(d3dDevice, D3DRS_FOGTABLEMODE), (DWORD)D3DFOG_LINEAR);
    EXPECT_EQ(D3DTestRenderState(d3dDevice, D3DRS_FOGVERTEXMODE), (DWORD)D3DFOG_NONE);
    float start, end;
    // Render states are DWORDs, so the bits are copied back into a float. A plain conversion would
    // turn the bits of 10.0f, 0x41200000, into 1092616192.
    DWORD startBits = D3DTestRenderState(d3dDevice, D3DRS_FOGSTART);
    DWORD endBits = D3DTestRenderState(d3dDevice, D3DRS_FOGEND);
    std::memcpy(&start, &startBits, 4);
    std::memcpy(&end, &endBits, 4);
    EXPECT_EQ(start, 10.0f);
    EXPECT_EQ(end, 250.5f);
}

TEST_F(View3DTest, ProjectToScreenGivesPixelsThroughTheHeldMatrices) {
    // The projection and view must be set first, as ProjectToScreen takes only the world matrix
    // from its caller.
    SetPerspective(1.0f, 1000.0f);
    SetCamera(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, -5));
    D3DXMATRIX world;
    D3DXMatrixIdentity(&world);
    D3DXVECTOR3 out, point(0, 0, 0);
    EXPECT_EQ(ProjectToScreen(&out, &point, &world), &out);
    // The point lies on the camera's axis, so it falls in the middle of a 640 x 480 picture. At 5
    // units ahead its depth is 1000 / 999 * (1 - 1 / 5), about 0.80.
    EXPECT_NEAR(out.x, 320.0f, 1e-3f);
    EXPECT_NEAR(out.y, 240.0f, 1e-3f);
    EXPECT_GT(out.z, 0.0f);
    EXPECT_LT(out.z, 1.0f);
    D3DXMATRIX moved;
    D3DXMatrixTranslation(&moved, 1, 0, 0);  // world to the right: screen to the right
    ProjectToScreen(&out, &point, &moved);
    // One unit to the side at distance 5 gives 320 + 320 * 1.8106601 / 5, about 435.9.
    EXPECT_GT(out.x, 320.0f);
}

TEST_F(View3DTest, ProjectingWithNoMatricesGivesTheOrigin) {
    D3DXMATRIX world;
    D3DXMatrixIdentity(&world);
    // The sevens show that the result is really written. With zero matrices w is 0 as well, and
    // the expected answer is plain zeros, not the middle of the screen or a NaN.
    D3DXVECTOR3 out(7, 7, 7), point(1, 2, 3);
    ProjectToScreen(&out, &point, &world);
    EXPECT_EQ(out.x, 0.0f);
    EXPECT_EQ(out.y, 0.0f);
    EXPECT_EQ(out.z, 0.0f);
}

}  // namespace
