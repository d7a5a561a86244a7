// Appearances and textures as the simulated host serves them
// (fixture_appearances.cpp reads them; host_appearances.cpp serves them to
// the toolkit, host_object_toolkit.cpp to the object toolkit).
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "session.h"

namespace sim {

class FunctionTable;

// An appearance with its colour texture, as ProSurfaceAppearancepropsGet and
// ProSurfaceTexturepropsGet give it for one item.
struct Appearance {
    std::wstring name;  // empty: the item has no appearance of its own
    std::wstring label;
    double rgb[3] = {0.5, 0.5, 0.5};
    double diffuse = 1.0;
    bool hasTexture = false;  // false: the texture query fails for the item
    std::string textureFile;  // 8-bit colour texture file name
};

// What the object toolkit shows on a surface seen through a component path.
struct VisibleAppearance {
    std::wstring label;
    double rgb[3] = {0.5, 0.5, 0.5};
    double diffuse = 1.0;
};

// A surface as seen through a component path of the model that holds the
// declaration: the path's component ids (empty for the model itself) and
// the surface's id in its own model.
typedef std::pair<std::vector<int>, int> VisibleSurfaceKey;

// A model's appearances.
struct ModelAppearances : ModelArea {
    bool hasOwn = false;  // the model's own appearance (its model item)
    Appearance own;
    std::map<int, Appearance> surfaces;  // by surface id
    std::map<VisibleSurfaceKey, VisibleAppearance> visibleAppearances;
    std::map<VisibleSurfaceKey, std::vector<std::wstring>> visibleTextures;  // file paths, in order
};

// The session's: the host's default appearance and the folders in which
// ProTexturePathGet finds bare texture file names, in search order.
struct SessionAppearances : ModelArea {
    bool hasDefault = false;
    Appearance defaultAppearance;
    std::vector<std::string> textureFolders;  // UTF-8
};

// The object toolkit's host functions (host_object_toolkit.cpp), registered
// with the appearance functions.
void registerObjectToolkitFunctions(FunctionTable& table);

}  // namespace sim
