#include "LightNode.h"

namespace tnx {

LightNode::~LightNode() = default;

}  // namespace tnx
