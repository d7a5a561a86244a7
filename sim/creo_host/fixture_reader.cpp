// The frame of a fixture (<creo_session> and its <model> elements) and the
// checked access to elements and attributes every area's reader uses.
#include "fixture_reader.h"

#include <tinyxml2.h>

#include "platform/files.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace sim {

std::string FixtureElement::name() const { return element_->Name(); }
int FixtureElement::line() const { return element_->GetLineNum(); }

void FixtureElement::fail(const std::string& message) const
{
    throw std::runtime_error("fixture line " + std::to_string(line()) + ": <" + name() + ">: " + message);
}

void FixtureElement::allowAttributes(std::initializer_list<const char*> names) const
{
    allowAttributes(std::vector<std::string>(names.begin(), names.end()));
}

// Each attribute the element carries must equal one of the names. The first one that matches none
// fails, so an attribute no reader knows about never passes silently.
void FixtureElement::allowAttributes(const std::vector<std::string>& names) const
{
    for (const tinyxml2::XMLAttribute* a = element_->FirstAttribute(); a != nullptr; a = a->Next()) {
        bool known = false;
        for (const std::string& allowed : names)
            known = known || allowed == a->Name();
        if (!known)
            fail(std::string("unknown attribute '") + a->Name() + "'");
    }
}

bool FixtureElement::has(const char* attribute) const { return element_->Attribute(attribute) != nullptr; }

std::string FixtureElement::text(const char* attribute, const std::string& fallback) const
{
    const char* value = element_->Attribute(attribute);
    return value != nullptr ? std::string(value) : fallback;
}

// Absent and present-but-empty fail alike, since text yields an empty fallback for a missing
// attribute.
std::string FixtureElement::required(const char* attribute) const
{
    std::string value = text(attribute);
    if (value.empty())
        fail(std::string("needs ") + attribute);
    return value;
}

namespace {

// Turns decimal text into an int. strtol skips leading whitespace and takes an optional sign, but
// nothing may follow the digits: "12" and "-3" pass, while "12 " and "1.5" fail. errno and the INT
// bounds catch values too large for long or int. value is written only on success.
bool parseWhole(const std::string& text, int& value)
{
    if (text.empty())
        return false;
    // strtol reports out-of-range only by setting errno, so errno is cleared first.
    errno = 0;
    char* end = nullptr;
    long number = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || errno != 0 || number < INT_MIN || number > INT_MAX)
        return false;
    value = static_cast<int>(number);
    return true;
}

}  // namespace

// An absent attribute gives the fallback without parsing. A present one that is empty or not whole
// fails rather than falling back.
int FixtureElement::integer(const char* attribute, int fallback) const
{
    if (!has(attribute))
        return fallback;
    int value = 0;
    if (!parseWhole(text(attribute), value))
        fail(std::string(attribute) + " must be a whole number");
    return value;
}

int FixtureElement::integerOrName(const char* attribute, const std::map<std::string, int>& names, int fallback) const
{
    if (!has(attribute))
        return fallback;
    std::string value = text(attribute);
    // Names are looked up before numbers, so a name shadows the number it would parse as.
    auto it = names.find(value);
    if (it != names.end())
        return it->second;
    int number = 0;
    if (!parseWhole(value, number)) {
        // The error lists the names in the map's key order. For example, names {"last": -1,
        // "first": 0} give "one of first, last".
        std::string known;
        for (const auto& n : names)
            known += (known.empty() ? "" : ", ") + n.first;
        fail(std::string(attribute) + " must be a whole number or one of " + known);
    }
    return number;
}

// Each whitespace-separated word must be whole on its own, so "1 2 x" fails on the third word. An
// absent or blank attribute gives an empty vector.
std::vector<int> FixtureElement::integers(const char* attribute) const
{
    std::vector<int> values;
    for (const std::string& word : words(attribute)) {
        int value = 0;
        if (!parseWhole(word, value))
            fail(std::string(attribute) + " must hold whole numbers");
        values.push_back(value);
    }
    return values;
}

