// Start-up, resolution change and shutdown.
#include "hgl/core/startup.h"

#include "hgl/core/context.h"
#include "hgl/core/fonts.h"
#include "hgl/hgl.h"
#include "hgl/input/keys.h"
#include "hgl/text/windows.h"
#include "hgl/video/backends.h"
#include "hgl/video/platform.h"
#include "hgl/video/vesa.h"

namespace hgl {

namespace {

Resolution resolution_of(int mode) {
    constexpr int count = int(sizeof resolutions / sizeof resolutions[0]);
    return mode >= 0 && mode < count ? resolutions[mode] : Resolution{0, 0};
}

// What start-up and a resolution change share: find and set the mode, put
// the opaque backends in, empty the viewport. On failure nothing of the
// context beyond what the set-up itself fills has changed.
int bring_up(int mode) {
    Resolution res = resolution_of(mode);
    if (detect_vbe() != 0) return -1;
    if (int rc = find_and_set_mode(res.width, res.height); rc != 0) return rc;
    install_backends(false);  // transparent_mode keeps its value
    screen.viewport_left = screen.viewport_top = screen.viewport_right = screen.viewport_bottom = 0;
    return 0;
}

}  // namespace

}  // namespace hgl

using namespace hgl;

int hg_init(int mode) {
    if (int rc = bring_up(mode); rc != 0) return rc;
    // Windows left open by an earlier run are gone with its mode.
    viewport_stack.depth = 0;
#if HGL_EDITION == 2
    // Key reading calls the BIOS itself here, so no service is installed,
    // and the colours go through the ordinary one-level save.
    hg_set_colour(0x000F);
#else
    screen.key_service = keyboard_bios;
    screen.fg_colour = screen.prev_fg_colour = 15;
    screen.bg_colour = screen.prev_bg_colour = 0;
#endif
    return 0;
}

int hg_set_mode(int mode) { return bring_up(mode); }

int hg_close(void) {
    release_owned_fonts();
    set_text_mode();
    return 0;
}
