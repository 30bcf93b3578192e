// The script player of the DOS build: keys, waits, screenshots and dumps
// for a program running in DOSBox, from a script that the DOSBox runner
// prepared (pc/dosbox). The runner switches it on through the environment
// (HGLPLAY, the DOS path of the script); without it the program reads the
// keyboard as any DOS program does.
//
// It plays in step with the program, as the virtual PC's headless front-end
// does: commands run only when the program polls or waits for the keyboard
// and has taken every key given so far, and a key command gives one
// keystroke per such turn, through the keyboard BIOS itself (int 16h 05h).
// After each mode set it holds the program for a moment, until DOSBox's
// display has taken up the mode. Shots and dumps are raw files beside the
// script; the runner turns them into the files the script names.
//
// The prepared script, one command a line, each with its line in the
// runner's script (for messages):
//   k LINE SCAN ASCII FLAGS   a keystroke and the shift flags held with it
//   c LINE LOCKS              the lock flags (Caps Lock) from now on
//   w LINE MS                 let MS milliseconds pass before the next command
//   s LINE NAME               the display's state, DAC and shown memory
//   v LINE NAME               video memory, raw
//   d LINE NAME               the DAC, 256 x 3 bytes
// At the end it writes PLAYER.END beside the script: how many commands ran,
// and "nokeys" when the script ran out while the program waits for a key.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dos/host.h"
#include "hgl/video/platform.h"

