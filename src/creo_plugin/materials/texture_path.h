// The full path under which the host finds a texture file.
#pragma once

#include <string>

// ProTexturePathGet on `fileName`, searching the host's texture folders: true
// with the path it gives (as it gives it, even empty) when it answers 0. A
// name that does not fit the host's field of PRO_PATH_SIZE characters with its
// terminator is not handed over and counts as a failed lookup.
bool lookUpTexturePath(const std::wstring& fileName, std::wstring& path);
