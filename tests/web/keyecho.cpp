// keyecho: every keystroke the BIOS gives, one line each: the keystroke
// word (scan code and ASCII, int 16h 10h) and the shift flags it came with
// (int 16h 02h). The browser test types on the page what a headless script
// types and compares the two screens. Esc ends it.
#include <cstdio>

#include "hgl/glyph/render.h"
#include "hgl/hgl.h"
#include "hgl/video/platform.h"
#include "pc/pc.h"

namespace {

constexpr int BLACK = 0, GREY = 7, YELLOW = 14;
constexpr int ROWS = 26, TOP = 32, LINE = 16;
constexpr uint16_t ESC = 0x011B;

uint16_t read_keystroke() {
    hgl::RealModeRegs r{};
    r.eax = 0x1000;
    hgl::real_mode_interrupt(0x16, r);
    return hgl::lo16(r.eax);
}

int program() {
    hg_use_font_files();
    if (hg_load_fonts16("..\\font16\\HMJ.FNT", "..\\font16\\EMJ.FNT", "..\\font16\\IHANJA.FNT",
                        "..\\font16\\GRAPHIC.FNT") != 0 ||
        hg_init(1) != 0) {
        std::puts("keyecho: no fonts or no 640 x 480 mode");
        return 1;
    }
    hg_clear_screen(BLACK);
    hg_set_colour(BLACK << 8 | YELLOW);
    hgl::draw_text16(8, 8, "keystroke  shift flags   (Esc ends)");
    hg_set_colour(BLACK << 8 | GREY);
    for (int n = 0;; ++n) {
        uint16_t key = read_keystroke();
        if (key == ESC) break;
        char line[40];
        std::snprintf(line, sizeof line, "%3d: %04X  %02X", n + 1, key, hgl::bios_shift_flags());
        // A column of ROWS lines, then the next column.
        hgl::draw_text16(8 + n / ROWS * 160, TOP + n % ROWS * LINE, line);
    }
    hg_close();
    return 0;
}

}  // namespace

int main(int argc, char **argv) { return pc::run(argc, argv, program); }
