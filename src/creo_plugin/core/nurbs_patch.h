// A B-spline patch as written: its parameters in the order and layout of the
// scene's "nurbs" geometry. The plug-in keeps one whose arrays are refilled
// for every surface, keeping their storage.
#pragma once

#include <cstdint>
#include <vector>

struct NurbsPatch {
    double umin = 0.0, umax = 0.0, vmin = 0.0, vmax = 0.0;
    int32_t uorder = 0, vorder = 0;
    std::vector<double> uknot, vknot;
    std::vector<double> Pw;  // x, y, z, w per point; v index outer, u index inner
};
