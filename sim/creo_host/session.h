// The session of the simulated host: the models it serves (served_model.h),
// read from a fixture file (the format: fixture_reader.h and the
// fixture_*.cpp files, one per area), the current model and the mode.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "served_model.h"

namespace sim {

class Session {
public:
    // Replaces the served models. Models handed out before stay valid (the
    // plug-in may still hold them) but are no longer served. Throws
    // std::runtime_error naming the problem and its line.
    void loadFixture(const std::string& path);
    // folder: where the fixture's relative paths start (the fixture file's
    // folder); empty: the working folder.
    void parseFixture(const std::string& xml, const std::string& folder = std::string());
    // The models read, the current one and the mode (-1: by the model).
    void replaceModels(std::vector<std::unique_ptr<Model>> models, Model* current, int mode);
    // What the areas read for the whole session.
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

}  // namespace sim
