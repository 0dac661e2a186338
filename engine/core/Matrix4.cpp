/*
 * Builds, combines and inverts row-major transforms for row vectors. The rotations make a separate
 * matrix and append it through operator*=, which relies on Multiply; Translate and SetScale edit
 * the elements in place instead. Invert works on copies of the elements, and TransformPoint
 * applies a finished matrix to a point.
 */
#include "engine/core/Matrix4.h"

#include "engine/core/MathUtils.h"

#include <cassert>
#include <cmath>
#include <utility>

namespace {

// Identity with the rotation block of a turn about one axis. The sign
// pattern fixes the sense for row vectors (see RotateX and RotateZ).
Matrix4 RotationX(float angle)
{
    // Row 1 becomes (0, c, s), so at a quarter turn the y axis lands on +z. Swapping the signs of
    // the two sines would reverse the turn.
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    Matrix4 r = Matrix4::Identity;
    r.m[5] = c;
    r.m[6] = s;
    r.m[9] = -s;
    r.m[10] = c;
    return r;
}

Matrix4 RotationZ(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    Matrix4 r = Matrix4::Identity;
    r.m[0] = c;
    r.m[1] = s;
    r.m[4] = -s;
    r.m[5] = c;
    return r;
}

// Works on the first three elements and leaves the fourth alone: (0, 3, 4) with scale 10 becomes
// (0, 6, 8). A negative scale flips the axis, and a scale of 0 loses its direction for later
// calls.
void ScaleRow(float* row, float scale)
{
    Vector3 axis { row[0], row[1], row[2] };
    axis.Normalize();
    row[0] = axis.x * scale;
    row[1] = axis.y * scale;
    row[2] = axis.z * scale;
}

} // namespace

void Matrix4::MakeTranslation(const Vector3& t)
{
    *this = Identity;
    m[12] = t.x;
    m[13] = t.y;
    m[14] = t.z;
}

// The translation is not scaled: with s.x = 2 and t.x = 5, x = 1 goes to 7, not 12.
void Matrix4::MakeScaleTranslation(const Vector3& t, const Vector3& s)
{
    *this = Identity;
    m[0] = s.x;
    m[5] = s.y;
    m[10] = s.z;
    m[12] = t.x;
    m[13] = t.y;
    m[14] = t.z;
}

void Matrix4::MakeRotationX(float angle)
{
    *this = RotationX(angle);
}

Matrix4& Matrix4::Multiply(Matrix4& out, const Matrix4& rhs) const
{
    // Elements of out are written while both operands are still being read, so sharing storage
    // would mix new values into later sums. The assert checks this only in builds without NDEBUG.
    assert(&out != this && &out != &rhs);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += m[4 * row + k] * rhs.m[4 * k + column];
            out.m[4 * row + column] = sum;
        }
    }
    return out;
}

Matrix4& Matrix4::operator*=(const Matrix4& rhs)
{
    // The product is complete before it is assigned, so rhs may be this matrix itself.
    Matrix4 product;
    Multiply(product, rhs);
    *this = product;
    return *this;
}

void Matrix4::RotateX(float angle)
{
    *this *= RotationX(angle);
}

void Matrix4::RotateZ(float angle)
{
    *this *= RotationZ(angle);
}

void Matrix4::Rotate(const Vector3& axis, float angle)
{
    Vector3 u = axis;
    u.Normalize();
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float t = 1.0f - c;
    const float x = u.x;
    const float y = u.y;
    const float z = u.z;

    // Axis-angle formula in its column-vector form, which is why the sense is reversed here. For
    // axis (0, 0, 1) and a quarter turn, m[1] = -1 and m[4] = 1, so +x goes to -y.
    Matrix4 r = Identity;
    r.m[0] = c + t * x * x;
    r.m[1] = t * x * y - z * s;
    r.m[2] = t * x * z + y * s;
    r.m[4] = t * x * y + z * s;
    r.m[5] = c + t * y * y;
    r.m[6] = t * y * z - x * s;
    r.m[8] = t * x * z - y * s;
    r.m[9] = t * y * z + x * s;
    r.m[10] = c + t * z * z;
    *this *= r;
}

void Matrix4::RotateAxisAngle(const float axisAngle[4])
{
    Rotate(Vector3 { axisAngle[0], axisAngle[1], axisAngle[2] }, axisAngle[3]);
}

// Adding to row 3 equals multiplying by a translation only while the fourth column is (0, 0, 0,
// 1), as in an affine matrix.
void Matrix4::Translate(const Vector3& d)
{
    m[12] += d.x;
    m[13] += d.y;
    m[14] += d.z;
}

