// johabtab: write the Hanja and symbol table of the UTF-8 bridge from the
// system's iconv JOHAB charset.
//
//   johabtab [OUT]     (standard output without OUT)
#include <cstdio>
#include <string>
#include <utility>

#include "johabtab.h"

int main(int argc, char **argv) {
    std::string text;
    try {
        text = johabtab::table_text();
    } catch (const std::pair<unsigned, char32_t> &bad) {
        std::fprintf(stderr, "johabtab: iconv has no BMP character for Hanja %04X\n", bad.first);
        return 1;
    }
    std::FILE *f = argc > 1 ? std::fopen(argv[1], "wb") : stdout;
    if (!f) {
        std::perror(argv[1]);
        return 1;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (f != stdout) ok = std::fclose(f) == 0 && ok;
    return ok ? 0 : 1;
}
