// Fixture readers of the geometry area. Inside a <model>, after the
// features the geometry belongs to:
//
//   <surface id="1" feature="10"          a surface of the solid; id: positive, unique
//            shape="plane"                in the model; feature: a feature of the model
//            inactive="1"                 optional: an inactive item
//            layers="..." layer_status="0"  optional: its layer item, as for features
//            ...the shape's attributes...
//            ...tessellation switches.../>
//
//   shape="plane"     origin="x y z" u_axis="x y z" (default 1 0 0) v_axis="x y z"
//                     (default 0 1 0) u_range="min max" v_range="min max"
//   shape="cylinder"  origin="x y z" (default 0 0 0) axis="x y z" (default 0 0 1)
//                     x_axis="x y z" (default 1 0 0; square to the axis) radius="r"
//                     u_range="min max" (radians, default a full turn) v_range="min max"
//   shape="bspline"   degrees="p q" (default 3 3) u_knots="..." v_knots="..."
//                     points="x y z ..." (cu * cv points, v index fastest)
//                     weights="..." (optional, one per point); the range is the knots'
//   (surface_shapes.h gives each shape's points)
//
//   Tessellation switches: fail_below="h" / fail_above="h" (the host's
//   tessellation fails for chord heights below / above h), drop="normals params
//   facets" (those arrays are not given), keep_normals="n" / keep_params="n"
//   (only the first n vertices get one).
//
//   <quilt id="3" feature="11"            quilt ids unique in the model
//          hidden="1" feature_hidden="1"  optional: the quilt item, its feature is hidden
//          backup="1" inactive="1"        optional: backup geometry, an inactive item
//          layers="..." layer_status="0"> optional: its layer item (type 57)
//     <surface .../>                      its surfaces, as above (ids unique in the model)
//   </quilt>
//
//   <facet_set id="1">                    facet set ids unique in the model
//     <facet points="x y z  x y z  x y z" normal="x y z"/>
//   </facet_set>
//
// Surfaces, quilts, facet sets and facets are visited in fixture order.
#include <cmath>
#include <stdexcept>

#include "fixture_features.h"
#include "geometry_area.h"

