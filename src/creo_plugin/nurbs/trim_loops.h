// The trim loops of a NURBS object: while a surface's contours are visited,
// each contour's edges give their uv curves from the interface data, which
// are put end to end, bridged where they do not meet, turned so that the
// loop winds as the contour's traversal says (1: counter-clockwise in (u, v),
// -1: clockwise), and appended to the plug-in's TrimBuffers; writeTrimData
// then writes the buffers as the eight trim arrays of the "nurbs" geometry.
//
// Curve records are the host's (ProCurvedataAlloc); the lists below own the
// records they hold until each is released with ProCurvedataMemoryFree,
// through releaseGuarded (host/held.h) as Held releases. Only readable
// B-spline curves ever enter a list.
#pragma once

#include "nurbs/surface_id_set.h"
#include "nurbs/intf_surface_map.h"
#include "host/pro_types.h"

#include <vector>

class CreoPlugin;
struct TrimBuffers;

typedef std::vector<ProCurvedata*> CurveList;

// What the contour and edge visits of one NURBS object share. Curves still
// listed when it goes are released.
struct ContourVisitData {
    ContourVisitData(ProMdl model, ProSurface surface, ProIntfData* interfaceData, const IntfEdgeIndex& edgeIndex,
                     const SurfaceIdSet& surfaceIds);
    ~ContourVisitData();
    ContourVisitData(const ContourVisitData&) = delete;
    ContourVisitData& operator=(const ContourVisitData&) = delete;

    ProMdl model;                // the part (not read here)
    ProSurface surface;          // the surface whose contours are visited
    ProIntfData* interfaceData;  // from buildIntfSurfaceMap
    const IntfEdgeIndex& edgeIndex;
    // The model's exported surfaces: read only, and alive for the whole
    // surface export, so every NURBS object reads the caller's set rather
    // than copying it (a copy per object grows with the square of the surfaces).
    const SurfaceIdSet& surfaceIds;
    CurveList curves;  // the current contour's curves; empty between contours
};

// Action of ProSurfaceContourVisit (data: the ContourVisitData): one loop per
// contour into the plug-in's trimBuffers. A loop without any point is left
// out whole. Answers 0; an error fails the request and the answer is then
// PRO_TK_GENERAL_ERROR (core/request_guard.h). Nothing escapes to the host.
ProError collectContourTrim(ProContour contour, ProError status, ProAppData data);

// Action of ProContourEdgeVisit: the edge's uv curve on this surface's side
// (reversed when its direction flag is 1) appended to the data's curves; an
// edge without a readable B-spline curve there adds nothing. Answers as
// collectContourTrim does.
ProError collectContourEdge(ProEdge edge, ProError status, ProAppData data);

// The collected curves as one loop, chain after chain, each chain followed by
// its bridge segment when there are two chains or more; `curves` comes back empty.
CurveList chainContourEdges(CurveList& curves);

// Takes one chain out of `curves`: curves whose ends meet (closer than 1e-10
// in u and in v), never reversed; `curves` keeps those that do not belong to it.
CurveList chainEdgeRun(CurveList& curves);

// With two chains or more, appends to each chain a straight segment from its
// end to the next chain's start (the last chain's to the first's). A segment
// whose ends cannot be read or that the host does not accept is left out.
void bridgeEdgeChains(std::vector<CurveList>& chains);

// Reverses the loop in place when its winding disagrees with the traversal.
// False, with the loop untouched, when the loop has no polygon point to
// judge by. A curve whose reversal fails leaves the loop (and is released).
bool orientTrimLoop(CurveList& loop, int traversal);

// Fills `destination` (allocated by the caller) with the reversed copy of
// `source`: knot spacings in reverse order over the same interval, control
// points and weights in reverse order. False when the source cannot be read
// or the host does not accept the copy; `destination` then holds nothing new.
bool reverseBsplineCurve(ProCurvedata* source, ProCurvedata* destination);

// Appends a loop to the buffers: one trim_nedges and one trim_inside entry
// (0 for traversal -1, else 1) and, per curve that can be read back, its
// order, knots, knot count, knot range and (u, v, weight) points. Every curve
// record of the loop is released; `loop` comes back empty.
void appendTrimLoop(TrimBuffers& buffers, CurveList& loop, int traversal);

// Writes the plug-in's trimBuffers as "trim_nedges", "trim_inside",
// "edge_order", "edge_nknots", "edge_min", "edge_max", "edge_knot" and
// "edge_uvw"; nothing when there is no loop or curve, or when an array is
// too long for the scene's 32-bit counts.
void writeTrimData(CreoPlugin& plugin);
