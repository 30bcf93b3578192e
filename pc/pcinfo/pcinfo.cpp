// pcinfo: what the video BIOS of this PC offers, and the 256 colours of its
// DAC.
//
// It prints the controller information and every mode of the list, then
// sets 640 x 480 x 8 with the linear frame buffer, draws one swatch for each
// DAC entry, waits for a key and returns to text mode. Like every program
// of the virtual PC it reaches the machine only through the library's
// platform layer, as it would a DOS host, and its main() hands it to
// pc::run, which supplies the machine.
#include <cstdint>

#include "hgl/video/platform.h"
#include "hgl/pc.h"

namespace {

using hgl::RealModeRegs;

// VbeInfoBlock (4F00h): offsets of the fields shown.
constexpr size_t VBE_INFO_SIZE = 512;
constexpr size_t VI_SIGNATURE = 0x00;     // "VESA"
constexpr size_t VI_VERSION = 0x04;       // BCD, 0x0200 for 2.0
constexpr size_t VI_OEM_STRING = 0x06;    // far pointer
constexpr size_t VI_MODE_LIST = 0x0E;     // far pointer to words, 0xFFFF last
constexpr size_t VI_TOTAL_MEMORY = 0x12;  // 64 KB units
constexpr size_t VI_VENDOR = 0x16;        // far pointers, VBE 2.0
constexpr size_t VI_PRODUCT = 0x1A;
constexpr size_t VI_REVISION = 0x1E;

// ModeInfoBlock (4F01h).
constexpr size_t MODE_INFO_SIZE = 256;
constexpr size_t MI_ATTRIBUTES = 0x00;
constexpr size_t MI_PITCH = 0x10;  // bytes per scan line
constexpr size_t MI_WIDTH = 0x12;
constexpr size_t MI_HEIGHT = 0x14;
constexpr size_t MI_PLANES = 0x18;
constexpr size_t MI_BPP = 0x19;
constexpr size_t MI_MODEL = 0x1B;
constexpr size_t MI_PHYS_BASE = 0x28;

// ModeAttributes bits, named as they are printed (bit 1 is reserved).
struct AttributeBit {
    uint16_t bit;
    const char *name;
};
// clang-format off
constexpr AttributeBit ATTRIBUTE_BITS[] = {
    {0x01, "supported"},  // by the hardware as configured
    {0x04, "tty"},        // the BIOS writes text in it
    {0x08, "colour"},
    {0x10, "graphics"},
    {0x20, "not-vga"},    // no VGA registers
    {0x40, "no-window"},  // no banked window at A0000h
    {0x80, "lfb"},        // linear frame buffer
};
// clang-format on
constexpr uint16_t ATTR_SUPPORTED = 0x01, ATTR_LFB = 0x80;

// clang-format off
constexpr const char *MEMORY_MODELS[] = {
    "text", "CGA", "Hercules", "planar", "packed pixel", "non-chain 4", "direct colour", "YUV",
};
// clang-format on
constexpr uint8_t MODEL_PACKED_PIXEL = 4;

constexpr int MAX_MODES = 512;
constexpr uint16_t SET_MODE_LFB = 0x4000;
constexpr int WIDTH = 640, HEIGHT = 480;
constexpr int GRID = 16;  // 16 x 16 swatches, one per DAC entry
constexpr uint8_t FRAME_COLOUR = 15;

struct Block {
    uint8_t bytes[VBE_INFO_SIZE];
    uint16_t u16(size_t off) const { return uint16_t(bytes[off] | bytes[off + 1] << 8); }
    uint32_t u32(size_t off) const { return u16(off) | uint32_t(u16(off + 2)) << 16; }
};

uint32_t linear(uint32_t far) { return (far >> 16) * 16 + (far & 0xFFFF); }

// int 10h with AX and the transfer area at ES:DI; true when AX = 004Fh.
bool vbe_call(uint16_t ax, RealModeRegs &r) {
    hgl::set_lo16(r.eax, ax);
    r.es = hgl::transfer_es();
    hgl::set_lo16(r.edi, hgl::transfer_di());
    hgl::real_mode_interrupt(0x10, r);
    return hgl::lo16(r.eax) == 0x004F;
}

bool controller_info(Block *info) {
    hgl::transfer_clear(VBE_INFO_SIZE);
    hgl::transfer_write(0, "VBE2", 4);
    RealModeRegs r{};
    if (!vbe_call(0x4F00, r)) return false;
    hgl::transfer_read(0, info->bytes, VBE_INFO_SIZE);
    return true;
}

bool mode_info(uint16_t mode, Block *info) {
    hgl::transfer_clear(MODE_INFO_SIZE);
    RealModeRegs r{};
    hgl::set_lo16(r.ecx, mode);
    if (!vbe_call(0x4F01, r)) return false;
    hgl::transfer_read(0, info->bytes, MODE_INFO_SIZE);
    return true;
}

// Prints a zero-terminated string of conventional memory, if there is one.
void print_low_string(const char *label, uint32_t far) {
    if (far == 0) return;
    hgl::console_printf("  %-9s \"", label);
    for (uint32_t a = linear(far), end = a + 80; a < end; ++a) {
        char c = char(hgl::read_low_word(a) & 0xFF);
        if (c == 0) break;
        hgl::console_printf("%c", c >= 0x20 && c < 0x7F ? c : '?');
    }
    hgl::console_printf("\"\n");
}

void set_text_mode() {
    RealModeRegs r{};
    hgl::set_lo16(r.eax, 0x0003);
    hgl::real_mode_interrupt(0x10, r);
}

int read_mode_list(const Block &info, uint16_t *modes) {
    uint32_t at = linear(info.u32(VI_MODE_LIST));
    int n = 0;
    for (uint16_t m; n < MAX_MODES && (m = hgl::read_low_word(at + 2 * uint32_t(n))) != 0xFFFF;)
        modes[n++] = m;
    return n;
}

void print_mode(uint16_t mode, const Block &mi) {
    uint16_t attributes = mi.u16(MI_ATTRIBUTES);
    uint8_t model = mi.bytes[MI_MODEL];
    hgl::console_printf("  0x%03X %4u x %4u %2u bpp  %-13s %u plane%s  0x%04X", mode, mi.u16(MI_WIDTH),
                        mi.u16(MI_HEIGHT), mi.bytes[MI_BPP],
                        model < sizeof MEMORY_MODELS / sizeof *MEMORY_MODELS ? MEMORY_MODELS[model] : "other",
                        mi.bytes[MI_PLANES], mi.bytes[MI_PLANES] == 1 ? " " : "s", attributes);
    for (const AttributeBit &a : ATTRIBUTE_BITS)
        if (attributes & a.bit) hgl::console_printf(" %s", a.name);
    hgl::console_printf("\n");
}

bool is_lfb_640x480x8(const Block &mi) {
    uint16_t need = ATTR_SUPPORTED | ATTR_LFB;
    return (mi.u16(MI_ATTRIBUTES) & need) == need && mi.bytes[MI_MODEL] == MODEL_PACKED_PIXEL &&
           mi.bytes[MI_BPP] == 8 && mi.bytes[MI_PLANES] == 1 && mi.u16(MI_WIDTH) == WIDTH &&
           mi.u16(MI_HEIGHT) == HEIGHT;
}

// Swatch i at column i % 16, row i / 16, each inside a 1-pixel frame.
void draw_pattern(uint8_t *fb, int pitch) {
    constexpr int CELL_W = WIDTH / GRID, CELL_H = HEIGHT / GRID;
    for (int y = 0; y < HEIGHT; ++y) {
        int cy = y % CELL_H;
        for (int x = 0; x < WIDTH; ++x) {
            int cx = x % CELL_W;
            bool frame = cx == 0 || cx == CELL_W - 1 || cy == 0 || cy == CELL_H - 1;
            fb[y * pitch + x] = frame ? FRAME_COLOUR : uint8_t((y / CELL_H) * GRID + x / CELL_W);
        }
    }
}

int program() {
    Block info;
    if (!controller_info(&info) || info.u32(VI_SIGNATURE) != 0x41534556) {  // "VESA"
        hgl::console_printf("pcinfo: no VESA BIOS Extension\n");
        return 1;
    }
    uint16_t version = info.u16(VI_VERSION);
    hgl::console_printf("VESA BIOS Extension %u.%u, %u KB of video memory\n", version >> 8, version & 0xFF,
                        unsigned(info.u16(VI_TOTAL_MEMORY)) * 64);
    print_low_string("OEM", info.u32(VI_OEM_STRING));
    if (version >= 0x0200) {
        print_low_string("vendor", info.u32(VI_VENDOR));
        print_low_string("product", info.u32(VI_PRODUCT));
        print_low_string("revision", info.u32(VI_REVISION));
    }

    uint16_t modes[MAX_MODES];
    int count = read_mode_list(info, modes);
    hgl::console_printf("%d modes:\n", count);
    int chosen = -1;
    uint32_t phys = 0;
    int pitch = 0;
    for (int i = 0; i < count; ++i) {
        Block mi;
        if (!mode_info(modes[i], &mi)) {
            hgl::console_printf("  0x%03X (no mode information)\n", modes[i]);
            continue;
        }
        print_mode(modes[i], mi);
        if (chosen < 0 && is_lfb_640x480x8(mi)) {
            chosen = modes[i];
            phys = mi.u32(MI_PHYS_BASE);
            pitch = mi.u16(MI_PITCH);
        }
    }
    if (chosen < 0) {
        hgl::console_printf("pcinfo: no 640 x 480 x 8 mode with a linear frame buffer\n");
        return 1;
    }

    if (pitch < WIDTH) pitch = WIDTH;
    uint8_t *fb = hgl::map_physical(phys, uint32_t(pitch) * HEIGHT);
    if (!fb) {
        hgl::console_printf("pcinfo: cannot map the frame buffer at 0x%08X\n", unsigned(phys));
        return 1;
    }
    hgl::console_printf("Mode 0x%03X, frame buffer at 0x%08X: press a key to return.\n", unsigned(chosen),
                        unsigned(phys));
    RealModeRegs r{};
    hgl::set_lo16(r.ebx, uint16_t(chosen | SET_MODE_LFB));
    if (!vbe_call(0x4F02, r)) {
        hgl::console_printf("pcinfo: the BIOS refused mode 0x%03X\n", unsigned(chosen));
        return 1;
    }
    draw_pattern(fb, pitch);

    uint16_t key = hgl::bios_read_key();
    set_text_mode();
    hgl::console_printf("Key: scan 0x%02X, character 0x%02X. Back in text mode.\n", key >> 8, key & 0xFF);
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    return pc::run(argc, argv, program, "  any key   back to text mode, and the end\n");
}
