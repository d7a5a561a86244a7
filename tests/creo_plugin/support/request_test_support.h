// Helpers for the request tests: part fixtures for the simulated host,
// running the Export command, and reading the import options back from a
// scene.
#pragma once

#include "creo_host.h"
#include "plugin_test_folder.h"
#include "scene_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace requesttest {

// Each request test works in a folder of its own.
using WorkFolder = PluginTestFolder;

inline bool exists(const std::string& path)
{
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(std::filesystem::u8path(path), ignored));
}

// A part as the simulated host serves it: a current view turned about the
// vertical axis and two saved views.
struct PartFixture {
    std::string name = "bracket";
    std::string type = "part";  // or "assembly"
    std::string unit = "mm";    // empty: the unit cannot be read
    int mode = 0;               // 0: the host's mode for a part
    bool current = true;        // false: no model is current

    std::string xml() const
    {
        std::ostringstream out;
        out << "<creo_session current=\"" << (current ? name : "") << "\"";
        if (mode != 0) {
            out << " mode=\"" << mode << "\"";
        }
        out << "><model name=\"" << name << "\" type=\"" << type << "\" verstamp=\"1\"";
        if (!unit.empty()) {
            out << " length_unit=\"" << unit << "\"";
        }
        out << ">"
            << "<current_view matrix=\"0 0 -1 0  0 1 0 0  1 0 0 0  5 6 7 1\"/>"
            << "<saved_view name=\"FRONT\" matrix=\"1 0 0 0  0 1 0 0  0 0 1 0  0 0 0 1\"/>"
            << "<saved_view name=\"TOP\" matrix=\"1 0 0 0  0 0 -1 0  0 1 0 0  0 0 0 1\"/>"
            << "</model></creo_session>";
        return out.str();
    }
};

// The simulated host with the built plug-in, started on the fixture.
inline std::unique_ptr<sim::CreoHost> startHost(const std::string& fixtureXml)
{
    auto host = std::make_unique<sim::CreoHost>(ZV_CREO_PLUGIN, ZV_SOURCE_ROOT);
    host->loadModelText(fixtureXml);
    EXPECT_EQ(host->initialize(), 0);
    return host;
}

// The bundled gearbox (sim/creo_host/samples/gearbox.xml) with the sample's
// own user-script lines for that script ("export", "render"), started.
inline std::unique_ptr<sim::CreoHost> startGearboxSample(const std::string& script)
{
    const std::string samples = std::string(ZV_SOURCE_ROOT) + "/sim/creo_host/samples/";
    auto host = std::make_unique<sim::CreoHost>(ZV_CREO_PLUGIN, ZV_SOURCE_ROOT);
    host->loadModel(samples + "gearbox.xml");
    std::string error;
    EXPECT_TRUE(host->script().load(samples + "gearbox_" + script + ".txt", error)) << error;
    EXPECT_EQ(host->initialize(), 0);
    return host;
}

// Runs the Export command, answering the save dialog with the path and the
// finishing dialog with OK. Returns the finishing dialog's text.
inline std::string runExport(sim::CreoHost& host, const std::string& path)
{
    host.script().answerSaveDialog(path);
    host.script().dialog("ExportFinished").press("ExportOk");
    EXPECT_EQ(host.runCommand("ZV8_Plugin_Export"), 0);
    const sim::Dialog* finished = host.lastDialog("ExportFinished");
    if (finished == nullptr || finished->component("ExportFinishedLabel") == nullptr) {
        ADD_FAILURE() << "no ExportFinished dialog";
        return std::string();
    }
    return finished->component("ExportFinishedLabel")->attribute("text");
}

const char* const kFinishedText = "The export to Zelvane has finished.";
const char* const kFailedText = "The export failed: the scene file could not be written.";

// A statement's value as text: on/off, numbers as "%g" writes them.
inline std::string valueText(const scenereader::Value& value)
{
    if (value.type == scenereader::ValueType::Bool) {
        return value.boolean ? "on" : "off";
    }
    std::string text;
    for (double number : value.doubles()) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%g", number);
        text += (text.empty() ? "" : " ") + std::string(buffer);
    }
    return text;
}

inline std::string numberText(double number)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", number);
    return buffer;
}

typedef std::vector<std::pair<std::string, std::string>> OptionList;

// The import options block "tnxrtopt.so" of a scene, in written order.
inline OptionList importOptions(const scenereader::Scene& scene)
{
    OptionList options;
    const scenereader::Node* load = scene.find("load", "tnxrtopt.so");
    if (load == nullptr) {
        ADD_FAILURE() << "no load block \"tnxrtopt.so\"";
        return options;
    }
    for (const scenereader::Param& param : load->params) {
        options.emplace_back(param.name, valueText(param.value));
    }
    return options;
}

// The options a request writes, in the node's order.
inline OptionList expectedOptions(int upAxis, const std::string& meterScale, bool snapToGround, bool adjustCamera,
                                  bool adjustEnvironment)
{
    auto onOff = [](bool on) { return std::string(on ? "on" : "off"); };
    return {
        {"import_mode", "on"},
        {"import_merge_groups", "off"},
        {"import_merge_objects", "off"},
        {"import_up_vector", std::to_string(upAxis)},
        {"meter_scale", meterScale},
        {"import_keep_original", "on"},
        {"import_center_geometry", "on"},
        {"import_snap_to_ground", onOff(snapToGround)},
        {"import_adjust_camera", onOff(adjustCamera)},
        {"import_adjust_environment", onOff(adjustEnvironment)},
        {"ext", "off"},
    };
}

// Names of the cameras directly inside a group, in order.
inline std::vector<std::string> cameraNames(const scenereader::Node& group)
{
    std::vector<std::string> names;
    for (const scenereader::Node* camera : group.childrenOf("camera")) {
        names.push_back(camera->name);
    }
    return names;
}

}  // namespace requesttest
