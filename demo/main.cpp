// hgshow on the virtual PC. Options configure the machine (video memory,
// window scale, a headless script, the drive) and are taken off before the
// demo starts, which itself takes none.
#include "demo/demo.h"
#include "hgl/pc.h"

int main(int argc, char **argv) {
    return pc::run(argc, argv, demo::hgshow,
                   "  0 to 9     the resolution: 640x400, 640x480, 800x600, 1024x768, 1280x1024,\n"
                   "             320x200, 320x240, 400x300, 512x384, 640x350\n"
                   "  A to L     the screens of the menu (each shows its own keys)\n"
                   "  X or Esc   ends the demo\n");
}