std::vector<std::string> FixtureElement::words(const char* attribute) const
{
    std::vector<std::string> values;
    std::istringstream in(text(attribute));
    std::string word;
    while (in >> word)
        values.push_back(word);
    return values;
}

std::vector<double> FixtureElement::numbers(const char* attribute) const
{
    std::vector<double> values;
    for (const std::string& word : words(attribute)) {
        // Each word is parsed alone in the classic locale, so the decimal point is '.' whatever
        // the global locale is. Reading one more char catches trailing text such as "1.5x", and
        // isfinite turns away values that are not finite.
        std::istringstream in(word);
        in.imbue(std::locale::classic());
        double value = 0.0;
        char extra = 0;
        if (!(in >> value) || (in >> extra) || !std::isfinite(value))
            fail(std::string(attribute) + " must hold finite numbers");
        values.push_back(value);
    }
    return values;
}

// Reads straight from the attribute text rather than through words, filling the row-major array in
// order. Fewer than 16 numbers fail at the first missing one, and any further token fails, so
// exactly 16 are accepted.
Matrix16 FixtureElement::matrix(const char* attribute) const
{
    Matrix16 matrix{};
    std::istringstream in(text(attribute));
    in.imbue(std::locale::classic());
    for (double& value : matrix)
        if (!(in >> value))
            fail(std::string(attribute) + ": a matrix needs 16 numbers");
    std::string extra;
    if (in >> extra)
        fail(std::string(attribute) + ": a matrix needs exactly 16 numbers");
    return matrix;
}

// Wraps each child element in document order. The wrappers point into the tinyxml2 document, which
// must outlive them.
std::vector<FixtureElement> FixtureElement::children() const
{
    std::vector<FixtureElement> result;
    for (const tinyxml2::XMLElement* c = element_->FirstChildElement(); c != nullptr; c = c->NextSiblingElement())
        result.emplace_back(*c);
    return result;
}

// Linear search that returns the first match. readModel refuses duplicate names, so any match is
// unique, and a model still being read is not yet in the list.
Model* FixtureBuild::findModel(const std::string& name) const
{
    for (const auto& m : models_)
        if (m->name == name)
            return m.get();
    return nullptr;
}

// With folder "fixtures", an absolute path is returned unchanged and "tex/a.png" is joined under
// "fixtures". An empty folder leaves every path as written, relative to the working folder.
std::string FixtureBuild::resolvePath(const std::string& path) const
{
    return folder_.empty() || platform::isAbsolutePath(path) ? path : platform::joinPath(folder_, path);
}

// The afterwards checks run first, in the order they were added. Then the lastly checks run once
// per key, in the map's key order. emplace keeps an existing entry, so the check kept under a key
// is the first one registered for it. A throwing check stops the rest.
void FixtureBuild::runChecks()
{
    for (auto& check : checks_)
        check();
    for (auto& check : lastChecks_)
        check.second();
}

// Registering a name again replaces the earlier reader, here and in the two functions below, so
// the later registration wins.
void FixtureReaders::addModelElement(const std::string& element, ModelElementReader reader)
{
    elements_[element] = std::move(reader);
}

void FixtureReaders::addModelAttribute(const std::string& attribute, ModelAttributeReader reader)
{
    attributes_[attribute] = std::move(reader);
}

void FixtureReaders::addSessionElement(const std::string& element, SessionElementReader reader)
{
    sessionElements_[element] = std::move(reader);
}

// Null for a name that no area registered; readFixture turns that into an "unknown element"
// failure.
const SessionElementReader* FixtureReaders::sessionElementReader(const std::string& element) const
{
    auto it = sessionElements_.find(element);
    return it == sessionElements_.end() ? nullptr : &it->second;
}

