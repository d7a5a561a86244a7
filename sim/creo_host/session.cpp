#include "session.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/text.h"

namespace sim {

namespace {

[[noreturn]] void fail(const std::string& message) { throw std::runtime_error("fixture: " + message); }

Matrix16 parseMatrix(const char* text, const std::string& where) {
    Matrix16 matrix{};
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    for (double& value : matrix)
        if (!(in >> value)) fail(where + ": a matrix needs 16 numbers");
    std::string extra;
    if (in >> extra) fail(where + ": a matrix needs exactly 16 numbers");
    return matrix;
}

void checkAttributes(const tinyxml2::XMLElement* element, std::initializer_list<const char*> known) {
    for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next()) {
        bool found = false;
        for (const char* name : known) found = found || std::string(a->Name()) == name;
        if (!found) fail(std::string("unknown attribute '") + a->Name() + "' on <" + element->Name() + ">");
    }
}

}  // namespace

void Session::loadFixture(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) fail("cannot read " + path);
    std::ostringstream content;
    content << file.rdbuf();
    parseFixture(content.str());
}

void Session::parseFixture(const std::string& xml) {
    tinyxml2::XMLDocument document;
    if (document.Parse(xml.c_str(), xml.size()) != tinyxml2::XML_SUCCESS)
        fail(std::string("not well-formed: ") + (document.ErrorStr() ? document.ErrorStr() : "error"));
    const tinyxml2::XMLElement* root = document.RootElement();
    if (root == nullptr || std::string(root->Name()) != "creo_session") fail("the root element must be <creo_session>");
    checkAttributes(root, {"current", "mode"});

    std::vector<std::unique_ptr<Model>> models;
    for (const tinyxml2::XMLElement* e = root->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
        if (std::string(e->Name()) != "model") fail(std::string("unknown element <") + e->Name() + ">");
        checkAttributes(e, {"name", "type", "length_unit", "unit_system", "verstamp"});
        auto model = std::make_unique<Model>();
        const char* name = e->Attribute("name");
        if (name == nullptr || name[0] == '\0') fail("a <model> needs a name");
        model->name = name;
        for (const auto& other : models)
            if (other->name == model->name) fail("two models named " + model->name);
        std::string where = "model " + model->name;
        std::string type = e->Attribute("type") ? e->Attribute("type") : "part";
        if (type == "part") model->type = PRO_MDL_PART;
        else if (type == "assembly") model->type = PRO_MDL_ASSEMBLY;
        else fail(where + ": type must be part or assembly");
        if (const char* unit = e->Attribute("length_unit")) {
            model->hasLengthUnit = true;
            model->lengthUnit = unit;
        }
        model->unitSystem = e->Attribute("unit_system") ? e->Attribute("unit_system") : "";
        model->verstamp = newVerstamp(e->Attribute("verstamp") ? e->Attribute("verstamp") : "");
        for (const tinyxml2::XMLElement* c = e->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
            std::string kind = c->Name();
            if (kind == "current_view") {
                checkAttributes(c, {"matrix"});
                if (model->hasCurrentView) fail(where + ": two current views");
                if (!c->Attribute("matrix")) fail(where + ": <current_view> needs a matrix");
                model->hasCurrentView = true;
                model->currentView = parseMatrix(c->Attribute("matrix"), where + " current view");
            } else if (kind == "saved_view") {
                checkAttributes(c, {"name", "matrix"});
                auto view = std::make_unique<SavedView>();
                const char* viewName = c->Attribute("name");
                if (viewName == nullptr || viewName[0] == '\0') fail(where + ": a <saved_view> needs a name");
                view->name = platform::utf8ToWide(viewName);
                if (const char* matrix = c->Attribute("matrix")) {
                    view->hasMatrix = true;
                    view->matrix = parseMatrix(matrix, where + " view " + viewName);
                }
                model->savedViews.push_back(std::move(view));
            } else {
                fail(where + ": unknown element <" + kind + ">");
            }
        }
        models.push_back(std::move(model));
    }

    Model* current = nullptr;
    if (const char* currentName = root->Attribute("current")) {
        if (currentName[0] != '\0') {
            for (const auto& m : models)
                if (m->name == currentName) current = m.get();
            if (current == nullptr) fail(std::string("the current model ") + currentName + " is not defined");
        }
    }
    int mode = -1;
    if (const char* modeText = root->Attribute("mode")) {
        char* end = nullptr;
        long value = std::strtol(modeText, &end, 10);
        if (end == modeText || *end != '\0') fail("mode must be an integer");
        mode = static_cast<int>(value);
    }

    for (auto& m : models_) retired_.push_back(std::move(m));
    models_ = std::move(models);
    current_ = current;
    mode_ = mode;
}

Model* Session::find(const std::string& name) const {
    for (const auto& m : models_)
        if (m->name == name) return m.get();
    return nullptr;
}

int Session::mode() const {
    if (mode_ >= 0) return mode_;
    if (current_ == nullptr) return 0;
    return current_->type == PRO_MDL_ASSEMBLY ? PRO_MODE_ASSEMBLY : PRO_MODE_PART;
}

Verstamp* Session::newVerstamp(const std::string& value) {
    stamps_.push_back(std::make_unique<Verstamp>(Verstamp{value}));
    return stamps_.back().get();
}

bool Session::isModel(ProMdl handle) const {
    for (const auto& m : models_)
        if (handleOf(m.get()) == handle) return true;
    for (const auto& m : retired_)
        if (handleOf(m.get()) == handle) return true;
    return false;
}

bool Session::isVerstamp(ProVerstamp handle) const {
    for (const auto& s : stamps_)
        if (reinterpret_cast<ProVerstamp>(s.get()) == handle) return true;
    return false;
}

SavedView* Session::view(Model& model, ProView handle) const {
    for (const auto& v : model.savedViews)
        if (reinterpret_cast<ProView>(v.get()) == handle) return v.get();
    return nullptr;
}

}  // namespace sim
