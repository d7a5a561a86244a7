// The model sets a received scene shows: the names of its top-level groups.
#pragma once

#include <string>
#include <vector>

namespace zelvane_sim {

// False, with the reader's message in error, when the scene does not read.
bool sceneModelSets(const std::string& sceneBytes, std::vector<std::string>& names, std::string& error);

}  // namespace zelvane_sim
