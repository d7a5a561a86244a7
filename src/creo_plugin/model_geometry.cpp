#include "model_geometry.h"

// Geometry is not written yet: a model contributes its cameras alone.
void exportModelGeometry(CreoPlugin&, ProMdl, const ComponentPath&, const ComponentPath&, const std::string&,
                         const PlacementMatrix&, bool)
{
}
