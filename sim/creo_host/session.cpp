/*
 * Loads fixture files into the session and answers questions about its models, mode and saved
 * views. A new fixture replaces the models and session areas, but replaced models move to retired_
 * instead of being destroyed, so handles given out earlier still point at live objects and isModel
 * still accepts them, while find searches only the current models.
 */
#include "session.h"

#include <stdexcept>

#include "fixture_reader.h"
#include "input_file.h"

namespace sim {

void Session::loadFixture(const std::string& path)
{
    std::string content;
    if (!readWholeFile(path, content))
        throw std::runtime_error("fixture: cannot read " + path);
    const std::size_t slash = path.find_last_of("/\\");
    // The folder is the text before the last slash or backslash, with "/" kept for a path like
    // "/a.xml"; a bare name such as "a.xml" gives an empty folder.
    parseFixture(content, slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash));
}

void Session::parseFixture(const std::string& xml, const std::string& folder)
{
    // If readFixture throws, nothing has been replaced yet and the session keeps its previous
    // content.
    FixtureContent content = readFixture(xml, folder);
    replaceModels(std::move(content.models), content.current, content.mode);
    replaceAreas(std::move(content.areas));
}

void Session::replaceModels(std::vector<std::unique_ptr<Model>> models, Model* current, int mode)
{
    for (auto& m : models_)
        retired_.push_back(std::move(m));
    models_ = std::move(models);
    current_ = current;
    mode_ = mode;
}

Model* Session::find(const std::string& name) const
{
    for (const auto& m : models_)
        if (m->name == name)
            return m.get();
    return nullptr;
}

int Session::mode() const
{
    // A non-negative mode from the fixture wins; otherwise no current model gives 0, an assembly
    // gives assembly mode and any other type, a drawing included, gives part mode.
    if (mode_ >= 0)
        return mode_;
    if (current_ == nullptr)
        return 0;
    return current_->type == PRO_MDL_ASSEMBLY ? PRO_MODE_ASSEMBLY : PRO_MODE_PART;
}

bool Session::isModel(ProMdl handle) const
{
    for (const auto& m : models_)
        if (handleOf(m.get()) == handle)
            return true;
    for (const auto& m : retired_)
        if (handleOf(m.get()) == handle)
            return true;
    return false;
}

SavedView* Session::view(Model& model, ProView handle) const
{
    // A view handle is the SavedView's address, and only this model's views are searched, so a
    // handle from another model gives null.
    for (const auto& v : model.savedViews)
        if (reinterpret_cast<ProView>(v.get()) == handle)
            return v.get();
    return nullptr;
}

}  // namespace sim
