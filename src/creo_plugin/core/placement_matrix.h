// Placements, level matrices, camera orientations and animation frames share
// one layout: 16 doubles, row-major, points as row vectors (p' = p * M), the
// translation in the fourth row. A child's placement in its grandparent's
// coordinates is child * parent.
#pragma once

// A value type so matrices can live in containers and be copied whole; `m`
// has the host's matrix layout and is handed to the host and the scene as is.
struct PlacementMatrix {
    double m[4][4];

    static PlacementMatrix identity();
};

// result = left * right. The result must be a matrix of its own, never one of
// the operands.
void multiplyMatrix(const PlacementMatrix& left, PlacementMatrix& result, const PlacementMatrix& right);

// Inverse of a placement whose 3x3 block is a rotation times a uniform scale:
// the transposed block divided by the first row's squared length. Returns 0
// and leaves result untouched when that squared length is below 1e-18,
// otherwise writes result and returns 1. The source's fourth column is never
// read. result must not be source.
int invertPlacementMatrix(const PlacementMatrix& source, PlacementMatrix& result);
