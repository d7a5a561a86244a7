// Reading a whole input file of the simulated host (fixture, message file,
// user script) into memory, its bytes as they are.
#pragma once

#include <string>

namespace sim {

// False (content untouched) when the file does not open.
bool readWholeFile(const std::string& path, std::string& content);

}  // namespace sim
