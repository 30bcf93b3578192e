// VGA DAC and input status ports.
//
//   3C7h  write  palette read index; the next three reads of 3C9h give
//                red, green, blue of that entry, then the index advances
//         read   DAC state: 3 after a read index was set, 0 after a write index
//   3C8h  write  palette write index; the next three writes of 3C9h set
//                red, green, blue (low 6 bits kept), then the index advances
//         read   the write index
//   3C9h  r/w    palette data
//   3DAh  read   input status 1: bit 0 display disabled (horizontal or
//                vertical blanking), bit 3 vertical retrace
//
// Other ports read 0xFF and ignore writes, as an empty bus does.
#include <algorithm>
#include <array>

#include "pc/frontend.h"
#include "pc/machine_c.h"

namespace pc {

namespace {

// The standard 256-colour palette of a VGA BIOS. It is built from its
// structure rather than stored: the 16 CGA colours, a 16-step grey ramp,
// nine blocks of 24 hues (three intensities x three saturations), and
// eight blacks at the end.
// clang-format off
constexpr uint8_t CGA[16][3] = {
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},    // black blue green cyan
    {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},   // red magenta brown light grey
    {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},   // dark grey, bright blue green cyan
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},   // bright red magenta yellow, white
};
// clang-format on

constexpr uint8_t GREYS[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};

// Each hue block walks the colour circle blue - magenta - red - yellow -
// green - cyan - blue in 24 steps between five component levels.
// clang-format off
constexpr uint8_t HUE_LEVELS[9][5] = {
    {0, 16, 31, 47, 63},  {31, 39, 47, 55, 63},  {45, 49, 54, 58, 63},  // bright
    {0, 7, 14, 21, 28},   {14, 17, 21, 24, 28},  {20, 22, 24, 26, 28},  // medium
    {0, 4, 8, 12, 16},    {8, 10, 12, 14, 16},   {11, 12, 13, 15, 16},  // dark
};
// clang-format on

// Level index of one component along the circle: up in 4 steps, held
// for 8, down in 4, off for 8. Green lags red by 8 steps, blue by 16.
constexpr int hue_step(int k) {
    k = (k % 24 + 24) % 24;
    return k <= 4 ? k : k <= 12 ? 4 : k <= 16 ? 16 - k : 0;
}

constexpr std::array<uint8_t, 768> default_palette() {
    std::array<uint8_t, 768> p{};
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c) p[3 * i + c] = CGA[i][c];
    for (int i = 0; i < 16; ++i)
        for (int c = 0; c < 3; ++c) p[3 * (16 + i) + c] = GREYS[i];
    for (int b = 0; b < 9; ++b)
        for (int k = 0; k < 24; ++k) {
            int i = 32 + 24 * b + k;
            p[3 * i + 0] = HUE_LEVELS[b][hue_step(k)];
            p[3 * i + 1] = HUE_LEVELS[b][hue_step(k - 8)];
            p[3 * i + 2] = HUE_LEVELS[b][hue_step(k - 16)];
        }
    return p;  // 248..255 stay black
}

constexpr std::array<uint8_t, 768> DEFAULT_PALETTE = default_palette();
static_assert(DEFAULT_PALETTE[3 * 7] == 42 && DEFAULT_PALETTE[3 * 15] == 63);
static_assert(DEFAULT_PALETTE[3 * 40] == 63 && DEFAULT_PALETTE[3 * 40 + 1] == 0);  // pure red

// Frame timing of the 70 Hz modes: 449 lines of which 400 are shown, the
// retrace pulse two lines a dozen lines into the blanking; 640 of each
// line's 800 dots are shown.
constexpr uint64_t FRAMES_PER_S = 70;
constexpr uint64_t LINES = 449, SHOWN_LINES = 400, RETRACE_FIRST = 412, RETRACE_LINES = 2;
constexpr uint64_t DOTS = 800, SHOWN_DOTS = 640;

uint8_t input_status(uint64_t now_us) {
    // Position in the frame in millionths, then line and dot.
    uint64_t in_frame = now_us * FRAMES_PER_S % 1000000;
    uint64_t line = in_frame * LINES / 1000000;
    uint64_t dot = in_frame * LINES % 1000000 * DOTS / 1000000;
    uint8_t status = 0;
    if (line >= SHOWN_LINES || dot >= SHOWN_DOTS) status |= 0x01;
    if (line >= RETRACE_FIRST && line < RETRACE_FIRST + RETRACE_LINES) status |= 0x08;
    return status;
}

