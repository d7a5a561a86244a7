/*
 * Tests multiplyMatrix and invertPlacementMatrix on 4x4 placement matrices stored row by row, with
 * the translation in the fourth row so points multiply as row vectors. multiplyMatrix(left, out,
 * right) writes the full product left times right, fourth column included. invertPlacementMatrix
 * inverts only through the upper 3x3 block, dividing its transpose by the squared length of the
 * first row. It sets the fourth column to 0, 0, 0, 1 and returns 1. When that squared length is
 * under 1e-18 it returns 0 and leaves the output as it was.
 */
#include "core/placement_matrix.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Value i goes to row i / 4, column i % 4, so the last four values form the translation row. The
// list must hold 16 values.
PlacementMatrix makeMatrix(std::initializer_list<double> values)
{
    PlacementMatrix result;
    auto it = values.begin();
    for (int i = 0; i < 16; ++i) {
        result.m[i / 4][i % 4] = *it++;
    }
    return result;
}

void expectNear(const PlacementMatrix& actual, const PlacementMatrix& expected, double tolerance = 1e-12)
{
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            EXPECT_NEAR(actual.m[i][j], expected.m[i][j], tolerance) << "element (" << i << ", " << j << ")";
        }
    }
}

void expectExact(const PlacementMatrix& actual, const PlacementMatrix& expected)
{
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            EXPECT_EQ(actual.m[i][j], expected.m[i][j]) << "element (" << i << ", " << j << ")";
        }
    }
}

// A rotation about z by 30 degrees followed by a translation.
PlacementMatrix rotatedAndMoved()
{
    // The cosine and sine of 30 degrees fill the first two rows; (4, -5, 6) is the translation
    // row.
    const double c = std::cos(kPi / 6), s = std::sin(kPi / 6);
    return makeMatrix({c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 4, -5, 6, 1});
}

}  // namespace

// The child's origin row (1, 0, 0, 1) times the parent is parent row 0 plus row 3: (0, 1, 0) + (0,
// 10, 0) = (0, 11, 0).
TEST(PlacementMatrix, ProductIsRowVectorCompositionChildTimesParent)
{
    // Child moved by (1, 0, 0) inside a parent moved by (0, 10, 0) and turned
    // 90 degrees about z: the child's origin lands at (0, 11, 0).
    const PlacementMatrix child = makeMatrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1});
    const PlacementMatrix parent = makeMatrix({0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 10, 0, 1});
    PlacementMatrix product;
    multiplyMatrix(child, product, parent);
    expectExact(product, makeMatrix({0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 11, 0, 1}));
}

TEST(PlacementMatrix, ProductComputesTheFourthColumnToo)
{
    // Spot check: left row 0 (1, 2, 3, 4) times right column 0 (2, 0, 0, 1) gives 2 + 4 = 6. The
    // same row times column 3 (1, 2, 3, 5) gives 1 + 4 + 9 + 20 = 34.
    const PlacementMatrix left = makeMatrix({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    const PlacementMatrix right = makeMatrix({2, 0, 0, 1, 0, 3, 0, 2, 0, 0, 4, 3, 1, 1, 1, 5});
    PlacementMatrix product;
    multiplyMatrix(left, product, right);
    expectExact(product, makeMatrix({6, 10, 16, 34, 18, 26, 36, 78, 30, 42, 56, 122, 42, 58, 76, 166}));
}

TEST(PlacementMatrix, IdentityOnEitherSideReproducesTheMatrixExactly)
{
    // Exact equality holds because every term is multiplied by 1 or 0.
    const PlacementMatrix m = makeMatrix({0.1, 0.2, 0.3, 0.4, 1e-7, 3e5, -2, 0, 7, 8, 9, 10, -1.5, 2.25, 3.125, 1});
    PlacementMatrix result;
    multiplyMatrix(PlacementMatrix::identity(), result, m);
    expectExact(result, m);
    multiplyMatrix(m, result, PlacementMatrix::identity());
    expectExact(result, m);
}

TEST(PlacementMatrix, InverseOfRotationWithTranslation)
{
    const PlacementMatrix source = rotatedAndMoved();
    PlacementMatrix inverse;
    ASSERT_EQ(invertPlacementMatrix(source, inverse), 1);
    PlacementMatrix product;
    multiplyMatrix(source, product, inverse);
    expectNear(product, PlacementMatrix::identity());
    // Block is the transpose, translation is -t * R^T.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(inverse.m[i][j], source.m[j][i], 1e-15);
        }
    }
}

