/*
 * Builds, multiplies and inverts placement matrices. Inversion assumes the 3x3 block is a rotation
 * times a uniform scale, so it transposes and rescales rather than doing general elimination.
 */
#include "core/placement_matrix.h"

PlacementMatrix PlacementMatrix::identity()
{
    PlacementMatrix result;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            result.m[i][j] = i == j ? 1.0 : 0.0;
        }
    }
    return result;
}

void multiplyMatrix(const PlacementMatrix& left, PlacementMatrix& result, const PlacementMatrix& right)
{
    const auto& l = left.m;
    const auto& r = right.m;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            result.m[i][j] = l[i][0] * r[0][j] + l[i][1] * r[1][j] + l[i][2] * r[2][j] + l[i][3] * r[3][j];
        }
    }
}

int invertPlacementMatrix(const PlacementMatrix& source, PlacementMatrix& result)
{
    const auto& s = source.m;
    // s2 is the uniform scale squared. For example, a scale of 2 gives s2 = 4 and k = 0.25, so the
    // transposed block divided by 4 undoes both the rotation and the scale.
    const double s2 = s[0][0] * s[0][0] + s[0][1] * s[0][1] + s[0][2] * s[0][2];
    if (s2 < 1e-18) {
        return 0;
    }
    const double k = 1.0 / s2;
    auto& r = result.m;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = k * s[j][i];
        }
        r[i][3] = 0.0;
    }
    const double t0 = s[3][0];
    const double t1 = s[3][1];
    const double t2 = s[3][2];
    for (int j = 0; j < 3; ++j) {
        // The new translation is minus the old one times the inverted block: for each column j,
        // the dot product of the translation with source row j, scaled by k and negated.
        r[3][j] = ((0.0 - t0 * s[j][0] * k) - t1 * s[j][1] * k) - t2 * s[j][2] * k;
    }
    r[3][3] = 1.0;
    return 1;
}
