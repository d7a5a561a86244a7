// Scratch arrays of one NURBS surface's trim loops; emptied (length 0,
// storage kept) before every surface.
#pragma once

#include <cstdint>
#include <vector>

struct TrimBuffers {
    std::vector<int32_t> trim_nedges;  // curves per loop
    std::vector<int32_t> trim_inside;  // loop kind per loop
    std::vector<int32_t> edge_order;   // degree + 1 per curve
    std::vector<int32_t> edge_nknots;  // knot count per curve
    std::vector<double> edge_min;      // smallest knot per curve
    std::vector<double> edge_max;      // largest knot per curve
    std::vector<double> edge_knot;     // all knots, curve after curve
    std::vector<double> edge_uvw;      // u, v, weight per control point

    void clear()
    {
        trim_nedges.clear();
        trim_inside.clear();
        edge_order.clear();
        edge_nknots.clear();
        edge_min.clear();
        edge_max.clear();
        edge_knot.clear();
        edge_uvw.clear();
    }
};
