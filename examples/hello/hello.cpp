// hello: the smallest whole program. It loads the fonts from the drive,
// starts 640 x 480, shows Korean, Hanja, symbols and ASCII in both sizes
// with every attribute and enlargement, waits for a key and stops.
//
//   hello                          in a window
//   hello --headless tour.txt      with keys and screenshots from a script, as
//                                  where there is no display
//
// Texts are written in UTF-8 here and become Johab while compiling.
#include "hgl/glyph/literal.h"
#include "hgl/hgl.h"
#include "hgl/pc.h"

using namespace hgl::literals;

namespace {

// Colour words: background in the high byte, foreground in the low byte,
// indexes of the standard 16-colour palette.
constexpr int BLUE = 1, RED = 4, BROWN = 6, GREY = 7, DARK_GREY = 8, LIGHT_GREEN = 10, LIGHT_CYAN = 11,
              YELLOW = 14, WHITE = 15;
constexpr int colour(int fg, int bg) { return bg << 8 | fg; }

struct Attribute {
    int bits;
    const char *label;
};

// The demo's own names for the bits.
const Attribute attributes[] = {
    {ATTR_REVERSE, "역상 Reverse"_johab},
    {ATTR_SHADE, "음영 Shade"_johab},
    {ATTR_BOLD, "진하게 Bold"_johab},
    {ATTR_OUTLINE, "외곽선 Outline"_johab},
    {ATTR_UNDERLINE, "밑줄 Underline"_johab},
    {ATTR_RELIEF, "입체 Relief"_johab},
    {ATTR_BOLD | ATTR_UNDERLINE, "진하게+밑줄"_johab},
};

int program() {
    hg_console_printf("hello: loading the fonts\n");
    hg_use_font_files();
    if (hg_load_fonts16("..\\font16\\HMJ.FNT", "..\\font16\\EMJ.FNT", "..\\font16\\IHANJA.FNT",
                        "..\\font16\\GRAPHIC.FNT") != 0 ||
        hg_load_fonts24("..\\font24\\HMJ24.FNT", "..\\font24\\EGO24.FNT", "..\\font24\\IHANJA24.FNT",
                        "..\\font24\\GRAPH24.FNT") != 0) {
        hg_console_printf("hello: the font files are missing from %s\n", pc::drive_in_use().c_str());
        return 1;
    }
    if (int rc = hg_init(1); rc != 0) {
        hg_console_printf("hello: no 640 x 480 256-colour mode (%d)\n", rc);
        return 1;
    }
    hg_clear_screen(BLUE);

    // Title and the four kinds of characters, in both sizes.
    hg_puts24_c(8, 6, "안녕하세요! 한글 그래픽 라이브러리 hgl"_johab, colour(YELLOW, BLUE));
    hg_puts16_c(8, 38, "가을 하늘 공활한데 높고 구름 없이, 밝은 달은 우리 가슴 일편단심일세."_johab,
                colour(WHITE, BLUE));
    hg_puts16_c(8, 56, "ASCII: The quick brown fox jumps over the lazy dog. 0123456789 !@#$%&*()"_johab,
                colour(LIGHT_CYAN, BLUE));
    hg_puts16_c(8, 74, "漢字 大韓民國 學校 先生 山水 春夏秋冬  ※☆★○●◎◇◆□■△▲▽▼→←↑↓♠♥♣"_johab,
                colour(LIGHT_GREEN, BLUE));
    hg_puts24_c(8, 94, "한글 Hangul 漢字 大韓民國 ☆★○●◎◇◆□■→←"_johab, colour(WHITE, BLUE));

    // Every attribute, in both sizes, on every kind of character.
    int y = 126;
    for (const Attribute &a : attributes) {
        hg_puts24_ca(8, y, a.label, colour(WHITE, DARK_GREY), a.bits);
        hg_puts16_ca(232, y + 4, a.label, colour(YELLOW, DARK_GREY), a.bits);
        hg_puts16_ca(384, y + 4, "漢字 ※★ ABC"_johab, colour(LIGHT_CYAN, DARK_GREY), a.bits);
        hg_puts24_ca(536, y, "韓國★"_johab, colour(LIGHT_GREEN, DARK_GREY), a.bits);
        y += 28;
    }

    // Every enlargement, 16 size on the left, 24 on the right.
    y = 326;
    const int red = colour(WHITE, RED), brown = colour(YELLOW, BROWN);
    hg_bigputs16_c(8, y, "가로 2배 Wide"_johab, red, ENLARGE_WIDE);
    hg_bigputs16_c(8, y + 20, "세로 2배"_johab, red, ENLARGE_TALL);
    hg_bigputs16_c(8, y + 58, "두 배 Both"_johab, red, ENLARGE_BOTH);
    hg_bigputs24_c(300, y, "가로 Wide"_johab, brown, ENLARGE_WIDE);
    hg_bigputs24_c(300, y + 28, "세로 Tall"_johab, brown, ENLARGE_TALL);
    hg_bigputs24_c(300, y + 80, "두배 Both"_johab, brown, ENLARGE_BOTH);
    hg_bigputs24_ca(460, y + 28, "韓☆"_johab, brown, ATTR_OUTLINE, ENLARGE_BOTH);

    // Single characters, the first at a place and the rest at the pen, in
    // the colours set last.
    hg_set_colour(colour(WHITE, BLUE));
    uint16_t code = 0;
    const char *stars = "★☆"_johab;
    for (int k = 0; k < 2; ++k) {
        auto *bytes = reinterpret_cast<unsigned char *>(&code);
        bytes[0] = static_cast<unsigned char>(stars[2 * k]);
        bytes[1] = static_cast<unsigned char>(stars[2 * k + 1]);
        if (k == 0)
            hg_putch24(200, 388, &code);
        else
            hg_putch24_here(&code);
    }
    hg_putascii24_here('!');

    hg_puts16_c(8, 460, "아무 키나 누르면 끝납니다. Press any key."_johab, colour(GREY, BLUE));
    hg_wait_key();
    hg_close();
    return 0;
}

}  // namespace

int main(int argc, char **argv) { return pc::run(argc, argv, program, "  any key   ends the program\n"); }
