/*
 * Finds a model's feature by id or layer by name by linear search, returning the first match or
 * null.
 */
#include "served_model.h"

namespace sim {

Feature* Model::feature(int id)
{
    for (Feature& f : features)
        if (f.id == id)
            return &f;
    return nullptr;
}

Layer* Model::layer(const std::string& layerName)
{
    for (Layer& l : layers)
        if (l.name == layerName)
            return &l;
    return nullptr;
}

}  // namespace sim
