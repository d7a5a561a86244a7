#include "LightFactory.h"

namespace tnx {

LightFactory::~LightFactory() = default;

}  // namespace tnx
