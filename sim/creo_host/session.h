// The models the simulated host serves, read from a fixture file.
//
// Fixture format (XML):
//
//   <creo_session current="bracket" mode="1">      current: a model name, or
//                                                  absent/empty for no model;
//                                                  mode: optional, else 1 for a
//                                                  part and 5 for an assembly
//     <model name="bracket" type="part"            type: part | assembly
//            length_unit="mm"                      absent: the unit is unreadable
//            unit_system="millimeter Newton Second"
//            verstamp="1">                         any text; equal texts are equal stamps
//       <current_view matrix="16 numbers"/>        absent: the matrix is unreadable
//       <saved_view name="FRONT" matrix="16 numbers"/>   in listing order; without
//                                                  matrix its matrix is unreadable
//     </model>
//   </creo_session>
//
// Matrices are row-major, points as row vectors, translation in the fourth row.
#pragma once

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/pro_types.h"

namespace sim {

using Matrix16 = std::array<double, 16>;

struct Verstamp {
    std::string value;
};

struct SavedView {
    std::wstring name;
    bool hasMatrix = false;
    Matrix16 matrix{};
};

struct Model {
    std::string name;  // UTF-8
    int type = PRO_MDL_PART;
    bool hasLengthUnit = false;
    std::string lengthUnit;
    std::string unitSystem;
    Verstamp* verstamp = nullptr;
    bool hasCurrentView = false;
    Matrix16 currentView{};
    std::vector<std::unique_ptr<SavedView>> savedViews;
};

class Session {
public:
    // Replaces the served models. Models and stamps handed out before stay
    // valid (the plug-in may still hold them) but are no longer served.
    // Throws std::runtime_error naming the problem.
    void loadFixture(const std::string& path);
    void parseFixture(const std::string& xml);

    Model* current() const { return current_; }
    void setCurrent(Model* model) { current_ = model; }
    Model* find(const std::string& name) const;
    const std::vector<std::unique_ptr<Model>>& models() const { return models_; }

    // Creo's mode: the fixture's, else by the current model's type (0 without one).
    int mode() const;
    void setMode(int mode) { mode_ = mode; }

    // A new stamp object; earlier ones stay valid.
    Verstamp* newVerstamp(const std::string& value);
    void setVerstamp(Model& model, const std::string& value) { model.verstamp = newVerstamp(value); }

    bool isModel(ProMdl handle) const;
    bool isVerstamp(ProVerstamp handle) const;
    SavedView* view(Model& model, ProView handle) const;

private:
    std::vector<std::unique_ptr<Model>> models_;
    std::vector<std::unique_ptr<Model>> retired_;
    std::deque<std::unique_ptr<Verstamp>> stamps_;
    Model* current_ = nullptr;
    int mode_ = -1;
};

inline Model* modelOf(ProMdl handle) { return reinterpret_cast<Model*>(handle); }
inline ProMdl handleOf(Model* model) { return reinterpret_cast<ProMdl>(model); }

}  // namespace sim
