// Closing a written stream so that a lost write cannot pass for success.
#pragma once

#include <cstdio>

namespace tnx {

// Flushes and closes the stream. Returns 0 when every write reached the file
// and the close succeeded, otherwise an error number (EIO when a write failed
// earlier without a number of its own being known). The stream is closed in
// every case.
int closeChecked(FILE* stream);

}  // namespace tnx
