#include "hgl/core/context.h"

namespace hgl {

ScreenContext screen;

}  // namespace hgl
