/*
 * Pins down the matrix conventions that calling code depends on. The 16 floats are stored row by
 * row, points are row vectors and the translation sits in elements 12 to 14, so in a product the
 * left operand acts first. Tests build a matrix, then compare its elements or the points it moves
 * with values worked out by hand or by another route. A tolerance of 0.0f is used where the
 * arithmetic is exact.
 */
#include "engine/core/Matrix4.h"

#include "tests/engine/core/GeometryExpect.h"

#include <gtest/gtest.h>
#include <numbers>

namespace {

constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;

// Fills the elements with first, first + 1 and so on. Distinct values reveal an element that lands
// in the wrong place, and small whole numbers keep products exact.
Matrix4 Sequence(float first)
{
    Matrix4 m;
    for (int i = 0; i < 16; ++i)
        m.m[i] = first + static_cast<float>(i);
    return m;
}

// A general affine transform: rotation about a tilted axis, uneven scale and
// a translation.
Matrix4 SomeAffine()
{
    Matrix4 m;
    // The later Rotate also turns this translation, so the final translation row mixes all three
    // steps.
    m.MakeScaleTranslation({ 4.0f, -2.0f, 7.0f }, { 2.0f, 0.5f, 3.0f });
    m.Rotate({ 1.0f, 2.0f, -0.5f }, 0.7f);
    m.Translate({ -1.0f, 0.25f, 9.0f });
    return m;
}

} // namespace

TEST(Matrix4Test, DefaultAndIdentityAreTheIdentity)
{
    Matrix4 m;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_EQ(row == column ? 1.0f : 0.0f, Matrix4::Identity(row, column));
            EXPECT_EQ(Matrix4::Identity(row, column), m(row, column));
        }
    }
    // Row 3, column 2 is element 4 * 3 + 2 = 14, which fixes the row-by-row layout.
    m(3, 2) = 9.0f;
    EXPECT_EQ(9.0f, m.m[14]);
}

