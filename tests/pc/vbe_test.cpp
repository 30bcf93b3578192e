// The video BIOS of the virtual PC at the register level: the two
// information blocks, the mode list, mode set, mapping, line length,
// display start and the fault switches.
#include <cstring>
#include <functional>
#include <string>

#include "hgl/hgl.h"
#include "machine_fixture.h"

namespace {

using namespace pctest;

// Filler laid around a block before a call; a byte that still holds it afterwards counts as not
// written.
constexpr uint8_t CANARY = 0xCC;

// A linear address, as peek() and poke() take it. The BIOS gets the same area as segment and
// offset, through vbe().
uint32_t transfer() { return hgl::transfer_linear(); }

// Canaries over the transfer area and the 16 bytes before it.
void fill_canaries(size_t n) {
    // With n = 1024 this is 1040 bytes, laid from 16 below the area up to its byte 1023. The
    // signature of a request lies within that range, so it has to be written after the fill.
    std::vector<uint8_t> c(n + 16, CANARY);
    poke(transfer() - 16, c.data(), c.size());
}

// Checks from up to but not including to, so (transfer() - 16, transfer()) covers the 16 bytes in
// front and leaves out the block's first byte.
bool canaries_hold(uint32_t from, uint32_t to) {
    for (uint8_t b : peek(from, to - from))
        if (b != CANARY) return false;
    return true;
}

// Registers for a call that fills a block: ES:DI points at the transfer area. Calls that only pass
// registers start from regs_ax() instead.
hgl::RealModeRegs vbe(uint16_t ax) {
    hgl::RealModeRegs r = regs_ax(ax);
    r.es = hgl::transfer_es();
    hgl::set_lo16(r.edi, hgl::transfer_di());
    return r;
}

// r goes in and comes back with what the call left in it. 0x004F means success: AL = 4Fh says the
// function exists, AH = 0 that it worked. When the interrupt itself fails, AX keeps the function
// number, so a comparison with 0x004F catches that too.
uint16_t call(hgl::RealModeRegs &r) {
    hgl::real_mode_interrupt(0x10, r);
    return ax_of(r);
}

// Does not prepare the transfer area: the caller first writes the signature that selects the block
// size. 512 bytes are read either way, so after a 256-byte answer the upper half is whatever lay
// there before.
std::vector<uint8_t> controller_info(uint16_t *ax) {
    hgl::RealModeRegs r = vbe(0x4F00);
    *ax = call(r);
    return peek(transfer(), 512);
}

// The usual request for the VBE 2.0 block. The signature goes in after the clear, which would wipe
// it.
std::vector<uint8_t> controller_info() {
    hgl::transfer_clear(512);
    hgl::transfer_write(0, "VBE2", 4);
    uint16_t ax;
    return controller_info(&ax);
}

std::vector<uint16_t> mode_list() {
    std::vector<uint8_t> info = controller_info();
    // A far pointer, offset in the low word and segment in the high one: C000:1234 is read as
    // 0xC0001234 and gives 0xC0000 + 0x1234 = 0xC1234.
    uint32_t ptr = u32(info, 0x0E);
    uint32_t at = (ptr >> 16) * 16 + (ptr & 0xFFFF);
    std::vector<uint16_t> list;
    // 0xFFFF ends the list; the limit of 512 stops the loop should that mark be absent. The
    // numbers are copied out in full before modes() asks about them, since each such question
    // overwrites the transfer area.
    for (uint16_t n; (n = hgl::read_low_word(at)) != 0xFFFF && list.size() < 512; at += 2) list.push_back(n);
    return list;
}

// number is the one the caller asked about; the other fields come from the block the BIOS filled.
struct ModeInfo {
    uint16_t number, attributes, pitch, width, height;
    uint8_t planes, bits, model;
    uint32_t phys;
    bool good() const {  // what a correct search accepts
        // Attribute bit 0 is "supported" and bit 7 "linear frame buffer"; both must be set, so
        // 0x01 alone fails. Model 4 is packed pixels.
        return (attributes & 0x81) == 0x81 && model == 4 && bits == 8 && planes == 1;
    }
};

// Returns false and leaves *mi alone when the BIOS refuses the number. The area is cleared first
// so that no field can be left over from an earlier call.
bool mode_info(uint16_t number, ModeInfo *mi) {
    hgl::transfer_clear(272);
    hgl::RealModeRegs r = vbe(0x4F01);
    hgl::set_lo16(r.ecx, number);
    if (call(r) != 0x004F) return false;
    // The initializer below goes by position, so its offsets must stay in the order of ModeInfo's
    // fields.
    std::vector<uint8_t> b = peek(transfer(), 256);
    *mi = ModeInfo{number,  u16(b, 0x00), u16(b, 0x10), u16(b, 0x12), u16(b, 0x14),
                   b[0x18], b[0x19],      b[0x1B],      u32(b, 0x28)};
    return true;
}

// Keeps the order of the BIOS list, on which first_good() and the check for modes to skip depend.
std::vector<ModeInfo> modes() {
    std::vector<ModeInfo> v;
    for (uint16_t n : mode_list()) {
        ModeInfo mi;
        EXPECT_TRUE(mode_info(n, &mi)) << std::hex << n;
        v.push_back(mi);
    }
    return v;
}

// The result points into list, so the vector must outlive it; a temporary from modes() would not.
const ModeInfo *first_good(const std::vector<ModeInfo> &list, int w, int h) {
    for (const ModeInfo &mi : list)
        if (mi.width == w && mi.height == h && mi.good()) return &mi;
    return nullptr;
}

// bx is the mode number with its flags: bit 14 (0x4000) asks for the linear frame buffer, bit 15
// (0x8000) keeps video memory.
uint16_t set_mode(uint16_t bx) {
    hgl::RealModeRegs r = regs_ax(0x4F02);
    hgl::set_lo16(r.ebx, bx);
    return call(r);
}

// 0xFFFF stands for "none". It ends the BIOS list, so it cannot be the number of a listed mode.
uint16_t good_mode(int w, int h) {
    std::vector<ModeInfo> list = modes();
    const ModeInfo *mi = first_good(list, w, h);
    return mi ? mi->number : 0xFFFF;
}

// The largest, 1280 x 1024 at a byte a pixel, takes 1310720 bytes, so a test that wants them all
// needs more than the fixture's 1 MB.
constexpr int RESOLUTIONS[][2] = {{640, 400}, {640, 480}, {800, 600}, {1024, 768}, {1280, 1024},
                                  {320, 200}, {320, 240}, {400, 300}, {512, 384},  {640, 350}};

class Vbe : public MachineTest {};

TEST_F(Vbe, ControllerInfoFieldsWithinTheirBlock) {
    fill_canaries(1024);
    hgl::transfer_write(0, "VBE2", 4);
    uint16_t ax;
    std::vector<uint8_t> b = controller_info(&ax);
    EXPECT_EQ(ax, 0x004F);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "VESA");
    EXPECT_EQ(u16(b, 0x04), 0x0200);
    // Memory is counted in 64 KB units: 16 for this card.
    EXPECT_EQ(u16(b, 0x12), 1024 / 64);
    uint32_t oem = u32(b, 0x06);
    std::vector<uint8_t> s = peek((oem >> 16) * 16 + (oem & 0xFFFF), 8);
    EXPECT_NE(s[0], 0) << "an OEM string";
    EXPECT_TRUE(canaries_hold(transfer() - 16, transfer()));
    EXPECT_TRUE(canaries_hold(transfer() + 512, transfer() + 1024));

