// Helpers for the geometry tests: fixture text for parts with surfaces,
// quilts and facet sets, and a harness that runs the plug-in's geometry
// export of one model in this process, with the simulated host behind it,
// into a scene file that is read back.
#pragma once

#include "core/creo_plugin.h"
#include "core/request_guard.h"
#include "geometry_area.h"
#include "in_process_host.h"
#include "geometry/model_geometry.h"
#include "plugin_test_folder.h"

#include "LightFileFactory.h"
#include "scene_reader.h"
#include "tnxSceneapi_oo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace geometrytest {

// A session whose current model holds `body` (features, surfaces, quilts,
// facet sets) after a feature 1 of type 917 that plain geometry can use.
// `session`: session-wide elements before the model (a default appearance).
inline std::string partXml(const std::string& body, const std::string& name = "part", const std::string& type = "part",
                           const std::string& session = "")
{
    return "<creo_session current=\"" + name + "\">" + session + "<model name=\"" + name + "\" type=\"" + type +
           "\" length_unit=\"mm\" verstamp=\"1\"><feature id=\"1\" type=\"917\"/>" + body + "</model></creo_session>";
}

// An appearance of a surface (0: of the model itself), with a colour texture
// file when one is given.
inline std::string appearanceXml(int surface, const std::string& label, const std::string& rgb,
                                 const std::string& texture = "")
{
    std::string xml = "<appearance";
    if (surface != 0) {
        xml += " surface=\"" + std::to_string(surface) + "\"";
    }
    xml += " name=\"" + label + "\" label=\"" + label + "\" rgb=\"" + rgb + "\"";
    if (!texture.empty()) {
        xml += " texture=\"" + texture + "\"";
    }
    return xml + "/>";
}

// The name of an object's material block.
inline std::string materialOf(const scenereader::Node& object)
{
    const scenereader::Node* material = nullptr;
    for (const scenereader::Node& child : object.children) {
        if (child.kind == "material") {
            material = &child;
        }
    }
    return material ? material->name : std::string("(none)");
}

// A rectangle in the plane z = `z`, x from x0 to x1 and y from y0 to y1,
// facing +z; extra attributes go inside the element.
inline std::string planeXml(int id, double x0, double y0, double x1, double y1, double z = 0.0,
                            const std::string& extra = "feature=\"1\"")
{
    std::ostringstream out;
    out << "<surface id=\"" << id << "\" " << extra << " shape=\"plane\" origin=\"0 0 " << z
        << "\" u_axis=\"1 0 0\" v_axis=\"0 1 0\" u_range=\"" << x0 << " " << x1 << "\" v_range=\"" << y0 << " " << y1
        << "\"/>";
    return out.str();
}

// A cylinder of radius r about the z axis, z from z0 to z1.
inline std::string cylinderXml(int id, double r, double z0, double z1, const std::string& extra = "feature=\"1\"")
{
    std::ostringstream out;
    out << "<surface id=\"" << id << "\" " << extra << " shape=\"cylinder\" radius=\"" << r << "\" v_range=\"" << z0
        << " " << z1 << "\"/>";
    return out.str();
}

// A facet set of triangles given as nine numbers each, with the normal 0 0 1.
inline std::string facetSetXml(int id, const std::vector<std::string>& triangles)
{
    std::string xml = "<facet_set id=\"" + std::to_string(id) + "\">";
    for (const std::string& points : triangles) {
        xml += "<facet points=\"" + points + "\" normal=\"0 0 1\"/>";
    }
    return xml + "</facet_set>";
}

// Runs the geometry export of the current model against the in-process
// host and reads the scene back. The plug-in object is the kit's.
class GeometryExport {
public:
    explicit GeometryExport(const std::string& fixtureXml)
    {
        host.state.session.parseFixture(fixtureXml);
        EXPECT_EQ(host.start(), 0);
    }

    CreoPlugin& plugin() { return currentPlugin(); }
    ProMdl model() const { return host.currentModel(); }
    sim::Model& hostModel() { return *host.state.session.current(); }
    sim::GeometryArea& geometry() { return hostModel().area<sim::GeometryArea>(); }

