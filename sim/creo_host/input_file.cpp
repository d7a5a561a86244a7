/*
 * Reads a file in binary mode, so its bytes arrive without newline translation, by streaming its
 * buffer into a string.
 */
#include "input_file.h"

#include <fstream>
#include <sstream>

namespace sim {

bool readWholeFile(const std::string& path, std::string& content)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream read;
    read << file.rdbuf();
    content = read.str();
    return true;
}

}  // namespace sim
