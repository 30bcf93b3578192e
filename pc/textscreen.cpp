// The text screen: the console output laid out as a PC's 80 x 25 screen
// lays it out (CR to column 0, LF to the next line, tabs to the next multiple of 8,
// backspace left, wrap at column 80, scroll at the bottom).
#include "pc/textscreen.h"

#include <array>
#include <cstdio>

#include "hgl/video/platform.h"

namespace pc {

namespace {

constexpr size_t FONT_BYTES = 256 * 16;
constexpr char FONT_PATH[] = "\\FONT16\\EMJ.FNT";
constexpr uint8_t INK[3] = {0xAA, 0xAA, 0xAA};  // the text mode's light grey

using Row = std::array<uint8_t, TEXT_COLUMNS>;

}  // namespace

std::vector<uint8_t> load_text_font(const Machine &machine) {
    // The drive is the machine's own: open through its host, as a program
    // would, so the DOS path rules are the same.
    const hgl::Host *host = hgl::installed_host;
    std::vector<uint8_t> font;
    if (!host || !host->open_file || machine.config().drive.empty()) return font;
    std::FILE *f = host->open_file(host->ctx, FONT_PATH);
    if (!f) return font;
    font.resize(FONT_BYTES);
    if (std::fread(font.data(), 1, FONT_BYTES, f) != FONT_BYTES) font.clear();
    std::fclose(f);
    return font;
}

std::string text_screen_rgb(const std::string &console, const std::vector<uint8_t> &font) {
    std::vector<Row> lines(1, Row{});
    int col = 0;
    for (unsigned char c : console) {
        switch (c) {
        case '\r': col = 0; continue;
        case '\n':  // the C library's text mode writes CR LF for it
            lines.push_back(Row{});
            col = 0;
            continue;
        case '\t': col = (col / 8 + 1) * 8; break;
        case '\b':
            if (col > 0) --col;
            continue;
        default: lines.back()[size_t(col++)] = c; break;
        }
        if (col >= TEXT_COLUMNS) {
            lines.push_back(Row{});
            col = 0;
        }
    }

    std::string rgb(size_t(TEXT_WIDTH) * TEXT_HEIGHT * 3, '\0');
    if (font.size() != FONT_BYTES) return rgb;
    size_t first = lines.size() > TEXT_ROWS ? lines.size() - TEXT_ROWS : 0;
    for (size_t r = 0; first + r < lines.size(); ++r) {
        for (int cx = 0; cx < TEXT_COLUMNS; ++cx) {
            const uint8_t *glyph = &font[size_t(lines[first + r][size_t(cx)]) * 16];
            for (int gy = 0; gy < 16; ++gy) {
                for (int gx = 0; gx < 8; ++gx) {
                    if (!(glyph[gy] & (0x80 >> gx))) continue;
                    size_t at = ((r * 16 + size_t(gy)) * TEXT_WIDTH + size_t(cx * 8 + gx)) * 3;
                    rgb[at] = char(INK[0]);
                    rgb[at + 1] = char(INK[1]);
                    rgb[at + 2] = char(INK[2]);
                }
            }
        }
    }
    return rgb;
}

std::string screen_rgb(const Machine &machine, const std::vector<uint8_t> &font, int *width, int *height) {
    if (machine.display().graphics) {
        std::string rgb = machine.picture_rgb(width, height);
        if (!rgb.empty()) return rgb;
    }
    *width = TEXT_WIDTH;
    *height = TEXT_HEIGHT;
    return text_screen_rgb(machine.console(), font);
}

}  // namespace pc
