// A program of someone else's, built against an installed hgl: it loads
// the fonts from the drive it finds by default, draws a line of Korean and
// counts the pixels the text drew.
#include <hgl/glyph/literal.h>
#include <hgl/hgl.h>
#include <hgl/pc.h>

#include <cstdio>
#include <vector>

using namespace hgl::literals;

static int program() {
    hg_use_font_files();
    if (hg_load_fonts16("..\\font16\\HMJ.FNT", "..\\font16\\EMJ.FNT", nullptr, nullptr) != 0) {
        std::printf("consumer: no fonts on %s\n", pc::drive_in_use().c_str());
        return 1;
    }
    if (hg_init(1) != 0) return 1;
    hg_clear_screen(0);
    hg_set_colour(0x000F);
    hg_puts16(0, 0, "설치된 hgl"_johab);
    std::vector<unsigned char> block(size_t(hg_block_size(0, 0, 160, 16)));
    hg_get_block(0, 0, 160, 16, block.data());
    int lit = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 160; ++x) lit += block[size_t(y) * 160 + size_t(x)] == 15;
    hg_close();
    std::printf("consumer drew %d pixels of text\n", lit);
    return lit > 0 ? 7 : 1;
}

int main(int argc, char **argv) { return pc::run(argc, argv, program); }
