// Writing a file whole or not at all: the content goes into a new file beside
// the target, which replaces the target only once it is complete, so a reader
// never sees half a file and a failed write keeps the earlier one.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace zelvane_sim {

// `write` fills the new file (binary, written through the stream it was
// created with) and answers false when it could not. False when any step
// fails; the new file is then gone and the target is as it was.
bool writeFileWhole(const std::string& path, const std::function<bool(FILE*)>& write);

}  // namespace zelvane_sim
