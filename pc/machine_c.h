// The machine's private record and the entry points of its devices.
//
// Each device lives in its own file (vbe.cpp, vga.cpp, keyboard.cpp,
// clock.cpp, dos.cpp) and keeps its state here, in one record that
// machine.cpp owns. BIOS state that real programs can see in memory (the
// keyboard ring, the shift flags, the tick count) is kept at its real
// addresses in conventional memory, not beside it.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>

#include "hgl/video/platform.h"
#include "pc/pc.h"

namespace pc {

// Layout of conventional memory.
constexpr uint32_t LOW_SIZE = 0x100000;        // the first megabyte
constexpr uint32_t TRANSFER_LINEAR = 0x9E000;  // the DPMI transfer area
constexpr uint32_t TRANSFER_SIZE = 0x1000;
constexpr uint32_t VIDEO_ROM = 0xC0000;  // the video BIOS: OEM strings, mode list
constexpr uint32_t ROM_START = 0xC0000;  // from here up, writes are ignored

// BIOS data area.
constexpr uint32_t BDA_SHIFT_FLAGS = 0x417;
constexpr uint32_t BDA_KBD_HEAD = 0x41A;
constexpr uint32_t BDA_KBD_TAIL = 0x41C;
constexpr uint32_t BDA_KBD_BUFFER = 0x41E;  // 16 words, offsets 0x1E..0x3D from segment 40h
constexpr uint32_t BDA_TICKS = 0x46C;       // dword
constexpr uint32_t BDA_MIDNIGHT = 0x470;
constexpr uint32_t BDA_KBD_START = 0x480;  // buffer start and end offsets
constexpr uint32_t BDA_KBD_END = 0x482;
constexpr uint16_t KBD_RING_FIRST = 0x1E;
constexpr uint16_t KBD_RING_END = 0x3E;
constexpr int KBD_RING_SLOTS = 16;  // one always stays free: 15 keys

// The frame buffer's physical address, and how far the card decodes
// beyond it: a mapping inside this aperture succeeds even past the end of
// video memory (the rest is plain host memory), one outside it fails.
constexpr uint32_t LFB_PHYS = 0xE0000000;
constexpr uint32_t LFB_APERTURE = 16u << 20;

// Virtual time that passes with each poll (Clock::Virtual). Chosen so that
// a polling loop advances at a believable pace and never spins for long:
// a keyboard poll is a millisecond, a clock read a tenth of one, a status
// port read one microsecond (a 70 Hz frame is ~14 300 reads).
constexpr uint64_t KEYBOARD_POLL_US = 1000;
constexpr uint64_t CLOCK_POLL_US = 100;
constexpr uint64_t STATUS_POLL_US = 1;

struct Key {
    uint8_t scan, ascii, shift_flags;
};

struct Machine::Impl {
    explicit Impl(Machine &m, const Config &c);
    ~Impl();

    Machine &machine;
    Config config;
    hgl::Host host{};
    bool attached = false;

    uint8_t *low = nullptr;       // LOW_SIZE bytes
    uint8_t *aperture = nullptr;  // LFB_APERTURE or vram, whichever is larger
    size_t aperture_size = 0;
    size_t vram_size = 0;

    // The aperture's memory. Built with HGL_GUARD_FRAME_BUFFER (the fuzz
    // build), it lies between inaccessible guard regions, and whatever a
    // mapping leaves of it is poisoned for AddressSanitizer; otherwise it
    // is plain zeroed memory.
    void allocate_aperture();
    void release_aperture();
    void fence_mapping(uint8_t *mapped, size_t size);
    uint8_t *fence_begin = nullptr, *fence_end = nullptr;  // the mapping fenced, if any
    void clear_vram();  // all of the card's memory to 0, as a mode set does

    // Video BIOS and display.
    Display display;
    int mode = 0x03;         // current mode number (0x03: text)
    int bits_per_pixel = 0;  // of the current graphics mode

    // VGA DAC.
    uint8_t dac[768] = {};
    uint8_t dac_read_index = 0, dac_write_index = 0;
    int dac_read_component = 0, dac_write_component = 0;
    bool dac_state_read = false;  // the last index set was the read index
    // Input status, in real time: when the last read was, whether it found
    // the retrace, and whether the next one reports a pulse no read saw.
    uint64_t status_read_us = 0;
    bool status_read_retrace = true;
    bool replay_retrace = false;

    // Keyboard: the shift flags each ring slot's key was typed with, and
    // keys pushed while the ring was full.
    uint8_t slot_shift[KBD_RING_SLOTS] = {};
    std::deque<Key> overflow;
    int dos_pending_scan = -1;  // int 21h 07h/08h: the scan code after a 0

    // Clock.
    uint64_t virtual_us = 0;
    std::chrono::steady_clock::time_point start;
    int64_t calendar_start_us = 0;    // the calendar time at machine time 0, since 1970
    int64_t last_day = 0;             // the calendar day int 1Ah last looked in, days since 1970
    uint64_t bda_ticks_until_us = 0;  // the BDA tick count is right until then

    std::string console;
    std::vector<std::string> unopened;  // DOS paths of files that could not be opened

    // Memory, bounds-checked: reads outside give 0, writes outside and
    // into ROM are dropped.
    void read(uint32_t linear, void *dst, size_t n) const;
    void write(uint32_t linear, const void *src, size_t n);
    uint16_t word(uint32_t linear) const;
    void set_word(uint32_t linear, uint16_t v);
    void rom_write(uint32_t linear, const void *src, size_t n);

    // Time: now, and a poll of the given kind (advance, then tell the
    // front-end).
    uint64_t now_us() const;
    void advance(uint64_t us);
    void poll(Poll kind, uint64_t quantum_us);
    // One turn of a blocking loop: without a front-end nothing can ever
    // arrive, so the program ends.
    void block(Poll kind, uint64_t quantum_us);
};

// Devices. Each int handler returns 0 performed, -1 refused.
void vbe_reset(Machine::Impl &m);
int video_int10(Machine::Impl &m, hgl::RealModeRegs &r);
uint8_t *vbe_map_physical(Machine::Impl &m, uint32_t phys, uint32_t size);
std::string vbe_picture_rgb(const Machine::Impl &m, int *width, int *height);

void vga_load_default_palette(Machine::Impl &m);
uint8_t vga_port_in(Machine::Impl &m, uint16_t port);
void vga_port_out(Machine::Impl &m, uint16_t port, uint8_t value);

void keyboard_reset(Machine::Impl &m);
void keyboard_push(Machine::Impl &m, Key key);
size_t keyboard_queued(const Machine::Impl &m);
// compat: as the original keyboard's services (00h/01h) see the keys.
Key keyboard_take(Machine::Impl &m, bool compat);  // waits; the key's shift flags take effect
int keyboard_int16(Machine::Impl &m, hgl::RealModeRegs &r);

void clock_reset(Machine::Impl &m);  // the calendar start, the BDA tick count
void clock_update_bda(Machine::Impl &m);
int clock_int1a(Machine::Impl &m, hgl::RealModeRegs &r);
int clock_int15(Machine::Impl &m, hgl::RealModeRegs &r);
int clock_int21(Machine::Impl &m, hgl::RealModeRegs &r);  // DOS date and time, 2Ah and 2Ch

int dos_int21(Machine::Impl &m, hgl::RealModeRegs &r);
std::FILE *dos_open_file(Machine::Impl &m, const char *dos_path);

}  // namespace pc
