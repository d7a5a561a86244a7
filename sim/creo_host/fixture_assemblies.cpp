// Fixture readers of the assembly area. Inside a <model>:
//
//   <component id="12" model="crank"        model: the component's model, any model
//              placement="16 numbers"       of the fixture (absent: the host cannot
//              type="component"             give it); placement: in the coordinates
//              status="active"              of the assembly that holds it, default
//              layers="..." layer_status="1"/>   the identity; the other attributes
//                                           as for <feature>, the type defaulting to
//                                           component (1000)
//   <simprep id="3" name="LIGHT"            id: -1 for the master representation;
//            default="exclude">             default: reverse (1) | include (2) |
//                                           exclude (3) or a number; default include
//     <item path="12 21" action="exclude"/> path: component ids from this model down,
//                                           empty for the model itself, "none" for an
//                                           item naming no component (length -1);
//                                           action: as default; count: a path length
//                                           the host reports instead of the path's
//                                           own (data the plug-in must not trust)
//   </simprep>
//
// Components are features and are visited in fixture order among them. A
// model may not hold itself through its components.
#include "fixture_features.h"
#include "host_assembly_data.h"

#include <functional>
#include <set>
#include <stdexcept>

namespace sim {

namespace {

const std::map<std::string, int>& simprepActions()
{
    static const std::map<std::string, int> names = {{"reverse", PRO_SIMPREP_ACTION_REVERSE},
                                                     {"include", PRO_SIMPREP_ACTION_INCLUDE},
                                                     {"exclude", PRO_SIMPREP_ACTION_EXCLUDE}};
    return names;
}

// Refuses a model that holds itself through its components.
void checkNoCycles(FixtureBuild& build)
{
    std::set<const Model*> done;
    std::function<void(const Model*, std::vector<const Model*>&)> visit = [&](const Model* model,
                                                                              std::vector<const Model*>& chain) {
        for (const Model* m : chain)
            if (m == model)
                throw std::runtime_error("fixture: model " + model->name + " holds itself");
        if (done.count(model) != 0)
            return;
        chain.push_back(model);
        for (const Feature& f : model->features)
            if (f.componentModel != nullptr)
                visit(f.componentModel, chain);
        chain.pop_back();
        done.insert(model);
    };
    for (const auto& model : build.models()) {
        std::vector<const Model*> chain;
        visit(model.get(), chain);
    }
}

void readComponent(const FixtureElement& e, Model& model, FixtureBuild& build)
{
    e.allowAttributes({"id", "model", "placement", "type", "status", "layers", "layer_status"});
    Feature& feature = readFeature(e, model, PRO_FEAT_COMPONENT);
    feature.component = true;
    if (e.has("placement"))
        feature.placement = e.matrix("placement");
    if (!e.has("model"))
        return;
    // The model may come later in the fixture.
    std::string name = e.required("model");
    Model* holder = &model;
    int id = feature.id;
    int line = e.line();
    build.afterwards([&build, holder, id, name, line] {
        Model* component = build.findModel(name);
        if (component == nullptr)
            throw std::runtime_error("fixture line " + std::to_string(line) + ": <component>: no model " + name);
        holder->feature(id)->componentModel = component;
    });
    build.lastly("assemblies: no model holds itself", [&build] { checkNoCycles(build); });
}

void readSimprep(const FixtureElement& e, Model& model, FixtureBuild&)
{
    e.allowAttributes({"id", "name", "default"});
    Simprep simprep;
    if (!e.has("id"))
        e.fail("needs an id");
    simprep.id = e.integer("id", 0);
    simprep.name = e.required("name");
    simprep.defaultAction = e.integerOrName("default", simprepActions(), PRO_SIMPREP_ACTION_INCLUDE);
    AssemblyArea& area = model.area<AssemblyArea>();
    for (const Simprep& other : area.simpreps)
        if (other.id == simprep.id || other.name == simprep.name)
            e.fail("two representations with that id or name");
    for (const FixtureElement& child : e.children()) {
        if (child.name() != "item")
            child.fail("unknown element in a representation");
        child.allowAttributes({"path", "action", "count"});
        if (!child.has("path"))
            child.fail("needs a path");
        SimprepItem item;
        if (child.text("path") == "none") {
            item.pathCount = -1;
        } else {
            item.path = child.integers("path");
            if (item.path.size() > static_cast<std::size_t>(PRO_COMPONENT_PATH_MAX_DEPTH))
                child.fail("a path holds at most 25 ids");
            item.pathCount = static_cast<int>(item.path.size());
        }
        item.pathCount = child.integer("count", item.pathCount);
        item.action.actionType = child.integerOrName("action", simprepActions(), PRO_SIMPREP_ACTION_INCLUDE);
        simprep.items.push_back(item);
    }
    area.simpreps.push_back(simprep);
}

}  // namespace

void registerAssemblyReaders(FixtureReaders& readers)
{
    readers.addModelElement("component", readComponent);
    readers.addModelElement("simprep", readSimprep);
}

}  // namespace sim
