// The name the host gives a model, in the toolkit's narrow form.
#pragma once

#include "host/pro_types.h"

#include <string>

// The model's own name, which names its objects, NURBS material groups,
// materials and (in an assembly) its component group: the host's name in the toolkit's narrow form, whole (a field
// of 32 wide characters can need more than 32 bytes). Empty when the host
// cannot give it.
std::string modelOwnName(ProMdl model);
