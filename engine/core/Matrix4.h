#pragma once

#include "engine/core/Vector3.h"

// A 4 x 4 transform, row-major, used with row vectors: a point p becomes
// p x M, and A x B applies A first. An affine transform keeps its translation
// in row 3 (elements 12 to 14), and rows 0 to 2 are the images of the x, y and
// z axes. The renderer hands these to the device unchanged, so the layout is
// part of the interface.
//
// Every operation that applies another transform R sets this = this x R:
// R acts after whatever the matrix already did.
class Matrix4 final
{
public:
    static const Matrix4 Identity;

    constexpr Matrix4() = default;

    // Element (row, column).
    float& operator()(int row, int column) { return m[4 * row + column]; }
    float operator()(int row, int column) const { return m[4 * row + column]; }

    void MakeTranslation(const Vector3& t);
    // Note the order: translation first, then scale. The scale acts first.
    void MakeScaleTranslation(const Vector3& t, const Vector3& s);
    void MakeRotationX(float angle);

    // out = this x rhs over all 16 elements. out must be neither this nor rhs.
    Matrix4& Multiply(Matrix4& out, const Matrix4& rhs) const;
    Matrix4& operator*=(const Matrix4& rhs);

    // A positive angle turns +y toward +z.
    void RotateX(float angle);
    // A positive angle turns +x toward +y.
    void RotateZ(float angle);
    // Rotation about an axis (normalised first). For row vectors it turns the
    // opposite way to RotateX and RotateZ: Rotate((0, 0, 1), a) equals
    // RotateZ(-a). Model animation and the sprite batch rely on this sense.
    void Rotate(const Vector3& axis, float angle);
    // (x, y, z, angle): the form in which animation stores rotation keys.
    void RotateAxisAngle(const float axisAngle[4]);

    void Translate(const Vector3& d);
    // Replaces the scale of each axis row and keeps its direction; a row too
    // short to normalise is scaled as it stands.
    void SetScale(const Vector3& s);
    // The whole 4 x 4, translation row included.
    void Transpose();
    // The full inverse (not an affine shortcut). A matrix whose determinant is
    // below kMathEpsilon in magnitude is left unchanged and false is returned,
    // without a log entry.
    bool Invert();

    float m[16] {
        1.0f,
        0.0f,
        0.0f,
        0.0f,
        0.0f,
        1.0f,
        0.0f,
        0.0f,
        0.0f,
        0.0f,
        1.0f,
        0.0f,
        0.0f,
        0.0f,
        0.0f,
        1.0f,
    };
};

inline constexpr Matrix4 Matrix4::Identity {};

// out = p x m as a point (w = 1). The fourth column is ignored: there is no
// division by w, so projections must not be applied through this.
void TransformPoint(Vector3& out, const Vector3& p, const Matrix4& m);