    // A caller that does not ask for VBE 2.0 gets the 256-byte block.
    fill_canaries(1024);
    // b serves here only as a source of four zero bytes, which replace the "VBE2" request.
    std::memset(b.data(), 0, 4);
    hgl::transfer_write(0, b.data(), 4);
    controller_info(&ax);
    EXPECT_EQ(ax, 0x004F);
    EXPECT_TRUE(canaries_hold(transfer() + 256, transfer() + 1024));
}

TEST_F(Vbe, ModeInfoFieldsWithinTheirBlock) {
    uint16_t n = good_mode(640, 480);
    // Filled after good_mode(), which uses the transfer area itself.
    fill_canaries(1024);
    hgl::RealModeRegs r = vbe(0x4F01);
    hgl::set_lo16(r.ecx, n);
    ASSERT_EQ(call(r), 0x004F);
    std::vector<uint8_t> b = peek(transfer(), 256);
    EXPECT_EQ(b[0x00] & 0x99, 0x99) << "supported, colour, graphics, linear";
    EXPECT_EQ(u16(b, 0x10), 640);
    EXPECT_EQ(u16(b, 0x12), 640);
    EXPECT_EQ(u16(b, 0x14), 480);
    EXPECT_EQ(b[0x18], 1);
    EXPECT_EQ(b[0x19], 8);
    EXPECT_EQ(b[0x1B], 4);
    EXPECT_NE(u32(b, 0x28), 0u);
    EXPECT_TRUE(canaries_hold(transfer() - 16, transfer()));
    EXPECT_TRUE(canaries_hold(transfer() + 256, transfer() + 1024));

    // Built anew because the call before left its status in AX.
    r = vbe(0x4F01);
    hgl::set_lo16(r.ecx, 0x1FF);  // no such mode
    EXPECT_NE(hgl::hi8(call(r)), 0);
}

