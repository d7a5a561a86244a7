// Fixture readers of the interface-data area (a part's boundary
// representation for the NURBS export). Inside a <model>:
//
//   <hole surface="3" center="u v" radius="r"/>   a circle cut out of a plane or
//                                                 B-spline surface, in its parameter
//                                                 plane, inside its range: a contour
//                                                 of its own (traversal -1)
//   <interface_data fail="1"/>                    the part's conversion fails
//   <interface_surface surface="3"                how the interface data presents
//        listed="quilt"                           one surface: in an interface quilt
//                                                 of its own (else as the model has it)
//        id="9003"                                carrying another id, so contour
//                                                 matching decides its surface
//        points="short"                           its patch gives one control point
//                                                 fewer than its knots need
//        curves="line"/>                          its edges' uv curves on its side are
//                                                 lines, not B-splines
//
// Everything else of the interface data is derived from the model's surfaces
// (interface_records.h).
#include <stdexcept>

#include "fixture_reader.h"
#include "interface_records.h"

namespace sim {

namespace {

// The surface an element names, checked once every element is read.
int surfaceOf(const FixtureElement& e, Model& model, FixtureBuild& build,
              const std::function<void(const FixtureElement&, HostSurface&)>& check)
{
    const int id = e.integer("surface", 0);
    if (id <= 0)
        e.fail("needs a positive surface");
    const std::string where = "fixture line " + std::to_string(e.line()) + ": <" + e.name() + ">: ";
    Model* owner = &model;
    const FixtureElement element = e;
    build.afterwards([owner, id, where, element, check] {
        const GeometryArea* geometry = owner->findArea<GeometryArea>();
        auto it = geometry != nullptr ? geometry->surfaceById.find(id) : std::map<int, HostSurface*>::const_iterator();
        if (geometry == nullptr || it == geometry->surfaceById.end())
            throw std::runtime_error(where + "model " + owner->name + " has no surface " + std::to_string(id));
        if (check)
            check(element, *it->second);
    });
    return id;
}

void readHole(const FixtureElement& e, Model& model, FixtureBuild& build)
{
    e.allowAttributes({"surface", "center", "radius"});
    SurfaceHole hole;
    std::vector<double> center = e.numbers("center");
    std::vector<double> radius = e.numbers("radius");
    if (center.size() != 2)
        e.fail("center must be two numbers");
    if (radius.size() != 1 || !(radius[0] > 0.0))
        e.fail("radius must be one positive number");
    hole.u = center[0];
    hole.v = center[1];
    hole.radius = radius[0];
    hole.surfaceId = surfaceOf(e, model, build, [hole](const FixtureElement& element, HostSurface& surface) {
        if (surface.shape.kind == ShapeKind::Cylinder)
            element.fail("a hole needs a plane or a bspline surface");
        const ParameterRange& r = surface.shape.range;
        if (!(hole.u - hole.radius > r.uMin && hole.u + hole.radius < r.uMax && hole.v - hole.radius > r.vMin &&
              hole.v + hole.radius < r.vMax))
            element.fail("the hole must lie inside the surface's range");
    });
    model.area<InterfaceArea>().holes.push_back(hole);
}

void readInterfaceSurface(const FixtureElement& e, Model& model, FixtureBuild& build)
{
    e.allowAttributes({"surface", "listed", "id", "points", "curves"});
    const int surface = surfaceOf(e, model, build, nullptr);
    InterfaceSwitches switches;
    const std::string listed = e.text("listed");
    if (!listed.empty() && listed != "quilt")
        e.fail("listed must be quilt");
    switches.underQuilt = listed == "quilt";
    switches.id = e.integer("id", 0);
    if (e.has("id") && switches.id <= 0)
        e.fail("id must be positive");
    const std::string points = e.text("points");
    if (!points.empty() && points != "short")
        e.fail("points must be short");
    switches.shortPoints = points == "short";
    const std::string curves = e.text("curves");
    if (!curves.empty() && curves != "line")
        e.fail("curves must be line");
    switches.lineCurves = curves == "line";
    InterfaceArea& area = model.area<InterfaceArea>();
    if (area.switches.count(surface) != 0)
        e.fail("two interface_surface elements for one surface");
    area.switches[surface] = switches;
}

}  // namespace

void registerInterfaceDataReaders(FixtureReaders& readers)
{
    readers.addModelElement("hole", readHole);
    readers.addModelElement("interface_surface", readInterfaceSurface);
    readers.addModelElement("interface_data", [](const FixtureElement& e, Model& model, FixtureBuild&) {
        e.allowAttributes({"fail"});
        const int fail = e.integer("fail", 0);
        if (fail != 0 && fail != 1)
            e.fail("fail must be 0 or 1");
        model.area<InterfaceArea>().conversionFails = fail == 1;
    });
}

}  // namespace sim
