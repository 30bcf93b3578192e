// A machine attached as the library's host, and register-level helpers
// for calling it the way the library does.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "hgl/video/platform.h"
#include "pc/pc.h"

namespace pctest {

inline hgl::RealModeRegs regs_ax(uint16_t ax) {
    hgl::RealModeRegs r{};
    hgl::set_lo16(r.eax, ax);
    return r;
}

inline uint16_t ax_of(const hgl::RealModeRegs &r) { return hgl::lo16(r.eax); }

// The machine's conventional memory as a program sees it.
inline void poke(uint32_t linear, const void *src, size_t n) {
    hgl::installed_host->write_low(hgl::installed_host->ctx, linear, src, n);
}

inline std::vector<uint8_t> peek(uint32_t linear, size_t n) {
    std::vector<uint8_t> v(n);
    hgl::installed_host->read_low(hgl::installed_host->ctx, linear, v.data(), n);
    return v;
}

inline uint16_t u16(const std::vector<uint8_t> &b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
inline uint32_t u32(const std::vector<uint8_t> &b, size_t at) {
    return u16(b, at) | uint32_t(u16(b, at + 2)) << 16;
}

inline pc::Config vram(unsigned kb) {
    pc::Config c;
    c.vram_kb = kb;
    return c;
}

class MachineTest : public ::testing::Test {
protected:
    explicit MachineTest(const pc::Config &config = vram(1024)) : m(config) { m.attach(); }
    pc::Machine m;
};

}  // namespace pctest