void Matrix4::SetScale(const Vector3& s)
{
    ScaleRow(&m[0], s.x);
    ScaleRow(&m[4], s.y);
    ScaleRow(&m[8], s.z);
}

// An affine translation ends up in elements 3, 7 and 11, which TransformPoint does not read.
void Matrix4::Transpose()
{
    std::swap(m[1], m[4]);
    std::swap(m[2], m[8]);
    std::swap(m[3], m[12]);
    std::swap(m[6], m[9]);
    std::swap(m[7], m[13]);
    std::swap(m[11], m[14]);
}

bool Matrix4::Invert()
{
    // Copies are needed because the result overwrites m while later elements still depend on the
    // old values.
    const float a00 = m[0], a01 = m[1], a02 = m[2], a03 = m[3];
    const float a10 = m[4], a11 = m[5], a12 = m[6], a13 = m[7];
    const float a20 = m[8], a21 = m[9], a22 = m[10], a23 = m[11];
    const float a30 = m[12], a31 = m[13], a32 = m[14], a33 = m[15];

    // 2 x 2 minors of rows 0-1 (s) and rows 2-3 (c); the determinant is their
    // Laplace expansion and every cofactor is three products of them.
    const float s0 = a00 * a11 - a10 * a01;
    const float s1 = a00 * a12 - a10 * a02;
    const float s2 = a00 * a13 - a10 * a03;
    const float s3 = a01 * a12 - a11 * a02;
    const float s4 = a01 * a13 - a11 * a03;
    const float s5 = a02 * a13 - a12 * a03;

    const float c0 = a20 * a31 - a30 * a21;
    const float c1 = a20 * a32 - a30 * a22;
    const float c2 = a20 * a33 - a30 * a23;
    const float c3 = a21 * a32 - a31 * a22;
    const float c4 = a21 * a33 - a31 * a23;
    const float c5 = a22 * a33 - a32 * a23;

    // For a uniform scale of 2 without translation only s0 = 4 and c5 = 2 contribute, giving 8.
    // The limit below is absolute: a uniform scale of 0.02 has determinant 0.000008 and is
    // refused. The test comes before the first write to m, which keeps a refused matrix intact.
    const float determinant = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    if (std::fabs(determinant) < kMathEpsilon)
        return false;
    const float k = 1.0f / determinant;

    // In each result row the first two elements use the minors of rows 2-3 and the last two those
    // of rows 0-1.
    m[0] = (a11 * c5 - a12 * c4 + a13 * c3) * k;
    m[1] = (-a01 * c5 + a02 * c4 - a03 * c3) * k;
    m[2] = (a31 * s5 - a32 * s4 + a33 * s3) * k;
    m[3] = (-a21 * s5 + a22 * s4 - a23 * s3) * k;

    m[4] = (-a10 * c5 + a12 * c2 - a13 * c1) * k;
    m[5] = (a00 * c5 - a02 * c2 + a03 * c1) * k;
    m[6] = (-a30 * s5 + a32 * s2 - a33 * s1) * k;
    m[7] = (a20 * s5 - a22 * s2 + a23 * s1) * k;

    m[8] = (a10 * c4 - a11 * c2 + a13 * c0) * k;
    m[9] = (-a00 * c4 + a01 * c2 - a03 * c0) * k;
    m[10] = (a30 * s4 - a31 * s2 + a33 * s0) * k;
    m[11] = (-a20 * s4 + a21 * s2 - a23 * s0) * k;

    m[12] = (-a10 * c3 + a11 * c1 - a12 * c0) * k;
    m[13] = (a00 * c3 - a01 * c1 + a02 * c0) * k;
    m[14] = (-a30 * s3 + a31 * s1 - a32 * s0) * k;
    m[15] = (a20 * s3 - a21 * s1 + a22 * s0) * k;
    return true;
}

// The translation is added in full, so a direction passed through here would be shifted as well.
void TransformPoint(Vector3& out, const Vector3& p, const Matrix4& m)
{
    // Through locals, so that out may be p itself.
    const float x = p.x * m.m[0] + p.y * m.m[4] + p.z * m.m[8] + m.m[12];
    const float y = p.x * m.m[1] + p.y * m.m[5] + p.z * m.m[9] + m.m[13];
    const float z = p.x * m.m[2] + p.y * m.m[6] + p.z * m.m[10] + m.m[14];
    out = Vector3 { x, y, z };
}
