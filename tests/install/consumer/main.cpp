// A program of someone else's, built against an installed hgl.
#include <hgl/hgl.h>
#include <hgl/video/platform.h>
#include <pc/pc.h>

static int program() {
    hgl::console_printf("consumer runs on the virtual PC\n");
    return 7;
}

int main(int argc, char **argv) { return pc::run(argc, argv, program); }
