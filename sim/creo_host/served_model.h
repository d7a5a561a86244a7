// One model the simulated host serves, with the data each area of the host
// keeps for it; the session (session.h) holds the models, the fixture reader
// (fixture_reader.h) builds them.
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
    T& area()
    {
        std::unique_ptr<ModelArea>& slot = areas_[std::type_index(typeid(T))];
        if (!slot)
            slot.reset(new T());
        return static_cast<T&>(*slot);
    }
    // The data of one area, or null when there is none.
    template <typename T>
    const T* findArea() const
    {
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

inline Model* modelOf(ProMdl handle) { return reinterpret_cast<Model*>(handle); }
inline ProMdl handleOf(Model* model) { return reinterpret_cast<ProMdl>(model); }

}  // namespace sim