TEST(Matrix4Test, BuildersPlaceAPoint)
{
    struct Case {
        const char* name;
        Matrix4 m;
        Vector3 expected;
    };
    Matrix4 translation;
    translation.MakeTranslation({ 10.0f, 0.0f, 0.0f });
    Matrix4 rotationX;
    // A quarter turn about x sends y to z and z to -y, so (1, 2, 3) becomes (1, -3, 2).
    rotationX.MakeRotationX(kHalfPi);
    Matrix4 scaleTranslation;
    // Applied to (1, 2, 3) this gives 1 * 2 + 1 = 3, 2 * 3 - 2 = 4 and 3 * 4 + 3 = 15.
    scaleTranslation.MakeScaleTranslation({ 1.0f, -2.0f, 3.0f }, { 2.0f, 3.0f, 4.0f });
    const Case cases[] = {
        { "translation", translation, { 11.0f, 2.0f, 3.0f } },
        { "rotation x", rotationX, { 1.0f, -3.0f, 2.0f } },
        // Translation is the first argument, scale the second; scale acts first.
        { "scale then translation", scaleTranslation, { 3.0f, 4.0f, 15.0f } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectVectorNear(c.expected, Transformed({ 1.0f, 2.0f, 3.0f }, c.m));
    }
}

TEST(Matrix4Test, BuildersStartFromTheIdentity)
{
    // The matrix starts full of other values, so an element the builder failed to reset would show
    // up.
    Matrix4 m = Sequence(2.0f);
    m.MakeTranslation({ 1.0f, 2.0f, 3.0f });
    Matrix4 expected;
    expected.m[12] = 1.0f;
    expected.m[13] = 2.0f;
    expected.m[14] = 3.0f;
    ExpectMatrixNear(expected, m, 0.0f);

    m = Sequence(2.0f);
    m.MakeRotationX(0.0f);
    ExpectMatrixNear(Matrix4::Identity, m, 0.0f);
}

TEST(Matrix4Test, TransformPointIgnoresFourthColumnAndMayWorkInPlace)
{
    Matrix4 m;
    m.MakeTranslation({ 1.0f, 2.0f, 3.0f });
    // With these values the fourth coordinate of the point is 5 - 2 + 7 = 10. A perspective divide
    // would give (0.2, 0.3, 0.4) in place of (2, 3, 4).
    m.m[3] = 5.0f;
    m.m[7] = -2.0f;
    m.m[15] = 7.0f;
    Vector3 p { 1.0f, 1.0f, 1.0f };
    // Input and output are the same vector, which callers are allowed to do.
    TransformPoint(p, p, m);
    ExpectVectorNear({ 2.0f, 3.0f, 4.0f }, p, 0.0f);
}

TEST(Matrix4Test, MultiplyIsTheFullRowByColumnProduct)
{
    // The first element is row 0 times column 0: 1 * 17 + 2 * 21 + 3 * 25 + 4 * 29 = 250.
    const float expected[16]
        = { 250, 260, 270, 280, 618, 644, 670, 696, 986, 1028, 1070, 1112, 1354, 1412, 1470, 1528 };
    Matrix4 out;
    Matrix4& returned = Sequence(1.0f).Multiply(out, Sequence(17.0f));
    // Multiply returns the output argument itself, not a copy.
    EXPECT_EQ(&out, &returned);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(expected[i], out.m[i]) << "element " << i;

    // The left operand is overwritten here, yet the result must equal the product written to a
    // separate matrix.
    Matrix4 inPlace = Sequence(1.0f);
    inPlace *= Sequence(17.0f);
    ExpectMatrixNear(out, inPlace, 0.0f);
}

TEST(Matrix4Test, ProductAppliesLeftOperandFirst)
{
    const Matrix4 a = SomeAffine();
    Matrix4 b;
    b.MakeRotationX(1.2f);
    b.Translate({ 3.0f, -5.0f, 0.5f });
    Matrix4 ab;
    a.Multiply(ab, b);
    const Vector3 p { 0.3f, -1.5f, 2.0f };
    // Moving the point by a and then by b has to match one move by the product. The tolerance
    // covers the different rounding of the two routes.
    ExpectVectorNear(Transformed(Transformed(p, a), b), Transformed(p, ab), 1e-4f);
}

TEST(Matrix4Test, RotationSenses)
{
    struct Case {
        const char* name;
        Matrix4 m;
        Vector3 from;
        Vector3 to;
    };
    Matrix4 rotateX;
    rotateX.RotateX(kHalfPi);
    Matrix4 rotateZ;
    rotateZ.RotateZ(kHalfPi);
    Matrix4 aboutZ;
    // The axis has length 2 on purpose: it must be normalised first, or the result would not be a
    // pure rotation.
    aboutZ.Rotate({ 0.0f, 0.0f, 2.0f }, kHalfPi);
    Matrix4 aboutX;
    aboutX.Rotate({ 3.0f, 0.0f, 0.0f }, kHalfPi);
    // The first three values are the axis and the fourth is the angle in radians.
    const float key[4] = { 0.0f, 0.0f, 1.0f, kHalfPi };
    Matrix4 fromKey;
    fromKey.RotateAxisAngle(key);
    const Case cases[] = {
        { "RotateX turns +y toward +z", rotateX, { 0, 1, 0 }, { 0, 0, 1 } },
        { "RotateZ turns +x toward +y", rotateZ, { 1, 0, 0 }, { 0, 1, 0 } },
        // The axis-angle form turns the other way for row vectors.
        { "Rotate about z (unnormalised axis)", aboutZ, { 1, 0, 0 }, { 0, -1, 0 } },
        { "Rotate about x", aboutX, { 0, 1, 0 }, { 0, 0, -1 } },
        { "RotateAxisAngle", fromKey, { 1, 0, 0 }, { 0, -1, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectVectorNear(c.to, Transformed(c.from, c.m));
    }
}

TEST(Matrix4Test, RotateAboutZEqualsRotateZByMinusTheAngle)
{
    for (float angle : { 0.3f, -1.1f, 2.5f }) {
        // Starting from a general matrix instead of the identity checks that existing scale and
        // translation are turned the same way by both calls.
        Matrix4 a = SomeAffine();
        a.Rotate({ 0.0f, 0.0f, 1.0f }, angle);
        Matrix4 b = SomeAffine();
        b.RotateZ(-angle);
        ExpectMatrixNear(b, a, 1e-5f);
    }
}

TEST(Matrix4Test, RotationsActAfterWhatTheMatrixAlreadyDid)
{
    // Translate, then rotate: (1, 0, 0) moves to (2, 0, 0), then turns to (0, 2, 0).
    Matrix4 translateFirst;
    translateFirst.MakeTranslation({ 1.0f, 0.0f, 0.0f });
    translateFirst.RotateZ(kHalfPi);
    ExpectVectorNear({ 0.0f, 2.0f, 0.0f }, Transformed({ 1.0f, 0.0f, 0.0f }, translateFirst));

    // Rotate, then translate: (1, 0, 0) turns to (0, 1, 0), then moves to (1, 1, 0).
    Matrix4 rotateFirst;
    rotateFirst.RotateZ(kHalfPi);
    rotateFirst.Translate({ 1.0f, 0.0f, 0.0f });
    ExpectVectorNear({ 1.0f, 1.0f, 0.0f }, Transformed({ 1.0f, 0.0f, 0.0f }, rotateFirst));
}

TEST(Matrix4Test, TranslateAddsToTheTranslationRowOnly)
{
    // The fourth column is not 0, 0, 0, 1 here, so this differs from a full product with a
    // translation matrix, which would turn element 0 into 1 + 4 * 10 = 41.
    Matrix4 m = Sequence(1.0f);
    m.Translate({ 10.0f, 20.0f, 30.0f });
    Matrix4 expected = Sequence(1.0f);
    expected.m[12] += 10.0f;
    expected.m[13] += 20.0f;
    expected.m[14] += 30.0f;
    ExpectMatrixNear(expected, m, 0.0f);
}

TEST(Matrix4Test, SetScaleReplacesScaleAndKeepsRotationAndTranslation)
{
    // Rotations leave the three axis rows at unit length, so setting a scale of 2 just doubles
    // their first three elements. The fourth column and the translation row stay as they were.
    Matrix4 rotated;
    rotated.RotateZ(0.6f);
    rotated.RotateX(-0.4f);
    rotated.Translate({ 5.0f, 6.0f, 7.0f });

    Matrix4 scaled = rotated;
    scaled.SetScale({ 2.0f, 2.0f, 2.0f });
    Matrix4 expected = rotated;
    for (int i : { 0, 1, 2, 4, 5, 6, 8, 9, 10 })
        expected.m[i] *= 2.0f;
    ExpectMatrixNear(expected, scaled);

    // An existing scale is replaced, not multiplied.
    Matrix4 prescaled;
    // The rows have lengths 3, 4 and 5 and must end at 2, 0.5 and 1; multiplying would give 6, 2
    // and 5.
    prescaled.MakeScaleTranslation({ 1.0f, 2.0f, 3.0f }, { 3.0f, 4.0f, 5.0f });
    prescaled.SetScale({ 2.0f, 0.5f, 1.0f });
    Matrix4 replaced;
    replaced.MakeScaleTranslation({ 1.0f, 2.0f, 3.0f }, { 2.0f, 0.5f, 1.0f });
    ExpectMatrixNear(replaced, prescaled);

    // A collapsed axis cannot be normalised; it is scaled as it stands.
    Matrix4 flat;
    flat.m[5] = 0.0f;
    flat.SetScale({ 3.0f, 3.0f, 3.0f });
    EXPECT_EQ(3.0f, flat.m[0]);
    EXPECT_EQ(0.0f, flat.m[5]);
    EXPECT_EQ(3.0f, flat.m[10]);
}

TEST(Matrix4Test, TransposeSwapsTheWholeMatrix)
{
    // Before the call the element at (row, column) is 4 * row + column, so afterwards the two
    // indices trade places: (0, 1) holds 4.
    Matrix4 m = Sequence(0.0f);
    m.Transpose();
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(static_cast<float>(4 * column + row), m(row, column));
    }
}

TEST(Matrix4Test, InvertUndoesTheTransform)
{
    Matrix4 translation;
    translation.MakeTranslation({ 3.0f, -4.0f, 5.0f });
    Matrix4 inverse = translation;
    EXPECT_TRUE(inverse.Invert());
    Matrix4 expected;
    expected.MakeTranslation({ -3.0f, 4.0f, -5.0f });
    // Undoing a translation only negates it, so no rounding is allowed for.
    ExpectMatrixNear(expected, inverse, 0.0f);

    // A perspective-like matrix has a non-trivial fourth column: the inverse
    // must be the full one, not an affine shortcut.
    Matrix4 projective = SomeAffine();
    // Elements 3, 11 and 15 belong to the fourth column, which an affine inverse would assume to
    // be 0, 0, 0, 1.
    projective.m[3] = 0.5f;
    projective.m[11] = 1.0f;
    projective.m[15] = 0.25f;
    for (const Matrix4& original : { translation, SomeAffine(), projective }) {
        Matrix4 inverted = original;
        ASSERT_TRUE(inverted.Invert());
        // The inverse is checked on both sides, with the original as left and then as right
        // operand.
        Matrix4 product;
        original.Multiply(product, inverted);
        ExpectMatrixNear(Matrix4::Identity, product, 1e-4f);
        inverted.Multiply(product, original);
        ExpectMatrixNear(Matrix4::Identity, product, 1e-4f);
    }
}

TEST(Matrix4Test, InvertLeavesSingularMatrixUnchanged)
{
    Matrix4 zeroRow = SomeAffine();
    // A row of zeros makes the determinant exactly zero.
    zeroRow.m[4] = zeroRow.m[5] = zeroRow.m[6] = zeroRow.m[7] = 0.0f;
    // Uniformly scaled by 0.01 the determinant is 1e-6: below the tolerance.
    Matrix4 tiny;
    tiny.MakeScaleTranslation({ 1.0f, 2.0f, 3.0f }, { 0.01f, 0.01f, 0.01f });
    // In Sequence(1.0f) neighbouring rows differ by the same amount, 4 in each column, so the rows
    // are linearly dependent and the determinant is zero.
    for (const Matrix4& original : { zeroRow, tiny, Sequence(1.0f) }) {
        Matrix4 m = original;
        EXPECT_FALSE(m.Invert());
        // A failed inversion must leave no partly written result, since the caller still holds
        // this matrix.
        ExpectMatrixNear(original, m, 0.0f);
    }
}
