// The program's start in protected mode: the stub jumps to _start, the
// first byte of the image, with ESI at its boot block (boot.h) and the
// stack set. The bss is already zeroed.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "dos/boot.h"

extern "C" int main(int argc, char **argv);
extern "C" char **environ;

// Static constructors, from the linker script.
extern "C" void (*__init_array_start[])();
extern "C" void (*__init_array_end[])();

namespace dos {

Boot boot;

namespace {

// Program segment prefix: the segment of the environment and the command tail.
constexpr uint32_t PSP_ENVIRONMENT = 0x2C;
constexpr uint32_t PSP_TAIL_LENGTH = 0x80, PSP_TAIL = 0x81;
constexpr int MAX_ARGS = 64;

// environ from the DOS environment: NAME=value strings, an empty one last,
// then a word (1) and the program's full path, which becomes argv[0].
const char *read_environment() {
    uint16_t segment;
    std::memcpy(&segment, linear(boot.psp + PSP_ENVIRONMENT), 2);
    const char *block = reinterpret_cast<const char *>(linear(uint32_t(segment) << 4));
    int count = 0;
    const char *p = block;
    while (segment && *p) p += std::strlen(p) + 1, ++count;
    environ = static_cast<char **>(std::calloc(size_t(count) + 1, sizeof(char *)));
    if (!environ) return "";
    p = block;
    for (int i = 0; i < count; ++i, p += std::strlen(p) + 1) environ[i] = const_cast<char *>(p);
    return segment ? p + 3 : "";  // past the empty string and the word
}

// argv from the command tail, split at blanks; DOS has no quoting.
int read_arguments(char **argv, const char *program) {
    static char tail[128];
    const uint8_t length = *linear(boot.psp + PSP_TAIL_LENGTH);
    std::memcpy(tail, linear(boot.psp + PSP_TAIL), length < 127 ? length : 127);
    int argc = 0;
    argv[argc++] = const_cast<char *>(program);
    for (char *p = tail; *p && argc < MAX_ARGS;) {
        while (*p == ' ' || *p == '\t' || *p == '\r') *p++ = '\0';
        if (!*p) break;
        argv[argc++] = p;
        while (*p && *p != ' ' && *p != '\t' && *p != '\r') ++p;
    }
    argv[argc] = nullptr;
    return argc;
}

}  // namespace

}  // namespace dos

extern "C" [[noreturn]] void dos_start(const dos::Boot *block) {
    dos::boot = *block;
    static char *argv[dos::MAX_ARGS + 1];
    const char *program = dos::read_environment();
    const int argc = dos::read_arguments(argv, program);
    for (auto *f = __init_array_start; f != __init_array_end; ++f) (*f)();
    std::exit(main(argc, argv));
}

// The entry: the image's first bytes (the linker script puts .text.start first).
asm(".section .text.start, \"ax\"\n"
    ".globl _start\n"
    "_start:\n"
    "    cld\n"
    "    pushl %esi\n"
    "    call dos_start\n"
    ".previous\n");
