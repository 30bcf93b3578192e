// Video BIOS (int 10h): the VESA BIOS Extension 2.0 and text mode 03h.
//
//   AX=4F00h  ES:DI  controller information (VbeInfoBlock; 512 bytes when
//                    the caller put "VBE2" in its first four, else 256)
//   AX=4F01h  CX     mode, ES:DI  mode information (ModeInfoBlock, 256 bytes)
//   AX=4F02h  BX     mode; bit 14 linear frame buffer, bit 15 keep memory
//   AX=4F03h         BX = current mode
//   AX=4F06h  BL     0 set CX pixels, 1 get, 2 set CX bytes, 3 get maximum;
//                    back: BX bytes, CX pixels, DX lines per logical line
//   AX=4F07h  BL     0 (or 80h) set CX first pixel, DX first line (BH = 0);
//                    1 get: BH = 0, CX, DX
//   AH=00h    AL     03h: 80 x 25 text (bit 7: keep memory)
//
// Every 4Fxxh call answers AL = 4Fh; AH = 0 success, 1 failure. The card's
// OEM strings and its mode list sit in the video BIOS ROM at C000h, so
// that a program reusing its transfer area does not lose the list.
#include <cstring>

#include "pc/machine_c.h"

namespace pc {

namespace {

enum MemoryModel : uint8_t { PLANAR = 3, PACKED = 4, DIRECT = 6 };

struct VideoMode {
    uint16_t number;
    uint16_t width, height;
    uint8_t bits, model, planes;
    bool lfb;        // ModeAttributes bit 7
    bool supported;  // ModeAttributes bit 0
};

// The card's modes in the order of its list. Before the 8-bit mode of a
// size come the modes of the same size that a search for it must pass
// over, so that a search that takes the first mode of the right size
// fails visibly. 1600x1200 is listed but not supported by the attached
// monitor (bit 0 clear); no program asks for that size, so only a search
// that ignores bit 0 and lists modes would show it.
// clang-format off
constexpr VideoMode MODES[] = {
    {0x120, 1600, 1200, 8, PACKED, 1, true, false},
    {0x13A, 640, 400, 16, DIRECT, 1, true, true},
    {0x100, 640, 400, 8, PACKED, 1, true, true},
    {0x111, 640, 480, 16, DIRECT, 1, true, true},
    {0x135, 640, 480, 8, PACKED, 1, false, true},  // banked only
    {0x101, 640, 480, 8, PACKED, 1, true, true},
    {0x114, 800, 600, 16, DIRECT, 1, true, true},
    {0x102, 800, 600, 4, PLANAR, 4, false, true},
    {0x103, 800, 600, 8, PACKED, 1, true, true},
    {0x117, 1024, 768, 16, DIRECT, 1, true, true},
    {0x105, 1024, 768, 8, PACKED, 1, true, true},
    {0x11A, 1280, 1024, 16, DIRECT, 1, true, true},
    {0x107, 1280, 1024, 8, PACKED, 1, true, true},
    {0x10E, 320, 200, 16, DIRECT, 1, true, true},
    {0x130, 320, 200, 8, PACKED, 1, true, true},
    {0x141, 320, 240, 16, DIRECT, 1, true, true},
    {0x131, 320, 240, 8, PACKED, 1, true, true},
    {0x142, 400, 300, 16, DIRECT, 1, true, true},
    {0x132, 400, 300, 8, PACKED, 1, true, true},
    {0x143, 512, 384, 16, DIRECT, 1, true, true},
    {0x133, 512, 384, 8, PACKED, 1, true, true},
    {0x144, 640, 350, 16, DIRECT, 1, true, true},
    {0x134, 640, 350, 8, PACKED, 1, true, true},
};
// clang-format on

constexpr uint16_t VBE_OK = 0x004F, VBE_FAILED = 0x014F;

// In the video ROM.
constexpr uint16_t ROM_SEGMENT = uint16_t(VIDEO_ROM >> 4);
constexpr uint16_t OEM_STRING_OFF = 0x0000;
constexpr uint16_t VENDOR_OFF = 0x0040;
constexpr uint16_t PRODUCT_OFF = 0x0060;
constexpr uint16_t REVISION_OFF = 0x0080;
constexpr uint16_t MODE_LIST_OFF = 0x0100;
constexpr const char *OEM_STRING = "hgl virtual PC VBE 2.0";
constexpr const char *VENDOR = "hgl";
constexpr const char *PRODUCT = "virtual PC linear 256";
constexpr const char *REVISION = "1.0";

// Bytes of one scan line; a planar mode's line is one bit per pixel in
// each of its planes.
size_t line_bytes(const VideoMode &mode, size_t pixels) {
    return mode.model == PLANAR ? pixels / 8 : pixels * mode.bits / 8;
}

size_t mode_memory(const VideoMode &mode) { return line_bytes(mode, mode.width) * mode.height * mode.planes; }

// A mode the card's memory cannot hold is not offered at all.
bool offered(const Machine::Impl &m, const VideoMode &mode) { return mode_memory(mode) <= m.vram_size; }

const VideoMode *find_mode(const Machine::Impl &m, int number) {
    for (const VideoMode &mode : MODES)
        if (mode.number == number && offered(m, mode)) return &mode;
    return nullptr;
}

void put16(uint8_t *p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void put32(uint8_t *p, uint32_t v) {
    put16(p, uint16_t(v));
    put16(p + 2, uint16_t(v >> 16));
}

uint32_t far_ptr(uint16_t segment, uint16_t offset) { return uint32_t(segment) << 16 | offset; }

uint32_t es_di(const hgl::RealModeRegs &r) { return uint32_t(r.es) * 16 + hgl::lo16(r.edi); }

uint16_t controller_info(Machine::Impl &m, const hgl::RealModeRegs &r) {
    const Faults &f = m.machine.faults;
    uint32_t at = es_di(r);
    char asked[4];
    m.read(at, asked, 4);
    // A VBE 1.2 BIOS knows only the 256-byte block.
    bool vbe2 = std::memcmp(asked, "VBE2", 4) == 0 && !f.old_version;
    uint8_t b[512] = {};
    if (f.bad_signature)
        std::memcpy(b, asked, 4);  // left as the caller wrote it
    else
        std::memcpy(b, "VESA", 4);
    put16(b + 0x04, f.old_version ? 0x0102 : 0x0200);
    put32(b + 0x06, far_ptr(ROM_SEGMENT, OEM_STRING_OFF));
    put32(b + 0x0A, 0);  // capabilities: the DAC is fixed at 6 bits, VGA compatible
    put32(b + 0x0E, far_ptr(ROM_SEGMENT, MODE_LIST_OFF));
    put16(b + 0x12, uint16_t(m.vram_size / (64 * 1024)));
    if (!f.old_version) {
        put16(b + 0x14, 0x0100);  // OemSoftwareRev
        put32(b + 0x16, far_ptr(ROM_SEGMENT, VENDOR_OFF));
        put32(b + 0x1A, far_ptr(ROM_SEGMENT, PRODUCT_OFF));
        put32(b + 0x1E, far_ptr(ROM_SEGMENT, REVISION_OFF));
    }
    m.write(at, b, vbe2 ? 512 : 256);
    return VBE_OK;
}

uint16_t mode_info(Machine::Impl &m, const hgl::RealModeRegs &r) {
    const VideoMode *mode = find_mode(m, hgl::lo16(r.ecx));
    if (!mode || m.machine.faults.refuse_mode_info) return VBE_FAILED;
    uint8_t b[256] = {};
    uint16_t attributes = 0x02 | 0x04 | 0x08 | 0x10;  // extended info, BIOS output, colour, graphics
    if (mode->supported) attributes |= 0x01;
    if (mode->lfb) attributes |= 0x80;
    put16(b + 0x00, attributes);
    b[0x02] = 0x07;           // window A: exists, readable, writable
    b[0x03] = 0x00;           // no window B
    put16(b + 0x04, 64);      // WinGranularity, KB
    put16(b + 0x06, 64);      // WinSize, KB
    put16(b + 0x08, 0xA000);  // WinASegment
    put32(b + 0x0C, 0);       // WinFuncPtr: use 4F05h
    size_t bpl = line_bytes(*mode, mode->width);
    put16(b + 0x10, uint16_t(bpl));
    put16(b + 0x12, mode->width);
    put16(b + 0x14, mode->height);
    b[0x16] = 8;  // character cell
    b[0x17] = 16;
    b[0x18] = mode->planes;
    b[0x19] = mode->bits;
    b[0x1A] = 1;  // banks
    b[0x1B] = mode->model;
    b[0x1C] = 0;  // bank size
    size_t pages = m.vram_size / mode_memory(*mode);
    b[0x1D] = uint8_t(pages - 1 > 255 ? 255 : pages - 1);  // NumberOfImagePages
    b[0x1E] = 1;
    if (mode->model == DIRECT) {  // 5:6:5
        b[0x1F] = 5, b[0x20] = 11;
        b[0x21] = 6, b[0x22] = 5;
        b[0x23] = 5, b[0x24] = 0;
    }
    if (mode->lfb) put32(b + 0x28, LFB_PHYS);
    m.write(es_di(r), b, sizeof b);
    return VBE_OK;
}

void set_text(Machine::Impl &m) {
    m.mode = 0x03;
    m.bits_per_pixel = 0;
    m.display = Display{};
}

uint16_t set_mode(Machine::Impl &m, uint16_t bx) {
    int number = bx & 0x01FF;
    bool linear = bx & 0x4000, keep = bx & 0x8000;
    if (m.machine.faults.refuse_set_mode) return VBE_FAILED;
    if (number == 0x03) {
        set_text(m);
        return VBE_OK;
    }
    const VideoMode *mode = find_mode(m, number);
    if (!mode || !mode->supported || (linear && !mode->lfb)) return VBE_FAILED;
    m.mode = number;
    m.bits_per_pixel = mode->bits;
    m.display = Display{true, mode->width, mode->height, mode->width, 0, 0};
    if (!keep) m.clear_vram();
    vga_load_default_palette(m);
    return VBE_OK;
}

uint16_t line_length(Machine::Impl &m, hgl::RealModeRegs &r) {
    const VideoMode *mode = m.display.graphics ? find_mode(m, m.mode) : nullptr;
    if (!mode || m.machine.faults.refuse_line_length) return VBE_FAILED;
    // One pixel's share of a line in bytes, as a fraction (planar: 1/8).
    size_t per_unit = line_bytes(*mode, 8);
    size_t max_bytes = m.vram_size / (size_t(mode->height) * mode->planes);
    if (max_bytes > 0xFFFF) max_bytes = 0xFFFF;
    uint8_t bl = hgl::lo8(r.ebx);
    size_t pixels = size_t(m.display.line_length);
    switch (bl) {
    case 0x00: pixels = hgl::lo16(r.ecx); break;
    case 0x02: pixels = size_t(hgl::lo16(r.ecx)) * 8 / per_unit; break;
    case 0x01: break;
    case 0x03: pixels = max_bytes * 8 / per_unit; break;
    default: return VBE_FAILED;
    }
    size_t bytes = pixels * per_unit / 8;
    if (bl == 0x00 || bl == 0x02) {
        // A line shorter than the picture, or one whose picture would not
        // fit in memory, cannot be displayed.
        if (pixels < mode->width || bytes > max_bytes) return VBE_FAILED;
        m.display.line_length = int(pixels);
    }
    hgl::set_lo16(r.ebx, uint16_t(bytes));
    hgl::set_lo16(r.ecx, uint16_t(pixels));
    hgl::set_lo16(r.edx, uint16_t(bytes ? m.vram_size / mode->planes / bytes : 0));
    return VBE_OK;
}

uint16_t display_start(Machine::Impl &m, hgl::RealModeRegs &r) {
    const VideoMode *mode = m.display.graphics ? find_mode(m, m.mode) : nullptr;
    if (!mode || m.machine.faults.refuse_display_start) return VBE_FAILED;
    uint8_t bl = hgl::lo8(r.ebx);
    if (bl == 0x01) {
        hgl::set_hi8(r.ebx, 0);
        hgl::set_lo16(r.ecx, uint16_t(m.display.start_x));
        hgl::set_lo16(r.edx, uint16_t(m.display.start_y));
        return VBE_OK;
    }
    if ((bl != 0x00 && bl != 0x80) || hgl::hi8(r.ebx) != 0) return VBE_FAILED;
    int x = hgl::lo16(r.ecx), y = hgl::lo16(r.edx);
    // The first displayed pixel must lie in video memory.
    size_t at = line_bytes(*mode, size_t(m.display.line_length)) * size_t(y) + line_bytes(*mode, size_t(x));
    if (at >= m.vram_size / mode->planes) return VBE_FAILED;
    m.display.start_x = x;
    m.display.start_y = y;
    return VBE_OK;
}

int vbe_call(Machine::Impl &m, hgl::RealModeRegs &r) {
    // A card without the extension leaves AX as it was.
    if (m.machine.faults.no_vbe) return 0;
    uint16_t ax;
    switch (hgl::lo8(r.eax)) {
    case 0x00: ax = controller_info(m, r); break;
    case 0x01: ax = mode_info(m, r); break;
    case 0x02: ax = set_mode(m, hgl::lo16(r.ebx)); break;
    case 0x03:
        hgl::set_lo16(r.ebx, uint16_t(m.mode));
        ax = VBE_OK;
        break;
    case 0x06: ax = line_length(m, r); break;
    case 0x07: ax = display_start(m, r); break;
    default: return 0;  // not a function of this BIOS: AL stays
    }
    hgl::set_lo16(r.eax, ax);
    return 0;
}

void put_string(Machine::Impl &m, uint16_t offset, const char *s) {
    m.rom_write(VIDEO_ROM + offset, s, std::strlen(s) + 1);
}

}  // namespace

void vbe_reset(Machine::Impl &m) {
    put_string(m, OEM_STRING_OFF, OEM_STRING);
    put_string(m, VENDOR_OFF, VENDOR);
    put_string(m, PRODUCT_OFF, PRODUCT);
    put_string(m, REVISION_OFF, REVISION);
    uint32_t at = VIDEO_ROM + MODE_LIST_OFF;
    for (const VideoMode &mode : MODES) {
        if (!offered(m, mode)) continue;
        uint8_t w[2] = {uint8_t(mode.number), uint8_t(mode.number >> 8)};
        m.rom_write(at, w, 2);
        at += 2;
    }
    uint8_t end[2] = {0xFF, 0xFF};
    m.rom_write(at, end, 2);
    set_text(m);
    vga_load_default_palette(m);
}

int video_int10(Machine::Impl &m, hgl::RealModeRegs &r) {
    if (hgl::hi8(r.eax) == 0x4F) return vbe_call(m, r);
    if (hgl::hi8(r.eax) == 0x00 && (hgl::lo8(r.eax) & 0x7F) == 0x03) set_text(m);
    return 0;
}

uint8_t *vbe_map_physical(Machine::Impl &m, uint32_t phys, uint32_t size) {
    if (m.machine.faults.refuse_mapping || phys < LFB_PHYS) return nullptr;
    uint64_t offset = phys - LFB_PHYS;
    if (offset + size > m.aperture_size) return nullptr;
    return m.aperture + offset;
}

std::string vbe_picture_rgb(const Machine::Impl &m, int *width, int *height) {
    const Display &d = m.display;
    if (width) *width = 0;
    if (height) *height = 0;
    if (!d.graphics || (m.bits_per_pixel != 8 && m.bits_per_pixel != 16)) return {};
    int bpp = m.bits_per_pixel / 8;
    std::string rgb(size_t(d.width) * size_t(d.height) * 3, '\0');
    auto to8 = [](unsigned v, unsigned max) { return char((v * 255 + max / 2) / max); };
    char *out = rgb.data();
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x, out += 3) {
            size_t at = (size_t(d.start_y) + size_t(y)) * size_t(d.line_length) * size_t(bpp) +
                        (size_t(d.start_x) + size_t(x)) * size_t(bpp);
            // Past the end of video memory the card shows nothing.
            if (at + size_t(bpp) > m.vram_size) continue;
            if (bpp == 1) {
                const uint8_t *c = m.dac + 3 * m.aperture[at];
                out[0] = to8(c[0], 63), out[1] = to8(c[1], 63), out[2] = to8(c[2], 63);
            } else {
                unsigned p = m.aperture[at] | m.aperture[at + 1] << 8;
                out[0] = to8(p >> 11, 31), out[1] = to8(p >> 5 & 63, 63), out[2] = to8(p & 31, 31);
            }
        }
    if (width) *width = d.width;
    if (height) *height = d.height;
    return rgb;
}

}  // namespace pc
