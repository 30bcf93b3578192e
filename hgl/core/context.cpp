#include "hgl/core/context.h"

namespace hgl {

ScreenContext screen = {
    .mode_list = {-1},
    .ui_text16 = 1,
};

}  // namespace hgl
