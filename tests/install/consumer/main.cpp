// A program of someone else's, built against an installed hgl.
#include <hgl/glyph/literal.h>
#include <hgl/hgl.h>
#include <pc/pc.h>

#include <cstdio>

using namespace hgl::literals;

static int program() {
    if (hg_init(1) != 0) return 1;
    hg_puts16(8, 8, "설치된 hgl"_johab);
    hg_close();
    std::printf("consumer runs on the virtual PC\n");
    return 7;
}

int main(int argc, char **argv) { return pc::run(argc, argv, program); }