// For every size a program may ask for, the first acceptable mode in the
// list can be set, and the traps sit before it where they can catch a
// search that checks too little.
TEST_F(Vbe, ModeListHasEachSizeAndTheModesToSkip) {
    // Attached after the fixture's machine, so the calls below reach this one; its 4 MB hold every
    // size in the table.
    pc::Machine big(vram(4096));
    big.attach();
    std::vector<ModeInfo> list = modes();
    for (auto [w, h] : RESOLUTIONS) {
        const ModeInfo *mi = first_good(list, w, h);
        ASSERT_NE(mi, nullptr) << w << "x" << h;
        EXPECT_EQ(mi->pitch, w);
        EXPECT_EQ(set_mode(mi->number | 0x4000), 0x004F) << w << "x" << h;
        EXPECT_EQ(big.display().width, w);
    }
    // True when a mode of this size that satisfies pred comes before the first good one. The
    // address comparison works because first_good() points into the same list.
    auto before = [&](int w, int h, auto pred) {
        for (const ModeInfo &mi : list) {
            if (&mi == first_good(list, w, h)) return false;
            if (mi.width == w && mi.height == h && pred(mi)) return true;
        }
        return false;
    };
    // Model 6 is direct colour; the next two are a banked 8-bit mode and a planar one (model 3).
    EXPECT_TRUE(before(640, 480, [](const ModeInfo &mi) { return mi.bits == 16 && mi.model == 6; }));
    EXPECT_TRUE(before(640, 480, [](const ModeInfo &mi) {
        return mi.bits == 8 && mi.model == 4 && !(mi.attributes & 0x80);
    }));
    EXPECT_TRUE(before(800, 600, [](const ModeInfo &mi) { return mi.model == 3 && mi.planes == 4; }));

    // One mode is listed, linear and 8-bit, but not supported: at a size
    // nobody asks for, and it cannot be set.
    int unsupported = 0;
    for (const ModeInfo &mi : list)
        if (!(mi.attributes & 0x01)) {
            ++unsupported;
            EXPECT_TRUE(mi.attributes & 0x80);
            for (auto [w, h] : RESOLUTIONS) EXPECT_FALSE(mi.width == w && mi.height == h);
            EXPECT_NE(set_mode(mi.number | 0x4000), 0x004F);
        }
    EXPECT_EQ(unsupported, 1);
}

