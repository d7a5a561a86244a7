// The models the simulated host serves, read from a fixture file (the format:
// fixture_reader.h and the fixture_*.cpp files, one per area).
//
// Matrices are row-major, points as row vectors, translation in the fourth row.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "model_features.h"
#include "host/pro_types.h"

namespace sim {

using Matrix16 = std::array<double, 16>;

// Model types of this host besides part and assembly.
enum : int { kModelTypeDrawing = 3 };

struct SavedView {
    std::wstring name;
    bool hasMatrix = false;
    Matrix16 matrix{};
};

// What an area of the host (geometry, appearances, interface data, ...) keeps
// for a model or for the whole session; each area derives its own and reaches
// it with area<T>() on the model (Model) or on the session (Session::areas).
struct ModelArea {
    virtual ~ModelArea() = default;
};

// The areas' data of one model or of the session, each created empty on first use.
class AreaData {
public:
    template <typename T>
    T& area() {
        std::unique_ptr<ModelArea>& slot = areas_[std::type_index(typeid(T))];
        if (!slot) slot.reset(new T());
        return static_cast<T&>(*slot);
    }
    // The data of one area, or null when there is none.
    template <typename T>
    const T* findArea() const {
        auto it = areas_.find(std::type_index(typeid(T)));
        return it == areas_.end() ? nullptr : static_cast<const T*>(it->second.get());
    }

private:
    std::map<std::type_index, std::unique_ptr<ModelArea>> areas_;
};

struct Model : AreaData {
    std::string name;  // UTF-8
    int type = PRO_MDL_PART;
    bool hasLengthUnit = false;
    std::string lengthUnit;
    std::string unitSystem;
    // The model's version; ProMdlVerstampGet hands out a stamp record holding
    // it, and stamps with equal texts are equal.
    std::string verstamp;
    bool hasCurrentView = false;
    Matrix16 currentView{};
    std::vector<std::unique_ptr<SavedView>> savedViews;
    std::vector<Feature> features;  // in the host's visit order
    std::vector<Layer> layers;      // in fixture order
    // Item status by layer item (ProLayeritemStatusGet); 1 when not listed.
    std::map<LayerItemKey, int> layerItemStatus;

    Feature* feature(int id);
    Layer* layer(const std::string& layerName);
};

class Session {
public:
    // Replaces the served models. Models handed out before stay valid (the
    // plug-in may still hold them) but are no longer served. Throws
    // std::runtime_error naming the problem and its line.
    void loadFixture(const std::string& path);
    // folder: where the fixture's relative paths start (the fixture file's
    // folder); empty: the working folder.
    void parseFixture(const std::string& xml, const std::string& folder = std::string());
    // Used by the fixture reader: the models read, the current one and the mode (-1: by the model).
    void replaceModels(std::vector<std::unique_ptr<Model>> models, Model* current, int mode);
    // Used by the fixture reader: what the areas read for the whole session.
    void replaceAreas(AreaData areas) { areas_ = std::move(areas); }
    // The areas' session-wide data (the host's default appearance, ...).
    AreaData& areas() { return areas_; }
    const AreaData& areas() const { return areas_; }

    Model* current() const { return current_; }
    void setCurrent(Model* model) { current_ = model; }
    Model* find(const std::string& name) const;
    const std::vector<std::unique_ptr<Model>>& models() const { return models_; }

    // Creo's mode: the fixture's, else by the current model's type (0 without one).
    int mode() const;
    void setMode(int mode) { mode_ = mode; }

    // A changed model: stamps handed out from now on hold the new text.
    void setVerstamp(Model& model, const std::string& value) { model.verstamp = value; }

    bool isModel(ProMdl handle) const;
    SavedView* view(Model& model, ProView handle) const;

private:
    std::vector<std::unique_ptr<Model>> models_;
    std::vector<std::unique_ptr<Model>> retired_;
    Model* current_ = nullptr;
    int mode_ = -1;
    AreaData areas_;
};

inline Model* modelOf(ProMdl handle) { return reinterpret_cast<Model*>(handle); }
inline ProMdl handleOf(Model* model) { return reinterpret_cast<ProMdl>(model); }

}  // namespace sim