// The pulse in millionths of a frame, as input_status finds it.
constexpr uint64_t PULSE_FIRST = (RETRACE_FIRST * 1000000 + LINES - 1) / LINES;
constexpr uint64_t PULSE_END = ((RETRACE_FIRST + RETRACE_LINES) * 1000000 + LINES - 1) / LINES;

// Whether a whole retrace pulse lies between two reads, at machine times
// last_us and now_us.
bool pulse_between(uint64_t last_us, uint64_t now_us) {
    uint64_t now = now_us * FRAMES_PER_S, in_frame = now % 1000000;
    if (in_frame < PULSE_END) {
        if (now < 1000000 + in_frame) return false;  // the first frame's is still to come
        now -= 1000000;                              // the last frame's pulse
    }
    uint64_t start = now - now % 1000000 + PULSE_FIRST;
    return last_us * FRAMES_PER_S < start && start + (PULSE_END - PULSE_FIRST) <= now_us * FRAMES_PER_S;
}

// In real time the host may take the processor from a program that polls
// the port for longer than a retrace pulse lasts, which no DOS machine does
// to it. So when a read finds that a whole pulse went by since the read
// before, which found none (the program was waiting for it), and that not
// long ago, the pulse is reported all the same: the display shown on this
// read, the retrace on the next, so that a wait for either returns as it
// would have.
constexpr uint64_t LONGEST_HOLD_US = 50'000;

uint8_t status_in_real_time(Machine::Impl &m) {
    uint64_t now = m.now_us(), last = m.status_read_us;
    bool waiting = !m.status_read_retrace;
    m.status_read_us = now;
    uint8_t status;
    if (m.replay_retrace) {
        m.replay_retrace = false;
        status = 0x09;
    } else if (waiting && now - last < LONGEST_HOLD_US && pulse_between(last, now)) {
        m.replay_retrace = true;
        status = 0x00;
    } else {
        status = input_status(now);
    }
    m.status_read_retrace = status & 0x08;
    return status;
}

}  // namespace

uint64_t machine_frame(uint64_t now_us) { return now_us * FRAMES_PER_S / 1000000; }

uint64_t us_until_retrace(uint64_t now_us) {
    uint64_t in_frame = now_us * FRAMES_PER_S % 1000000;
    uint64_t ahead = in_frame < PULSE_FIRST ? PULSE_FIRST - in_frame : 1000000 - in_frame + PULSE_FIRST;
    return ahead / FRAMES_PER_S;
}

namespace {

uint8_t read_dac_data(Machine::Impl &m) {
    uint8_t v = m.dac[3 * m.dac_read_index + m.dac_read_component];
    if (++m.dac_read_component == 3) {
        m.dac_read_component = 0;
        ++m.dac_read_index;
    }
    return v;
}

void write_dac_data(Machine::Impl &m, uint8_t value) {
    m.dac[3 * m.dac_write_index + m.dac_write_component] = value & 0x3F;
    if (++m.dac_write_component == 3) {
        m.dac_write_component = 0;
        ++m.dac_write_index;
    }
}

}  // namespace

void vga_load_default_palette(Machine::Impl &m) {
    std::copy(DEFAULT_PALETTE.begin(), DEFAULT_PALETTE.end(), m.dac);
}

uint8_t vga_port_in(Machine::Impl &m, uint16_t port) {
    switch (port) {
    case 0x3C7: return m.dac_state_read ? 0x03 : 0x00;
    case 0x3C8: return m.dac_write_index;
    case 0x3C9: return read_dac_data(m);
    case 0x3DA:
        m.poll(Poll::Retrace, STATUS_POLL_US);
        return m.config.clock == Clock::Real ? status_in_real_time(m) : input_status(m.now_us());
    default: return 0xFF;
    }
}

void vga_port_out(Machine::Impl &m, uint16_t port, uint8_t value) {
    switch (port) {
    case 0x3C7:
        m.dac_read_index = value;
        m.dac_read_component = 0;
        m.dac_state_read = true;
        break;
    case 0x3C8:
        m.dac_write_index = value;
        m.dac_write_component = 0;
        m.dac_state_read = false;
        break;
    case 0x3C9: write_dac_data(m, value); break;
    default: break;
    }
}

}  // namespace pc
