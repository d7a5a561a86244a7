// Reading a fixture file (XML) into the models the simulated host serves.
//
// The reader is strict: an unknown element or attribute, a missing or
// malformed value is an error naming its line. It knows the frame only (the
// root <creo_session>, its <model> elements and their basic attributes);
// every other element and attribute of a <model> is read by the area of the
// host that serves it, which registers its readers in a file of its own:
//
//   fixture_session.cpp         the session, models and views
//   fixture_features.cpp        features and layers
//   fixture_assemblies.cpp      assembly components, simplified representations
//   fixture_geometry.cpp        surfaces, quilts, facet sets
//   fixture_appearances.cpp     appearances and textures
//   fixture_interface_data.cpp  interface data
//
// An area may also read elements of <creo_session> itself that hold what is
// the whole session's (the host's default appearance, texture folders); they
// may stand before, between or after the models.
//
// A reader that refers to something read later (another model, a layer)
// leaves a check that runs once every model is read (FixtureBuild::afterwards).
#pragma once

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "served_model.h"

namespace tinyxml2 {
class XMLElement;
}

namespace sim {

// One element of the fixture, with its line for messages. Every accessor
// that finds a value it cannot use throws std::runtime_error naming the line.
class FixtureElement {
public:
    explicit FixtureElement(const tinyxml2::XMLElement& element) : element_(&element) {}

    std::string name() const;
    int line() const;
    [[noreturn]] void fail(const std::string& message) const;

    // Attributes other than these are errors.
    void allowAttributes(std::initializer_list<const char*> names) const;
    void allowAttributes(const std::vector<std::string>& names) const;
    bool has(const char* attribute) const;
    // The attribute's text; `fallback` when absent.
    std::string text(const char* attribute, const std::string& fallback = std::string()) const;
    // A present, non-empty attribute.
    std::string required(const char* attribute) const;
    // A whole number (decimal, optional sign); `fallback` when absent.
    int integer(const char* attribute, int fallback) const;
    // A whole number or one of the names in `names`; `fallback` when absent.
    int integerOrName(const char* attribute, const std::map<std::string, int>& names, int fallback) const;
    // Whitespace-separated whole numbers or words; empty when absent.
    std::vector<int> integers(const char* attribute) const;
    std::vector<std::string> words(const char* attribute) const;
    // Whitespace-separated finite numbers; empty when absent.
    std::vector<double> numbers(const char* attribute) const;
    // 16 numbers, row-major, points as row vectors, translation in row 4.
    Matrix16 matrix(const char* attribute) const;

    // Child elements, in order.
    std::vector<FixtureElement> children() const;

private:
    const tinyxml2::XMLElement* element_;
};

// What the readers fill while one fixture is read.
class FixtureBuild {
public:
    explicit FixtureBuild(const std::string& folder) : folder_(folder) {}

    // The models read so far, in fixture order.
    std::vector<std::unique_ptr<Model>>& models() { return models_; }
    Model* findModel(const std::string& name) const;
    // The session-wide data read so far; the session takes it over when the
    // whole fixture has been read.
    AreaData& sessionAreas() { return sessionAreas_; }
    // A path of the fixture: absolute as it stands, else from the fixture's folder.
    std::string resolvePath(const std::string& path) const;

    // Runs `check` once every model is read; it throws to refuse the fixture.
    void afterwards(std::function<void()> check) { checks_.push_back(std::move(check)); }
    // Runs `check` once after every `afterwards` check, however often it is
    // asked for under `key` (a check of the whole session).
    void lastly(const std::string& key, std::function<void()> check) { lastChecks_.emplace(key, std::move(check)); }
    void runChecks();

private:
    std::string folder_;
    AreaData sessionAreas_;
    std::vector<std::unique_ptr<Model>> models_;
    std::vector<std::function<void()>> checks_;
    std::map<std::string, std::function<void()>> lastChecks_;
};

// Reads one child element of a <model>, or one attribute of it.
typedef std::function<void(const FixtureElement& element, Model& model, FixtureBuild& build)> ModelElementReader;
typedef std::function<void(const FixtureElement& modelElement, Model& model, FixtureBuild& build)> ModelAttributeReader;
// Reads one child element of <creo_session> other than <model>.
typedef std::function<void(const FixtureElement& element, FixtureBuild& build)> SessionElementReader;

class FixtureReaders {
public:
    // A reader for <element> inside <model>; an element name is read by one area.
    void addModelElement(const std::string& element, ModelElementReader reader);
    // A further attribute of <model>, read after the basic ones.
    void addModelAttribute(const std::string& attribute, ModelAttributeReader reader);

    // A reader for <element> inside <creo_session>.
    void addSessionElement(const std::string& element, SessionElementReader reader);

    const ModelElementReader* elementReader(const std::string& element) const;
    const std::map<std::string, ModelAttributeReader>& attributeReaders() const { return attributes_; }
    const SessionElementReader* sessionElementReader(const std::string& element) const;

private:
    std::map<std::string, SessionElementReader> sessionElements_;
    std::map<std::string, ModelElementReader> elements_;
    std::map<std::string, ModelAttributeReader> attributes_;
};

// Every area's readers; the registrations below one by one.
const FixtureReaders& fixtureReaders();
void registerSessionReaders(FixtureReaders& readers);
void registerFeatureReaders(FixtureReaders& readers);
void registerAssemblyReaders(FixtureReaders& readers);
void registerGeometryReaders(FixtureReaders& readers);
void registerAppearanceReaders(FixtureReaders& readers);
void registerInterfaceDataReaders(FixtureReaders& readers);

// What one fixture holds, for the session to take over (Session::parseFixture).
struct FixtureContent {
    std::vector<std::unique_ptr<Model>> models;  // in fixture order
    Model* current = nullptr;                    // one of `models`, or null
    int mode = -1;                               // -1: by the current model
    AreaData areas;                              // the areas' session-wide data
};

// Reads a whole fixture text; relative paths in it start at `folder` (empty:
// the working folder). Throws std::runtime_error naming the problem and its line.
FixtureContent readFixture(const std::string& xml, const std::string& folder);

}  // namespace sim
