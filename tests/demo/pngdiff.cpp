// pngdiff GOT GOLDEN DIFF.png: the golden comparison of the tours. Status 0
// when the pictures are the same, 1 when they differ (with the message and
// the difference picture), 2 when one cannot be read.
#include <cstdio>

#include "tests/demo/picture_compare.h"

int main(int argc, char **argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: pngdiff GOT GOLDEN DIFF.png\n");
        return 2;
    }
    std::string message;
    int status = hgl_test::compare_png_files(argv[1], argv[2], argv[3], &message);
    if (status != 0) std::fprintf(stderr, "%s\n", message.c_str());
    return status;
}