TEST(PlacementMatrix, InverseDividesByTheSquaredScale)
{
    // The squared first-row length is 4, so the block becomes 2 / 4 = 0.5. The translation becomes
    // -(1, 2, 3) * 0.5 = (-0.5, -1, -1.5).
    const PlacementMatrix source = makeMatrix({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1});
    PlacementMatrix inverse;
    ASSERT_EQ(invertPlacementMatrix(source, inverse), 1);
    expectExact(inverse, makeMatrix({0.5, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 0.5, 0, -0.5, -1, -1.5, 1}));
}

TEST(PlacementMatrix, NonUniformScaleGivesTransposeOverFirstRowLength)
{
    // Only the first row's squared length, 4, is used. So the diagonal becomes 2 / 4 = 0.5 and 1 /
    // 4 = 0.25 rather than a true inverse.
    const PlacementMatrix source = makeMatrix({2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    PlacementMatrix inverse;
    ASSERT_EQ(invertPlacementMatrix(source, inverse), 1);
    expectExact(inverse, makeMatrix({0.5, 0, 0, 0, 0, 0.25, 0, 0, 0, 0, 0.25, 0, 0, 0, 0, 1}));
}

// Changing the source's fourth column must not change the result. The output's fourth column stays
// 0, 0, 0, 1.
TEST(PlacementMatrix, InverseIgnoresTheSourceFourthColumn)
{
    PlacementMatrix source = rotatedAndMoved();
    PlacementMatrix expected;
    ASSERT_EQ(invertPlacementMatrix(source, expected), 1);
    source.m[0][3] = 1;
    source.m[1][3] = 1;
    source.m[2][3] = 1;
    source.m[3][3] = 5;
    PlacementMatrix inverse;
    ASSERT_EQ(invertPlacementMatrix(source, inverse), 1);
    expectExact(inverse, expected);
    EXPECT_EQ(inverse.m[0][3], 0.0);
    EXPECT_EQ(inverse.m[1][3], 0.0);
    EXPECT_EQ(inverse.m[2][3], 0.0);
    EXPECT_EQ(inverse.m[3][3], 1.0);
}

TEST(PlacementMatrix, InverseThreshold)
{
    struct Case {
        double firstElement;  // the first row is (x, 0, 0), squared length x * x
        int expected;
    };
    // 1e-9 squares to exactly 1e-18, which passes.
    const Case cases[] = {{0.0, 0}, {1e-10, 0}, {0.999e-9, 0}, {1e-9, 1}, {1e-3, 1}};
    for (const Case& c : cases) {
        PlacementMatrix source = PlacementMatrix::identity();
        source.m[0][0] = c.firstElement;
        // Sevens everywhere show that a rejected matrix leaves the output untouched.
        PlacementMatrix result = makeMatrix({7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7});
        const PlacementMatrix before = result;
        EXPECT_EQ(invertPlacementMatrix(source, result), c.expected) << c.firstElement;
        if (c.expected == 0) {
            expectExact(result, before);
        } else {
            // The expected value is computed in the same order, 1 / (x * x) * x, so the comparison
            // can be exact.
            EXPECT_EQ(result.m[0][0], 1.0 / (c.firstElement * c.firstElement) * c.firstElement);
        }
    }
}