TEST_F(Vbe, ModesThatDoNotFitAreNotOffered) {
    for (const ModeInfo &mi : modes()) {
        // The pitch counts one plane's bytes, so a four-plane mode needs four times pitch x
        // height.
        int bytes = mi.pitch * mi.height * mi.planes;
        EXPECT_LE(bytes, 1024 * 1024) << std::hex << mi.number;
    }
    EXPECT_EQ(good_mode(1280, 1024), 0xFFFF);
    EXPECT_NE(good_mode(1024, 768), 0xFFFF);
}

// A card has whole 64 KB units, as its controller information counts them:
// 300 KB of an embedding's config is the 256 KB the card reports, so no
// mode is offered that the reported memory cannot hold once (640 x 480 x 8
// is 300 KB).
TEST(VbeMemory, AConfigOfOddKilobytesHasTheWholeUnitsTheCardReports) {
    pc::Machine m(vram(300));
    m.attach();
    EXPECT_EQ(m.vram_size(), 256u * 1024);
    EXPECT_EQ(m.config().vram_kb, 256u);
    EXPECT_EQ(u16(controller_info(), 0x12), 4);
    EXPECT_EQ(good_mode(640, 480), 0xFFFF);
    // 640 x 400 takes 256000 bytes, which fit in 262144 once; hence the single page further down.
    EXPECT_NE(good_mode(640, 400), 0xFFFF);
    // The library sees the same: no 640 x 480, and 640 x 400 with its page.
    EXPECT_EQ(hg_init(1), -4);
    ASSERT_EQ(hg_init(0), 0);
    EXPECT_EQ(hg_page_count(), 1);
    hg_close();
}

TEST_F(Vbe, SetModeLinearAndTheMapping) {
    uint16_t n = good_mode(640, 480);
    ModeInfo mi;
    ASSERT_TRUE(mode_info(n, &mi));
    ASSERT_EQ(set_mode(n | 0x4000), 0x004F);
    pc::Display d = m.display();
    EXPECT_TRUE(d.graphics);
    EXPECT_EQ(d.width, 640);
    EXPECT_EQ(d.height, 480);
    EXPECT_EQ(d.line_length, 640);
    EXPECT_EQ(d.start_x, 0);
    EXPECT_EQ(d.start_y, 0);

    // The library maps 4 MB whatever the card has; all of it is writable,
    // the first vram_size bytes are video memory.
    uint8_t *fb = hgl::map_physical(mi.phys, 0x400000);
    ASSERT_NE(fb, nullptr);
    fb[0] = 5;
    fb[0x3FFFFF] = 7;
    EXPECT_EQ(m.vram()[0], 5);
    // The mapping is refused for an address other than the frame buffer's, and for a length far
    // beyond it.
    EXPECT_EQ(hgl::map_physical(0xA0000, 0x10000), nullptr);
    EXPECT_EQ(hgl::map_physical(mi.phys, 0x7FFFFFFF), nullptr);

    // Bit 15 keeps video memory; a plain set clears it.
    EXPECT_EQ(set_mode(n | 0xC000), 0x004F);
    // The 5 written through the mapping is still there. The keeping set has to come first, as the
    // plain one wipes it.
    EXPECT_EQ(m.vram()[0], 5);
    EXPECT_EQ(set_mode(n | 0x4000), 0x004F);
    EXPECT_EQ(m.vram()[0], 0);

    // AH = 0 with AL = 3 is the old BIOS call for text mode, where there is no picture to give.
    hgl::RealModeRegs r = regs_ax(0x0003);
    hgl::real_mode_interrupt(0x10, r);
    EXPECT_FALSE(m.display().graphics);
    int w = -1, h = -1;
    EXPECT_TRUE(m.picture_rgb(&w, &h).empty());
    EXPECT_EQ(w, 0);
}

