// Helpers for the NURBS tests: curve records made and read through the
// toolkit (the in-process host behind it), and the patches and trim loops of
// "nurbs" geometry read back from a scene, as the simulated host's shapes
// and curves so they can be evaluated.
#pragma once

#include "geometry_test_support.h"
#include "interface_records.h"
#include "host/pro_toolkit.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <numeric>
#include <vector>

namespace nurbstest {

typedef std::array<double, 3> Xyz;

template <typename T>
T* hostArray(const std::vector<T>& values)
{
    ProArray array = nullptr;
    EXPECT_EQ(ProArrayAlloc(static_cast<int>(values.size()), static_cast<int>(sizeof(T)), 1, &array), 0);
    if (!values.empty()) {
        std::memcpy(array, values.data(), values.size() * sizeof(T));
    }
    return static_cast<T*>(array);
}

// A host curve record holding the B-spline (weights empty: none).
inline ProCurvedata* makeCurve(int degree, const std::vector<double>& knots, const std::vector<Xyz>& points,
                               const std::vector<double>& weights = {})
{
    ProCurvedata* curve = nullptr;
    EXPECT_EQ(ProCurvedataAlloc(&curve), 0);
    std::vector<Pro3dPnt> raw(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        for (std::size_t c = 0; c < 3; ++c) {
            raw[i][c] = points[i][c];
        }
    }
    ProArray rawPoints = nullptr;
    EXPECT_EQ(ProArrayAlloc(static_cast<int>(raw.size()), static_cast<int>(sizeof(Pro3dPnt)), 1, &rawPoints), 0);
    if (!raw.empty()) {
        std::memcpy(rawPoints, raw.data(), raw.size() * sizeof(Pro3dPnt));
    }
    EXPECT_EQ(ProBsplinedataInit(degree, hostArray(knots), weights.empty() ? nullptr : hostArray(weights),
                                 static_cast<Pro3dPnt*>(rawPoints), static_cast<int>(knots.size()),
                                 static_cast<int>(points.size()), curve),
              0);
    return curve;
}

// A straight curve from (u0, v0) to (u1, v1).
inline ProCurvedata* line(double u0, double v0, double u1, double v1)
{
    return makeCurve(1, {0, 0, 1, 1}, {{u0, v0, 0}, {u1, v1, 0}});
}

struct ReadCurve {
    int degree = -1;
    std::vector<double> knots;
    std::vector<double> weights;
    std::vector<Xyz> points;
};

inline ReadCurve readCurve(ProCurvedata* curve)
{
    ReadCurve read;
    double* knots = nullptr;
    double* weights = nullptr;
    Pro3dPnt* points = nullptr;
    int knotCount = 0;
    int pointCount = 0;
    EXPECT_EQ(ProBsplinedataGet(curve, &read.degree, &knots, &weights, &points, &knotCount, &pointCount), 0);
    read.knots.assign(knots, knots + knotCount);
    if (weights) {
        read.weights.assign(weights, weights + pointCount);
    }
    for (int i = 0; i < pointCount; ++i) {
        read.points.push_back({points[i][0], points[i][1], points[i][2]});
    }
    for (void* array : {static_cast<void*>(knots), static_cast<void*>(weights), static_cast<void*>(points)}) {
        if (array) {
            (void)ProArrayFree(&array);
        }
    }
    return read;
}

// The (u, v) of a list's curves' first points, for comparing orders.
inline std::vector<std::array<double, 2>> starts(const std::vector<ProCurvedata*>& curves)
{
    std::vector<std::array<double, 2>> result;
    for (ProCurvedata* curve : curves) {
        const ReadCurve read = readCurve(curve);
        result.push_back({read.points.front()[0], read.points.front()[1]});
    }
    return result;
}

inline void release(std::vector<ProCurvedata*>& curves)
{
    for (ProCurvedata* curve : curves) {
        (void)ProCurvedataMemoryFree(curve);
    }
    curves.clear();
}

// One trim loop read back: its trim_inside entry and its curves.
struct TrimLoop {
    int inside = -1;
    std::vector<sim::UvCurve> curves;
};

// The trim loops of a "nurbs" geometry, checking that the eight arrays agree:
// one trim_inside per loop, curves as trim_nedges sum them, knots as
// edge_nknots sum them, three edge_uvw values per point.
inline std::vector<TrimLoop> trimLoops(const scenereader::Node& geometry)
{
    std::vector<TrimLoop> loops;
    if (!geometry.hasParam("trim_nedges")) {
        return loops;
    }
    const std::vector<int> nedges = geometry.param("trim_nedges").ints();
    const std::vector<int> inside = geometry.param("trim_inside").ints();
    const std::vector<int> order = geometry.param("edge_order").ints();
    const std::vector<int> nknots = geometry.param("edge_nknots").ints();
    const std::vector<double> minimum = geometry.param("edge_min").doubles();
    const std::vector<double> maximum = geometry.param("edge_max").doubles();
    const std::vector<double> knots = geometry.param("edge_knot").doubles();
    const std::vector<double> uvw = geometry.param("edge_uvw").doubles();
    EXPECT_EQ(inside.size(), nedges.size());
    const std::size_t curves = static_cast<std::size_t>(std::accumulate(nedges.begin(), nedges.end(), 0));
    EXPECT_EQ(order.size(), curves);
    EXPECT_EQ(nknots.size(), curves);
    EXPECT_EQ(minimum.size(), curves);
    EXPECT_EQ(maximum.size(), curves);
    EXPECT_EQ(static_cast<std::size_t>(std::accumulate(nknots.begin(), nknots.end(), 0)), knots.size());
    EXPECT_EQ(uvw.size() % 3, 0u);
    std::size_t curve = 0, knot = 0, point = 0;
    for (std::size_t l = 0; l < nedges.size(); ++l) {
        TrimLoop loop;
        loop.inside = inside[l];
        for (int e = 0; e < nedges[l] && curve < order.size(); ++e, ++curve) {
            sim::UvCurve c;
            c.degree = order[curve] - 1;
            c.knots.assign(knots.begin() + static_cast<std::ptrdiff_t>(knot),
                           knots.begin() + static_cast<std::ptrdiff_t>(knot + nknots[curve]));
            knot += static_cast<std::size_t>(nknots[curve]);
            const std::size_t points = static_cast<std::size_t>(nknots[curve] - order[curve]);
            bool rational = false;
            for (std::size_t k = 0; k < points; ++k, ++point) {
                c.points.push_back({uvw[3 * point], uvw[3 * point + 1], 0.0});
                c.weights.push_back(uvw[3 * point + 2]);
                rational |= uvw[3 * point + 2] != 1.0;
            }
            if (!rational) {
                c.weights.clear();
            }
            EXPECT_EQ(minimum[curve], *std::min_element(c.knots.begin(), c.knots.end()));
            EXPECT_EQ(maximum[curve], *std::max_element(c.knots.begin(), c.knots.end()));
            loop.curves.push_back(c);
        }
        loops.push_back(loop);
    }
    EXPECT_EQ(3 * point, uvw.size());
    return loops;
}

// The patch of a "nurbs" geometry as a shape the host can evaluate: "Pw"
// (u fastest) back in the host's order (v fastest).
inline sim::SurfaceShape patchShape(const scenereader::Node& geometry)
{
    sim::SurfaceShape shape;
    shape.kind = sim::ShapeKind::BsplinePatch;
    sim::BsplinePatchShape& patch = shape.patch;
    patch.uDegree = geometry.param("uorder").asInt() - 1;
    patch.vDegree = geometry.param("vorder").asInt() - 1;
    patch.uKnots = geometry.param("uknot").doubles();
    patch.vKnots = geometry.param("vknot").doubles();
    const std::vector<double> pw = geometry.param("Pw").doubles();
    const int cu = patch.uCount(), cv = patch.vCount();
    EXPECT_EQ(pw.size(), static_cast<std::size_t>(4 * cu * cv));
    for (int i = 0; i < cu; ++i) {
        for (int j = 0; j < cv; ++j) {
            const std::size_t k = static_cast<std::size_t>(4 * (j * cu + i));
            patch.controlPoints.push_back({pw[k], pw[k + 1], pw[k + 2]});
            patch.weights.push_back(pw[k + 3]);
        }
    }
    shape.range = {geometry.param("umin").asDouble(), geometry.param("umax").asDouble(),
                   geometry.param("vmin").asDouble(), geometry.param("vmax").asDouble()};
    return shape;
}

}  // namespace nurbstest