    // exportModelGeometry of the current model inside a group "top", with
    // the top model's paths; the scene as read back.
    scenereader::Scene run(const PlacementMatrix& placement = PlacementMatrix::identity(), bool send = true,
                           const std::string& name = "node")
    {
        const std::string path = folder / "geometry.zvs";
        {
            tnx::LightFileFactory factory(path);
            tnx::tnxSceneapi_oo client(factory);
            plugin().requestClient = &client;
            client.sceneInterface()->setWriteOptions(WriteOptions::kBinaryArrays);
            client.beginGroup("top");
            ComponentPath top = {};
            top.owner = model();
            exportModelGeometry(plugin(), model(), top, top, name, placement, send);
            client.endGroup();
            plugin().requestClient = nullptr;
            factory.closeScene();
        }
        bytes = readFile(path);
        return scenereader::parseFile(path);
    }

    // The same export where a callback is expected to fail the request: true
    // when the export stopped with RequestFailed and the request was marked
    // failed. The mark is cleared afterwards, as a request clears it.
    bool runFailing()
    {
        bool failed = false;
        {
            tnx::LightFileFactory factory(folder / "failed.zvs");
            tnx::tnxSceneapi_oo client(factory);
            plugin().requestClient = &client;
            ComponentPath top = {};
            top.owner = model();
            try {
                exportModelGeometry(plugin(), model(), top, top, "node", PlacementMatrix::identity(), true);
            } catch (const RequestFailed&) {
                failed = plugin().requestFailed;
            }
            plugin().requestClient = nullptr;
            plugin().requestFailed = false;
        }
        return failed;
    }

    // Host functions called in order, from the `from`th call on; kept only
    // after keepCallOrder.
    void keepCallOrder() { host.state.calls.keepOrder(true); }
    std::vector<std::string> calls(std::size_t from = 0) const
    {
        const std::vector<std::string>& order = host.state.calls.order();
        return std::vector<std::string>(order.begin() + static_cast<long>(from), order.end());
    }
    int callCount(const std::string& function) const { return host.state.calls.count(function); }
    // The ids of the surfaces the host was asked to tessellate, in order.
    std::vector<int> tessellatedSurfaces()
    {
        std::vector<int> ids;
        for (const sim::TessellationRequest& r : geometry().requests) {
            ids.push_back(r.surfaceId);
        }
        return ids;
    }
    // Clean end: nothing handed out is left, no misuse recorded.
    void expectClean() const
    {
        EXPECT_EQ(host.state.allocations.liveByKind(), (std::map<std::string, std::size_t>{}));
        EXPECT_EQ(host.state.errors, std::vector<std::string>{});
    }

    PluginTestFolder folder;
    InProcessHost host;
    std::string bytes;
};

// The group "top" the harness opens, holding what the export wrote.
inline const scenereader::Node& exported(const scenereader::Scene& scene)
{
    const scenereader::Node* top = scene.findGroup("top");
    if (top == nullptr) {
        throw std::runtime_error("no group \"top\"");
    }
    return *top;
}

// The kinds and names of a node's children, as "group node", "object part".
inline std::vector<std::string> outline(const scenereader::Node& node)
{
    std::vector<std::string> items;
    for (const scenereader::Node& child : node.children) {
        items.push_back(child.kind + " " + child.name);
    }
    return items;
}

// Every triangle object below a node (NURBS objects left out).
inline std::vector<const scenereader::Node*> objects(const scenereader::Node& node)
{
    std::vector<const scenereader::Node*> found;
    for (const scenereader::Node* object : node.findAll("object")) {
        const scenereader::Node* geometry = object->count("geometry") != 0 ? &object->child("geometry") : nullptr;
        if (!geometry || geometry->type != "nurbs") {
            found.push_back(object);
        }
    }
    return found;
}

inline const scenereader::Node& geometryOf(const scenereader::Node& object) { return object.child("geometry"); }

}  // namespace geometrytest
