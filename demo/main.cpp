// hgshow on the virtual PC. Options configure the machine (video memory,
// window scale, a headless script, the drive) and are taken off before the
// demo starts, which itself takes none.
#include "demo/demo.h"
#include "pc/pc.h"

int main(int argc, char **argv) { return pc::run(argc, argv, demo::hgshow); }