const ModelElementReader* FixtureReaders::elementReader(const std::string& element) const
{
    auto it = elements_.find(element);
    return it == elements_.end() ? nullptr : &it->second;
}

// The table is built once, on the first call, as a function-local static, with each area
// registering into it in this order. Later calls return the same table.
const FixtureReaders& fixtureReaders()
{
    static const FixtureReaders readers = [] {
        FixtureReaders all;
        registerSessionReaders(all);
        registerFeatureReaders(all);
        registerAssemblyReaders(all);
        registerGeometryReaders(all);
        registerAppearanceReaders(all);
        registerInterfaceDataReaders(all);
        return all;
    }();
    return readers;
}

namespace {

// For faults that have no element to name, so the message carries no line.
[[noreturn]] void failDocument(const std::string& message) { throw std::runtime_error("fixture: " + message); }

// The allowed attributes are "name" plus every registered attribute reader's name. Once the name
// is checked unique, attribute readers run only for attributes present, in the map's key order
// rather than document order. Each child element then goes to its registered reader, in document
// order. The model joins the build's list only at the end, so its readers see only earlier models
// and must defer references to later ones with afterwards. If anything throws, the unique_ptr
// frees the partial model.
void readModel(const FixtureElement& element, FixtureBuild& build)
{
    const FixtureReaders& readers = fixtureReaders();
    std::vector<std::string> attributes = {"name"};
    for (const auto& a : readers.attributeReaders())
        attributes.push_back(a.first);
    element.allowAttributes(attributes);

    auto model = std::make_unique<Model>();
    model->name = element.required("name");
    if (build.findModel(model->name) != nullptr)
        element.fail("two models named " + model->name);
    for (const auto& a : readers.attributeReaders())
        if (element.has(a.first.c_str()))
            a.second(element, *model, build);
    for (const FixtureElement& child : element.children()) {
        const ModelElementReader* reader = readers.elementReader(child.name());
        if (reader == nullptr)
            child.fail("unknown element in model " + model->name);
        (*reader)(child, *model, build);
    }
    build.models().push_back(std::move(model));
}

}  // namespace

FixtureContent readFixture(const std::string& xml, const std::string& folder)
{
    tinyxml2::XMLDocument document;
    if (document.Parse(xml.c_str(), xml.size()) != tinyxml2::XML_SUCCESS)
        failDocument(std::string("not well-formed: ") + (document.ErrorStr() ? document.ErrorStr() : "error"));
    const tinyxml2::XMLElement* rootElement = document.RootElement();
    if (rootElement == nullptr || std::string(rootElement->Name()) != "creo_session")
        failDocument("the root element must be <creo_session>");
    FixtureElement root(*rootElement);
    // Only current and mode are allowed on the root. Children are handled in document order,
    // <model> by the frame and anything else by a session reader, so session elements may stand
    // anywhere among the models.
    root.allowAttributes({"current", "mode"});

    FixtureBuild build(folder);
    for (const FixtureElement& child : root.children()) {
        if (child.name() == "model") {
            readModel(child, build);
            continue;
        }
        const SessionElementReader* reader = fixtureReaders().sessionElementReader(child.name());
        if (reader == nullptr)
            child.fail("unknown element");
        (*reader)(child, build);
    }
    // The checks run after every child has been read, so references to later models can resolve.
    // The current model is looked up after them.
    build.runChecks();

    Model* current = nullptr;
    std::string currentName = root.text("current");
    // An absent or empty current means no current model; a name that matches no model fails.
    if (!currentName.empty()) {
        current = build.findModel(currentName);
        if (current == nullptr)
            root.fail("the current model " + currentName + " is not defined");
    }
    FixtureContent content;
    // mode defaults to -1 when absent; a present mode must be a whole number.
    content.mode = root.integer("mode", -1);
    content.current = current;
    // The models and session data are moved out of the build, which is discarded on return.
    content.models = std::move(build.models());
    content.areas = std::move(build.sessionAreas());
    return content;
}

}  // namespace sim