TEST_F(Vbe, BankedModeRefusesTheLinearBit) {
    for (const ModeInfo &mi : modes())
        if (mi.width == 640 && mi.height == 480 && mi.bits == 8 && !(mi.attributes & 0x80)) {
            EXPECT_NE(set_mode(mi.number | 0x4000), 0x004F);
            EXPECT_EQ(set_mode(mi.number), 0x004F);
            return;
        }
    // Reached only when the loop found nothing to try, so the test cannot pass without checking a
    // banked mode.
    FAIL() << "no banked 640x480 mode";
}

TEST_F(Vbe, LineLengthSetAndGet) {
    ASSERT_EQ(set_mode(good_mode(640, 480) | 0x4000), 0x004F);
    // BL = 0 sets the length to CX pixels, BL = 1 only reads it. Both answer with bytes per line
    // in BX, pixels in CX and the number of lines that fit in DX.
    auto line = [](uint8_t bl, uint16_t cx, hgl::RealModeRegs *out = nullptr) {
        hgl::RealModeRegs r = regs_ax(0x4F06);
        hgl::set_lo8(r.ebx, bl);
        hgl::set_lo16(r.ecx, cx);
        uint16_t ax = call(r);
        if (out) *out = r;
        return ax;
    };
    hgl::RealModeRegs r;
    ASSERT_EQ(line(0, 1280, &r), 0x004F);
    EXPECT_EQ(hgl::lo16(r.ebx), 1280);
    EXPECT_EQ(hgl::lo16(r.ecx), 1280);
    EXPECT_EQ(hgl::lo16(r.edx), 1024 * 1024 / 1280);  // 819 lines
    ASSERT_EQ(line(1, 0, &r), 0x004F);
    EXPECT_EQ(hgl::lo16(r.ecx), 1280);
    EXPECT_EQ(m.display().line_length, 1280);

    EXPECT_NE(line(0, 639), 0x004F) << "shorter than the picture";
    // 4096 x 480 is 1966080 bytes against 1048576. Neither refused call may change the length in
    // force.
    EXPECT_NE(line(0, 4096), 0x004F) << "480 such lines do not fit in 1 MB";
    EXPECT_EQ(m.display().line_length, 1280);
    EXPECT_EQ(line(0, 640), 0x004F);
    EXPECT_EQ(m.display().line_length, 640);
}

TEST_F(Vbe, DisplayStartSetGetAndShown) {
    ASSERT_EQ(set_mode(good_mode(640, 480) | 0x4000), 0x004F);
    // BX = 0 sets the start to column CX and line DX; BX = 1 reads it back into the same
    // registers.
    auto start = [](uint16_t bx, uint16_t cx, uint16_t dx, hgl::RealModeRegs *out = nullptr) {
        hgl::RealModeRegs r = regs_ax(0x4F07);
        hgl::set_lo16(r.ebx, bx);
        hgl::set_lo16(r.ecx, cx);
        hgl::set_lo16(r.edx, dx);
        uint16_t ax = call(r);
        if (out) *out = r;
        return ax;
    };
    ASSERT_EQ(start(0x0000, 10, 480), 0x004F);
    hgl::RealModeRegs r;
    hgl::set_hi8(r.ebx, 0x55);
    ASSERT_EQ(start(0x0001, 0, 0, &r), 0x004F);
    EXPECT_EQ(hgl::hi8(r.ebx), 0);
    EXPECT_EQ(hgl::lo16(r.ecx), 10);
    EXPECT_EQ(hgl::lo16(r.edx), 480);
    EXPECT_EQ(m.display().start_x, 10);
    EXPECT_EQ(m.display().start_y, 480);

    // Byte 307210. The mode set cleared the rest, so the second pixel shown, which begins at
    // rgb[3], is black.
    m.vram()[480 * 640 + 10] = 15;  // white, now the top-left pixel
    int w, h;
    std::string rgb = m.picture_rgb(&w, &h);
    ASSERT_EQ(rgb.size(), size_t(640 * 480 * 3));
    EXPECT_EQ(uint8_t(rgb[0]), 255);
    EXPECT_EQ(uint8_t(rgb[3]), 0);

    EXPECT_NE(start(0x0100, 0, 0), 0x004F) << "BH must be 0";
    EXPECT_NE(start(0x0000, 0, 1639), 0x004F) << "past video memory";
    EXPECT_EQ(m.display().start_y, 480);
}

