// greet: asks for a name in the line editor, with Hangul input on, and
// answers on the screen and on standard output.
//
//   greet                              in a window
//   greet --headless tour.txt          typed by a script (hangul 홍길동)
//
// The texts on the screen are Johab. The answer is made in UTF-8 and goes
// through the library's bridge both ways: the name the editor holds comes
// out as UTF-8 for standard output, and the greeting around it goes back
// to Johab for the screen.
#include <string>

#include "hgl/glyph/literal.h"
#include "hgl/hgl.h"
#include "hgl/pc.h"

using namespace hgl::literals;

namespace {

constexpr int BLUE = 1, GREY = 7, YELLOW = 14, WHITE = 15;
constexpr int colour(int fg, int bg) { return bg << 8 | fg; }
constexpr int KEY_ESC = 0x1B;
constexpr int NAME_BYTES = 31;  // fifteen syllables

int program() {
    hg_use_font_files();
    if (hg_load_fonts16("..\\font16\\HMJ.FNT", "..\\font16\\EMJ.FNT", "..\\font16\\IHANJA.FNT",
                        "..\\font16\\GRAPHIC.FNT") != 0 ||
        hg_load_fonts24("..\\font24\\HMJ24.FNT", "..\\font24\\EGO24.FNT", "..\\font24\\IHANJA24.FNT",
                        "..\\font24\\GRAPH24.FNT") != 0) {
        hg_console_printf("greet: the font files are missing from %s\n", pc::drive_in_use().c_str());
        return 1;
    }
    if (int rc = hg_init(1); rc != 0) {
        hg_console_printf("greet: no 640 x 480 256-colour mode (%d)\n", rc);
        return 1;
    }
    hg_clear_screen(BLUE);
    hg_puts24_c(16, 16, "이름이 무엇입니까?"_johab, colour(YELLOW, BLUE));
    hg_puts16_c(16, 48, "What is your name? Left Shift+Space: 한글/English, Enter: done"_johab,
                colour(GREY, BLUE));

    // Hangul input from the first key; the editor draws in the 16 size.
    hg_set_hangul_mode(1);
    hg_set_colour(colour(WHITE, 0));
    char name[NAME_BYTES + 1] = "";
    if (hg_line_input(16, 80, name, sizeof name, 1) == KEY_ESC || name[0] == 0) {
        hg_close();
        return 1;
    }

    // Johab to UTF-8: the editor never leaves half a character, so the
    // name converts whole.
    char utf8[NAME_BYTES * 3 / 2 + 1];
    hg_johab_to_utf8(name, utf8, sizeof utf8, nullptr);
    std::string answer = std::string("안녕하세요, ") + utf8 + "님!";
    // The DOS console, which the virtual PC writes to its standard output.
    hg_console_printf("%s\n", answer.c_str());

    char johab[96];
    hg_utf8_to_johab(answer.c_str(), johab, sizeof johab, nullptr);
    hg_puts24_c(16, 120, johab, colour(WHITE, BLUE));
    hg_puts16_c(16, 460, "아무 키나 누르면 끝납니다. Press any key."_johab, colour(GREY, BLUE));
    hg_read_key(0);
    hg_close();
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    return pc::run(argc, argv, program,
                   "  keys of the line editor   type the name (Hangul input is on)\n"
                   "  Left Shift+Space          Hangul or English input\n"
                   "  Enter                     the answer; then any key ends\n"
                   "  Esc                       ends at once\n");
}
