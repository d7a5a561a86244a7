// Fixture readers of the session area: a model's type, unit, version and views.
//
//   <creo_session current="bracket" mode="1">      current: a model name, or
//                                                  absent/empty for no model;
//                                                  mode: optional, else 1 for a
//                                                  part and 5 for an assembly
//     <model name="bracket" type="part"            type: part | assembly | drawing
//            length_unit="mm"                      absent: the unit is unreadable
//            unit_system="millimeter Newton Second"
//            verstamp="1">                         any text; equal texts are equal stamps
//       <current_view matrix="16 numbers"/>        absent: the matrix is unreadable
//       <saved_view name="FRONT" matrix="16 numbers"/>   in listing order; without
//                                                  matrix its matrix is unreadable
//     </model>
//   </creo_session>
#include "fixture_reader.h"
#include "platform/text.h"

namespace sim {

void registerSessionReaders(FixtureReaders& readers)
{
    readers.addModelAttribute("type", [](const FixtureElement& e, Model& model, FixtureBuild&) {
        std::string type = e.text("type");
        if (type == "part")
            model.type = PRO_MDL_PART;
        else if (type == "assembly")
            model.type = PRO_MDL_ASSEMBLY;
        else if (type == "drawing")
            model.type = kModelTypeDrawing;
        else
            e.fail("type must be part, assembly or drawing");
    });
    readers.addModelAttribute("length_unit", [](const FixtureElement& e, Model& model, FixtureBuild&) {
        model.hasLengthUnit = true;
        model.lengthUnit = e.text("length_unit");
    });
    readers.addModelAttribute("unit_system", [](const FixtureElement& e, Model& model, FixtureBuild&) {
        model.unitSystem = e.text("unit_system");
    });
    readers.addModelAttribute(
        "verstamp", [](const FixtureElement& e, Model& model, FixtureBuild&) { model.verstamp = e.text("verstamp"); });

    readers.addModelElement("current_view", [](const FixtureElement& e, Model& model, FixtureBuild&) {
        e.allowAttributes({"matrix"});
        if (model.hasCurrentView)
            e.fail("two current views");
        if (!e.has("matrix"))
            e.fail("needs a matrix");
        model.hasCurrentView = true;
        model.currentView = e.matrix("matrix");
    });
    readers.addModelElement("saved_view", [](const FixtureElement& e, Model& model, FixtureBuild&) {
        e.allowAttributes({"name", "matrix"});
        auto view = std::make_unique<SavedView>();
        view->name = platform::utf8ToWide(e.required("name"));
        if (e.has("matrix")) {
            view->hasMatrix = true;
            view->matrix = e.matrix("matrix");
        }
        model.savedViews.push_back(std::move(view));
    });
}

}  // namespace sim