namespace sim {

namespace {

double number(const FixtureElement& e, const char* attribute, double fallback)
{
    if (!e.has(attribute))
        return fallback;
    std::vector<double> values = e.numbers(attribute);
    if (values.size() != 1)
        e.fail(std::string(attribute) + " must be one number");
    return values[0];
}

Point3 point(const FixtureElement& e, const char* attribute, const Point3& fallback)
{
    if (!e.has(attribute))
        return fallback;
    std::vector<double> values = e.numbers(attribute);
    if (values.size() != 3)
        e.fail(std::string(attribute) + " must be three numbers");
    return {{values[0], values[1], values[2]}};
}

void range(const FixtureElement& e, const char* attribute, double& low, double& high, bool required)
{
    if (!e.has(attribute)) {
        if (required)
            e.fail(std::string("needs ") + attribute);
        return;
    }
    std::vector<double> values = e.numbers(attribute);
    if (values.size() != 2)
        e.fail(std::string(attribute) + " must be two numbers");
    low = values[0];
    high = values[1];
}

Point3 unit(const FixtureElement& e, const char* attribute, const Point3& v)
{
    const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (!(l > 0.0))
        e.fail(std::string(attribute) + " must not be zero");
    return {{v[0] / l, v[1] / l, v[2] / l}};
}

bool flag(const FixtureElement& e, const char* attribute)
{
    const int value = e.integer(attribute, 0);
    if (value != 0 && value != 1)
        e.fail(std::string(attribute) + " must be 0 or 1");
    return value == 1;
}

SurfaceShape readShape(const FixtureElement& e)
{
    SurfaceShape shape;
    const std::string kind = e.required("shape");
    if (kind == "plane") {
        shape.kind = ShapeKind::Plane;
        shape.plane.origin = point(e, "origin", shape.plane.origin);
        shape.plane.uAxis = point(e, "u_axis", shape.plane.uAxis);
        shape.plane.vAxis = point(e, "v_axis", shape.plane.vAxis);
        range(e, "u_range", shape.range.uMin, shape.range.uMax, true);
        range(e, "v_range", shape.range.vMin, shape.range.vMax, true);
    } else if (kind == "cylinder") {
        shape.kind = ShapeKind::Cylinder;
        CylinderShape& c = shape.cylinder;
        c.origin = point(e, "origin", c.origin);
        c.axis = unit(e, "axis", point(e, "axis", c.axis));
        c.xAxis = unit(e, "x_axis", point(e, "x_axis", c.xAxis));
        const double dot = c.axis[0] * c.xAxis[0] + c.axis[1] * c.xAxis[1] + c.axis[2] * c.xAxis[2];
        if (std::fabs(dot) > 1e-9)
            e.fail("x_axis must be square to the axis");
        if (!e.has("radius"))
            e.fail("needs radius");
        c.radius = number(e, "radius", 0.0);
        shape.range.uMin = 0.0;
        shape.range.uMax = 2.0 * std::acos(-1.0);
        range(e, "u_range", shape.range.uMin, shape.range.uMax, false);
        range(e, "v_range", shape.range.vMin, shape.range.vMax, true);
    } else if (kind == "bspline") {
        shape.kind = ShapeKind::BsplinePatch;
        BsplinePatchShape& p = shape.patch;
        if (e.has("degrees")) {
            std::vector<int> degrees = e.integers("degrees");
            if (degrees.size() != 2)
                e.fail("degrees must be two whole numbers");
            p.uDegree = degrees[0];
            p.vDegree = degrees[1];
        }
        if (e.has("u_range") || e.has("v_range"))
            e.fail("a bspline's range is its knots'");
        if (!e.has("u_knots") || !e.has("v_knots") || !e.has("points"))
            e.fail("needs u_knots, v_knots and points");
        p.uKnots = e.numbers("u_knots");
        p.vKnots = e.numbers("v_knots");
        std::vector<double> coordinates = e.numbers("points");
        if (coordinates.size() % 3 != 0)
            e.fail("points must hold three numbers per point");
        for (std::size_t i = 0; i < coordinates.size(); i += 3)
            p.controlPoints.push_back({{coordinates[i], coordinates[i + 1], coordinates[i + 2]}});
        p.weights = e.numbers("weights");
        if (p.uCount() >= 1 && p.vCount() >= 1 && p.uKnots.size() > static_cast<std::size_t>(p.uCount()) &&
            p.vKnots.size() > static_cast<std::size_t>(p.vCount()) && p.uDegree >= 0 && p.vDegree >= 0) {
            shape.range.uMin = p.uKnots[static_cast<std::size_t>(p.uDegree)];
            shape.range.uMax = p.uKnots[static_cast<std::size_t>(p.uCount())];
            shape.range.vMin = p.vKnots[static_cast<std::size_t>(p.vDegree)];
            shape.range.vMax = p.vKnots[static_cast<std::size_t>(p.vCount())];
        }
    } else {
        e.fail("shape must be plane, cylinder or bspline");
    }
    const std::string problem = checkShape(shape);
    if (!problem.empty())
        e.fail(problem);
    return shape;
}

TessellationSwitches readSwitches(const FixtureElement& e)
{
    TessellationSwitches s;
    s.failBelow = number(e, "fail_below", s.failBelow);
    s.failAbove = number(e, "fail_above", s.failAbove);
    for (const std::string& word : e.words("drop")) {
        if (word == "normals")
            s.dropNormals = true;
        else if (word == "params")
            s.dropParams = true;
        else if (word == "facets")
            s.dropFacets = true;
        else
            e.fail("drop takes normals, params and facets");
    }
    s.keepNormals = e.integer("keep_normals", -1);
    s.keepParams = e.integer("keep_params", -1);
    if ((e.has("keep_normals") && s.keepNormals < 0) || (e.has("keep_params") && s.keepParams < 0))
        e.fail("keep_normals and keep_params must not be negative");
    return s;
}

// A feature id the geometry belongs to, checked once every element is read.
int featureOf(const FixtureElement& e, Model& model, FixtureBuild& build)
{
    const int id = e.integer("feature", 0);
    if (id <= 0)
        e.fail("needs a positive feature");
    const std::string where = "fixture line " + std::to_string(e.line()) + ": <" + e.name() + ">: ";
    Model* owner = &model;
    build.afterwards([owner, id, where] {
        if (owner->feature(id) == nullptr)
            throw std::runtime_error(where + "model " + owner->name + " has no feature " + std::to_string(id));
    });
    return id;
}

std::unique_ptr<HostSurface> readSurface(const FixtureElement& e, Model& model, FixtureBuild& build, int quiltId)
{
    e.allowAttributes({"id",      "feature",    "shape",      "inactive", "layers",       "layer_status",
                       "origin",  "u_axis",     "v_axis",     "axis",     "x_axis",       "radius",
                       "u_range", "v_range",    "degrees",    "u_knots",  "v_knots",      "points",
                       "weights", "fail_below", "fail_above", "drop",     "keep_normals", "keep_params"});
    GeometryArea& area = model.area<GeometryArea>();
    auto surface = std::make_unique<HostSurface>();
    surface->model = &model;
    surface->id = e.integer("id", 0);
    if (surface->id <= 0)
        e.fail("needs a positive id");
    if (area.surfaceById.count(surface->id) != 0)
        e.fail("two surfaces with id " + std::to_string(surface->id));
    surface->featureId = featureOf(e, model, build);
    surface->quiltId = quiltId;
    surface->inactive = flag(e, "inactive");
    surface->shape = readShape(e);
    surface->switches = readSwitches(e);
    readLayerItem(e, model, kLayerItemSurface, surface->id);
    area.surfaceById[surface->id] = surface.get();
    area.surfaceByHandle[surface.get()] = surface.get();
    return surface;
}

// The element's id: positive, and no earlier item of `items` has it.
template <typename Item>
int newId(const FixtureElement& e, const std::vector<std::unique_ptr<Item>>& items, const char* what)
{
    const int id = e.integer("id", 0);
    if (id <= 0)
        e.fail("needs a positive id");
    for (const auto& item : items)
        if (item->id == id)
            e.fail(std::string("two ") + what + " with id " + std::to_string(id));
    return id;
}

void readQuilt(const FixtureElement& e, Model& model, FixtureBuild& build)
{
    e.allowAttributes({"id", "feature", "inactive", "hidden", "feature_hidden", "backup", "layers", "layer_status"});
    GeometryArea& area = model.area<GeometryArea>();
    auto quilt = std::make_unique<HostQuilt>();
    quilt->model = &model;
    quilt->id = newId(e, area.quilts, "quilts");
    quilt->featureId = featureOf(e, model, build);
    quilt->inactive = flag(e, "inactive");
    quilt->hidden = flag(e, "hidden");
    quilt->backup = flag(e, "backup");
    if (flag(e, "feature_hidden"))
        area.hiddenFeatures.insert(quilt->featureId);
    readLayerItem(e, model, PRO_LAYER_ITEM_QUILT, quilt->id);
    for (const FixtureElement& child : e.children()) {
        if (child.name() != "surface")
            child.fail("unknown element in a quilt");
        quilt->surfaces.push_back(readSurface(child, model, build, quilt->id));
    }
    area.quilts.push_back(std::move(quilt));
}

void readFacetSet(const FixtureElement& e, Model& model)
{
    e.allowAttributes({"id"});
    GeometryArea& area = model.area<GeometryArea>();
    auto set = std::make_unique<HostFacetSet>();
    set->model = &model;
    set->id = newId(e, area.facetSets, "facet sets");
    for (const FixtureElement& child : e.children()) {
        if (child.name() != "facet")
            child.fail("unknown element in a facet set");
        child.allowAttributes({"points", "normal"});
        std::vector<double> coordinates = child.numbers("points");
        if (coordinates.size() != 9)
            child.fail("points must be three points of three numbers");
        if (!child.has("normal"))
            child.fail("needs a normal");
        auto facet = std::make_unique<HostFacet>();
        facet->index = static_cast<int>(set->facets.size());
        for (std::size_t k = 0; k < 3; ++k)
            facet->vertices[k] = {{coordinates[3 * k], coordinates[3 * k + 1], coordinates[3 * k + 2]}};
        facet->normal = point(child, "normal", Point3{});
        area.facetByHandle[facet.get()] = {set.get(), facet.get()};
        set->facets.push_back(std::move(facet));
    }
    area.facetSets.push_back(std::move(set));
}

}  // namespace

void registerGeometryReaders(FixtureReaders& readers)
{
    readers.addModelElement("surface", [](const FixtureElement& e, Model& model, FixtureBuild& build) {
        auto surface = readSurface(e, model, build, 0);
        model.area<GeometryArea>().surfaces.push_back(std::move(surface));
    });
    readers.addModelElement(
        "quilt", [](const FixtureElement& e, Model& model, FixtureBuild& build) { readQuilt(e, model, build); });
    readers.addModelElement("facet_set",
                            [](const FixtureElement& e, Model& model, FixtureBuild&) { readFacetSet(e, model); });
}

}  // namespace sim
