/*
 * Parses the scene and collects the names of its top-level groups; any exception from the reader
 * becomes false, with its message.
 */
#include "scene_model_sets.h"

#include "scene_reader.h"

#include <exception>

namespace zelvane_sim {

bool sceneModelSets(const std::string& sceneBytes, std::vector<std::string>& names, std::string& error)
{
    try {
        scenereader::Scene scene = scenereader::parseBytes(sceneBytes);
        // Cleared only after a successful parse, so names stay as they were when parsing fails.
        names.clear();
        for (const scenereader::Node* group : scene.root().childrenOf("group"))
            names.push_back(group->name);
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace zelvane_sim