// Each switch makes its call fail as a card would, and leaves the others alone.
TEST_F(Vbe, FaultSwitches) {
    // Looked up while every switch is off, since the cases need a valid mode number and frame
    // buffer address.
    uint16_t n = good_mode(640, 480);
    ModeInfo mi;
    ASSERT_TRUE(mode_info(n, &mi));
    // fails returns true when its call goes wrong. The loop runs it with the switch off, on and
    // off again, so it must be repeatable and must not depend on an earlier run.
    struct Case {
        const char *name;
        bool pc::Faults::*fault;
        std::function<bool()> fails;
    };
    // Serves two switches: a card without VBE and one whose block has the wrong signature.
    auto info_fails = [] {
        hgl::transfer_clear(512);
        hgl::transfer_write(0, "VBE2", 4);
        uint16_t ax;
        std::vector<uint8_t> b = controller_info(&ax);
        return hgl::hi8(ax) != 0 || std::memcmp(b.data(), "VESA", 4) != 0;
    };
    auto line_fails = [] {
        hgl::RealModeRegs r = regs_ax(0x4F06);
        hgl::set_lo8(r.ebx, 1);
        return call(r) != 0x004F;
    };
    auto start_fails = [] {
        // With the other registers zero this sets the start to 0, 0, a valid request unless the
        // switch refuses it.
        hgl::RealModeRegs r = regs_ax(0x4F07);
        return call(r) != 0x004F;
    };
    // clang-format off
    const Case cases[] = {
        {"no_vbe", &pc::Faults::no_vbe, info_fails},
        {"bad_signature", &pc::Faults::bad_signature, info_fails},
        {"old_version", &pc::Faults::old_version,
         [] { return u16(controller_info(), 0x04) == 0x0102; }},
        {"refuse_mode_info", &pc::Faults::refuse_mode_info, [n] { ModeInfo x; return !mode_info(n, &x); }},
        {"refuse_set_mode", &pc::Faults::refuse_set_mode, [n] { return set_mode(n | 0x4000) != 0x004F; }},
        {"refuse_mapping", &pc::Faults::refuse_mapping,
         [mi] { return hgl::map_physical(mi.phys, 0x400000) == nullptr; }},
        {"refuse_line_length", &pc::Faults::refuse_line_length, line_fails},
        {"refuse_display_start", &pc::Faults::refuse_display_start, start_fails},
        {"refuse_real_mode_call", &pc::Faults::refuse_real_mode_call,
         [] {
             hgl::RealModeRegs r = regs_ax(0x4F00);
             // Here the interrupt never reaches the BIOS: the call returns -1 and AX still holds
             // the function number, unlike a refusal by the BIOS.
             return hgl::real_mode_interrupt(0x10, r) == -1 && ax_of(r) == 0x4F00;
         }},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Done before the switch goes on, as refuse_set_mode would make this very call fail.
        ASSERT_EQ(set_mode(n | 0x4000), 0x004F);
        EXPECT_FALSE(c.fails());
        m.faults.*c.fault = true;
        EXPECT_TRUE(c.fails());
        m.faults.*c.fault = false;
        EXPECT_FALSE(c.fails());
    }
    // A refused set leaves the display as it was.
    m.faults.refuse_set_mode = true;
    // The switch is already on, yet this text mode set must go through: the loop left a graphics
    // mode, and the last check expects text.
    hgl::RealModeRegs r = regs_ax(0x0003);
    hgl::real_mode_interrupt(0x10, r);
    set_mode(n | 0x4000);
    EXPECT_FALSE(m.display().graphics);
}

}  // namespace
