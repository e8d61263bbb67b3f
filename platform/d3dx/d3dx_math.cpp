// D3DX vectors and matrices: row vectors (a point is transformed as v x M),
// left-handed coordinates, angles in radians.
#include <d3dx8.h>

#include <cmath>

namespace {

// Builds and combines 4 x 4 matrices for row vectors, so in a product the leftmost factor acts
// first. Default construction leaves a matrix unset, which is why the builders begin from Zero or
// the identity and then fill in the elements that differ. Products all go through
// D3DXMatrixMultiply, and D3DXVec3Project chains world, view and projection the same way.
D3DXMATRIX Zero() {
    D3DXMATRIX m;
    for (auto& row : m.m)
        for (float& e : row) e = 0.0f;
    return m;
}

D3DXVECTOR3 Sub(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return D3DXVECTOR3(a.x - b.x, a.y - b.y, a.z - b.z);
}

// The order of operands matters, since swapping them flips the sign: x cross y gives (0, 0, 1), y
// cross x gives (0, 0, -1).
D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return D3DXVECTOR3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A zero vector stays zero rather than becoming NaN.
D3DXVECTOR3 Normal(const D3DXVECTOR3& v) {
    float length = std::sqrt(Dot(v, v));
    if (length == 0.0f) return v;
    return D3DXVECTOR3(v.x / length, v.y / length, v.z / length);
}

}  // namespace

D3DXMATRIX::D3DXMATRIX(float m11, float m12, float m13, float m14, float m21, float m22, float m23,
                       float m24, float m31, float m32, float m33, float m34, float m41, float m42,
                       float m43, float m44) {
    _11 = m11, _12 = m12, _13 = m13, _14 = m14;
    _21 = m21, _22 = m22, _23 = m23, _24 = m24;
    _31 = m31, _32 = m32, _33 = m33, _34 = m34;
    _41 = m41, _42 = m42, _43 = m43, _44 = m44;
}

D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX& other) const {
    D3DXMATRIX product;
    D3DXMatrixMultiply(&product, this, &other);
    return product;
}

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out) {
    *out = Zero();
    out->_11 = out->_22 = out->_33 = out->_44 = 1.0f;
    return out;
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* m1, const D3DXMATRIX* m2) {
    // Gathered in a local because out may be m1 or m2, whose elements are still needed for later
    // sums.
    D3DXMATRIX product;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += m1->m[i][k] * m2->m[k][j];
            product.m[i][j] = sum;
        }
    *out = product;
    return out;
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz) {
    D3DXMatrixIdentity(out);
    out->_11 = sx, out->_22 = sy, out->_33 = sz;
    return out;
}

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z) {
    D3DXMatrixIdentity(out);
    // The offsets sit in the fourth row, which a row vector with w = 1 adds in whole.
    out->_41 = x, out->_42 = y, out->_43 = z;
    return out;
}

D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll) {
    float cy = std::cos(yaw), sy = std::sin(yaw);
    float cp = std::cos(pitch), sp = std::sin(pitch);
    float cr = std::cos(roll), sr = std::sin(roll);
    // Laid out for row vectors, so the sines have the opposite signs to the column-vector form.
    // With a yaw of 90 degrees, (0, 0, 1) picks the third row of ry and becomes (1, 0, 0).
    D3DXMATRIX rz(cr, sr, 0, 0, -sr, cr, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    D3DXMATRIX rx(1, 0, 0, 0, 0, cp, sp, 0, 0, -sp, cp, 0, 0, 0, 0, 1);
    D3DXMATRIX ry(cy, 0, -sy, 0, 0, 1, 0, 0, sy, 0, cy, 0, 0, 0, 0, 1);
    *out = rz * rx * ry;
    return out;
}

D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovY, float aspect, float zNear,
                                       float zFar) {
    // fovY is the full vertical angle, hence the half: 90 degrees gives a scale of 1. Aspect is
    // width over height and must not be 0.
    float yScale = 1.0f / std::tan(fovY / 2.0f);
    float xScale = yScale / aspect;
    *out = Zero();
    out->_11 = xScale;
    out->_22 = yScale;
    // Together with _43 this maps zNear to 0 and zFar to 1 after the division by w. With 1 and 101
    // they are 1.01 and -1.01: z = 1 gives 0, and z = 101 gives 101 / 101 = 1. The two distances
    // must differ.
    out->_33 = zFar / (zFar - zNear);
    // Copies the view depth into w, so the later division makes far things smaller.
    out->_34 = 1.0f;
    out->_43 = -zNear * zFar / (zFar - zNear);
    return out;
}

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up) {
    // The camera's axes become the columns, and the last row moves the eye to the origin. up must
    // not be parallel to the line of sight: the cross product would be zero and the x and y axes
    // would vanish.
    D3DXVECTOR3 zAxis = Normal(Sub(*at, *eye));
    D3DXVECTOR3 xAxis = Normal(Cross(*up, zAxis));
    // Needs no normalising, being the product of two perpendicular unit vectors.
    D3DXVECTOR3 yAxis = Cross(zAxis, xAxis);
    *out = D3DXMATRIX(xAxis.x, yAxis.x, zAxis.x, 0.0f, xAxis.y, yAxis.y, zAxis.y, 0.0f, xAxis.z,
                      yAxis.z, zAxis.z, 0.0f, -Dot(xAxis, *eye), -Dot(yAxis, *eye),
                      -Dot(zAxis, *eye), 1.0f);
    return out;
}

D3DXVECTOR3* D3DXVec3Project(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DVIEWPORT8* viewport,
                             const D3DXMATRIX* projection, const D3DXMATRIX* view,
                             const D3DXMATRIX* world) {
    D3DXMATRIX all;
    // Starts from identity so that a null matrix can simply be left out.
    D3DXMatrixIdentity(&all);
    if (world) all = all * *world;
    if (view) all = all * *view;
    if (projection) all = all * *projection;
    float p[4];
    // The point's own w is taken as 1. The resulting p[3] is divided by below and must not be 0.
    for (int j = 0; j < 4; ++j)
        p[j] = v->x * all.m[0][j] + v->y * all.m[1][j] + v->z * all.m[2][j] + all.m[3][j];
    float x = p[0] / p[3], y = p[1] / p[3], z = p[2] / p[3];
    if (viewport) {
        // Maps -1..1 onto the viewport: with X = 0 and Width = 640, x = 0 lands on 320. y is
        // flipped because it grows upward before this step and downward on the screen. With no
        // viewport the -1..1 values are returned.
        x = (float)viewport->X + (1.0f + x) * (float)viewport->Width / 2.0f;
        y = (float)viewport->Y + (1.0f - y) * (float)viewport->Height / 2.0f;
        z = viewport->MinZ + z * (viewport->MaxZ - viewport->MinZ);
    }
    *out = D3DXVECTOR3(x, y, z);
    return out;
}
