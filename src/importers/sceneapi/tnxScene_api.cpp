#include "tnxScene_api.h"

// A file writer has no live connection; only Zelvane's live implementation
// overrides these.
bool tnxScene_api::connectLive(const char*, int, int) { return false; }
bool tnxScene_api::disconnectLive() { return false; }
bool tnxScene_api::reservedOp4() { return false; }