namespace {

using hgl::RealModeRegs;

// The status of a run whose script is used up while the program still
// waits, as on the virtual PC (its -2, as DOS sees it).
constexpr int EXIT_NO_KEYS = 254;

// BIOS data area: shift flags, keyboard ring.
constexpr uint32_t BDA_SHIFT_FLAGS = 0x417;
constexpr uint32_t BDA_KBD_HEAD = 0x41A, BDA_KBD_TAIL = 0x41C;

constexpr size_t MAX_COMMANDS = 16384;
constexpr size_t NAME_SIZE = 13;  // 8.3 and its zero

struct Command {
    char kind;
    unsigned line;
    unsigned a, b, c;  // k: scan, ASCII, flags; c: locks; w: ms
    char name[NAME_SIZE];
};

Command *commands;
size_t count, next;
char folder[128];  // of the script, with its backslash
uint8_t locks;
bool waiting, ran_out;
uint32_t wait_until_tick;

// The first megabyte is reached by its addresses. To the compiler a
// constant address points at no object, so the pointer is passed through
// an empty asm that it cannot see into.
uint8_t *low(uint32_t address) {
    uint8_t *p = dos::linear(address);
    asm("" : "+r"(p));
    return p;
}
uint16_t word_at(uint32_t address) { return uint16_t(low(address)[0] | low(address)[1] << 8); }
void set_shift_flags(uint8_t flags) { *low(BDA_SHIFT_FLAGS) = flags; }

// The BIOS clock, through int 1Ah: the timer's interrupt is served only
// while the processor is in real mode, and a program that polls the
// keyboard by the BIOS data area alone never goes there.
uint32_t ticks() {
    RealModeRegs r{};
    dos::real_int(0x1A, r);
    return uint32_t(hgl::lo16(r.ecx)) << 16 | hgl::lo16(r.edx);
}

uint8_t inb(uint16_t port) {
    uint8_t v;
    asm volatile("inb %1, %0" : "=a"(v) : "Nd"(port));
    return v;
}
void outb(uint16_t port, uint8_t v) { asm volatile("outb %0, %1" : : "a"(v), "Nd"(port)); }

// The information blocks go to the upper half of the transfer area, away
// from what the library keeps in its lower half.
constexpr uint32_t BLOCK_OFFSET = 4096;
uint32_t block() { return dos::transfer_linear() + BLOCK_OFFSET; }

RealModeRegs video(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0) {
    RealModeRegs r{};
    r.eax = ax;
    r.ebx = bx;
    r.ecx = cx;
    r.es = uint16_t(block() >> 4);
    r.edi = block() & 0xF;
    dos::real_int(0x10, r);
    return r;
}

uint32_t le32(const uint8_t *p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

// What the card shows now.
struct Screen {
    uint16_t mode, width, height, line, start_x, start_y;
    uint8_t bits;
    uint32_t base, memory;  // PhysBasePtr, video memory in bytes
};

Screen screen_now() {
    Screen s{};
    const uint8_t *t = dos::linear(block());
    std::memcpy(dos::linear(block()), "VBE2", 4);
    if (hgl::lo16(video(0x4F00).eax) == 0x004F) s.memory = uint32_t(t[0x12] | t[0x13] << 8) << 16;
    RealModeRegs r = video(0x4F03);
    s.mode = hgl::lo16(r.ebx) & 0x3FFF;
    if (hgl::lo16(r.eax) != 0x004F || s.mode < 0x100) return s;  // a VGA mode: text
    if (hgl::lo16(video(0x4F01, 0, s.mode & 0x1FF).eax) != 0x004F) return s;
    s.width = uint16_t(t[0x12] | t[0x13] << 8);
    s.height = uint16_t(t[0x14] | t[0x15] << 8);
    s.bits = t[0x19];
    s.base = le32(t + 0x28);
    s.line = hgl::lo16(video(0x4F06, 0x0001).ecx);
    r = video(0x4F07, 0x0001);
    s.start_x = hgl::lo16(r.ecx);
    s.start_y = hgl::lo16(r.edx);
    return s;
}

void read_dac(uint8_t *dac) {
    outb(0x3C7, 0);
    for (int i = 0; i < 768; ++i) dac[i] = inb(0x3C9);
}

std::FILE *create(const char *name) {
    char path[sizeof folder + NAME_SIZE];
    std::snprintf(path, sizeof path, "%s%s", folder, name);
    return std::fopen(path, "wb");
}

// A file the runner does not find is reported by it with the script line.
void write_file(const char *name, const void *a, size_t na, const void *b = nullptr, size_t nb = 0) {
    std::FILE *f = create(name);
    if (!f) return;
    std::fwrite(a, 1, na, f);
    if (nb) std::fwrite(b, 1, nb, f);
    std::fclose(f);
}

void put16(uint8_t *p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

// "HGLS", then 16-bit mode, width, height, bits per pixel, line length in
// pixels, display start x and y; 32-bit offset and length of the memory
// that follows the DAC: the bytes from the first shown to the last.
void shot(const char *name) {
    Screen s = screen_now();
    uint8_t head[32] = {'H', 'G', 'L', 'S'};
    put16(head + 4, s.mode);
    put16(head + 6, s.width);
    put16(head + 8, s.height);
    put16(head + 10, s.bits);
    put16(head + 12, s.line);
    put16(head + 14, s.start_x);
    put16(head + 16, s.start_y);
    uint32_t bytes_per_pixel = (s.bits + 7) / 8;
    uint32_t from = (uint32_t(s.start_y) * s.line + s.start_x) * bytes_per_pixel;
    uint32_t to = from + (uint32_t(s.height) * s.line) * bytes_per_pixel;
    if (!s.width || !s.base || to > s.memory) from = to = 0;
    put16(head + 20, from), put16(head + 22, from >> 16);
    put16(head + 24, to - from), put16(head + 26, (to - from) >> 16);
    uint8_t dac[768];
    read_dac(dac);
    std::FILE *f = create(name);
    if (!f) return;
    std::fwrite(head, 1, sizeof head, f);
    std::fwrite(dac, 1, sizeof dac, f);
    std::fwrite(dos::linear(s.base + from), 1, to - from, f);
    std::fclose(f);
}

void dump_vram(const char *name) {
    Screen s = screen_now();
    if (!s.base) {
        // In text mode no mode gives the address; the list's first does.
        s.base = dos::mapped_phys();
    }
    if (s.base) write_file(name, dos::linear(s.base), s.memory);
}

void dump_dac(const char *name) {
    uint8_t dac[768];
    read_dac(dac);
    write_file(name, dac, sizeof dac);
}

void give_key(const Command &c) {
    RealModeRegs r{};
    r.eax = 0x0500;
    r.ecx = c.a << 8 | c.b;
    dos::real_int(0x16, r);
    // Held while this key is read; let go at the next turn.
    set_shift_flags(uint8_t(c.c));
}

// For a moment after a mode is set (within a tick of the BIOS clock in
// every run measured), DOSBox's display writes into video memory: a line's
// worth (320 to 800 bytes) of the memory's first bytes goes again at 32 KB,
// over whatever the program has drawn there by then (rows 102 to 104 of
// 320 x 200), or not, as the timing falls. No card writes its memory by
// itself, nor does the virtual PC. So after each set the player holds the
// program past that moment, before it draws: the copy lands in memory that
// the set has just cleared, or that the next set clears.
constexpr uint32_t MODE_SETTLE_TICKS = 3;  // 110 to 165 ms

void settle_after_mode_set() {
    const uint32_t until = ticks() + MODE_SETTLE_TICKS;
    while (int32_t(ticks() - until) < 0) {}
}

void poll(dos::Poll why) {
    if (why == dos::Poll::ModeSet) return settle_after_mode_set();
    if (waiting) {
        if (int32_t(ticks() - wait_until_tick) < 0) return;
        waiting = false;
    }
    if (why != dos::Poll::Keyboard || word_at(BDA_KBD_HEAD) != word_at(BDA_KBD_TAIL)) return;
    // The last keystroke has been read: its modifiers are let go.
    set_shift_flags(locks);
    while (next < count) {
        const Command &c = commands[next++];
        switch (c.kind) {
        case 'k': give_key(c); return;
        case 'c':
            locks = uint8_t(c.a);
            set_shift_flags(locks);
            break;
        case 'w':
            // The BIOS clock ticks 18.2 times a second: a wait ends at the
            // first tick at or after its time.
            wait_until_tick = ticks() + uint32_t((uint64_t(c.a) * 182 + 9999) / 10000);
            waiting = true;
            return;
        case 's': shot(c.name); break;
        case 'v': dump_vram(c.name); break;
        case 'd': dump_dac(c.name); break;
        }
    }
    ran_out = true;
    std::exit(EXIT_NO_KEYS);
}

void write_end() {
    char text[32];
    int n = std::snprintf(text, sizeof text, "%u%s\r\n", unsigned(next), ran_out ? " nokeys" : "");
    write_file("PLAYER.END", text, size_t(n));
}

bool load(const char *path) {
    std::FILE *f = std::fopen(path, "rb");
    if (!f) return false;
    commands = static_cast<Command *>(std::calloc(MAX_COMMANDS, sizeof(Command)));
    char text[80];
    while (commands && count < MAX_COMMANDS && std::fgets(text, sizeof text, f)) {
        Command &c = commands[count];
        char *p = text + 1;
        c.kind = text[0];
        c.line = unsigned(std::strtoul(p, &p, 10));
        if (c.kind == 's' || c.kind == 'v' || c.kind == 'd') {
            while (*p == ' ') ++p;
            size_t n = std::strcspn(p, " \r\n");
            if (n == 0 || n >= NAME_SIZE) continue;
            std::memcpy(c.name, p, n);
        } else {
            c.a = unsigned(std::strtoul(p, &p, 10));
            c.b = unsigned(std::strtoul(p, &p, 10));
            c.c = unsigned(std::strtoul(p, &p, 10));
        }
        ++count;
    }
    std::fclose(f);
    return commands != nullptr;
}

}  // namespace

extern "C" void dos_player_start(const char *script_path) {
    const char *slash = std::strrchr(script_path, '\\');
    size_t n = slash ? size_t(slash - script_path + 1) : 0;
    if (n >= sizeof folder) return;
    std::memcpy(folder, script_path, n);
    if (!load(script_path)) return;
    std::atexit(write_end);
    dos::poll_hook = poll;
}
