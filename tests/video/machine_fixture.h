// A virtual PC for the set-up tests, seen through a spy: the spy sits
// between the library and the machine's host, records the video BIOS calls
// and mappings, and can put a mode list of its own where the controller
// says its list is, answer for mode numbers the card does not know, or
// rewrite AX after a call (to tell AH = 0 from AX = 004Fh).
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "hgl/core/context.h"
#include "hgl/video/backends.h"
#include "hgl/video/platform.h"
#include "pc/pc.h"

namespace test {

struct Spy {
    hgl::Host host{};
    const hgl::Host *inner = nullptr;

    std::vector<hgl::RealModeRegs> video_calls;  // int 10h, as passed in
    std::vector<uint32_t> mapped_sizes;

    std::vector<uint16_t> mode_list;          // when not empty: the list the controller reports
    std::map<uint16_t, uint16_t> mode_alias;  // 4F01h for key answers as for value
    std::map<uint16_t, uint16_t> ax_after;    // AX of a function (4F00h, 4F01h) rewritten

    static constexpr uint32_t LIST_LINEAR = 0x70000;  // 7000:0000

    int count(uint16_t ax) const {
        int n = 0;
        for (const auto &r : video_calls) n += hgl::lo16(r.eax) == ax;
        return n;
    }

    // BX of every set-mode call.
    std::vector<uint16_t> modes_set() const {
        std::vector<uint16_t> v;
        for (const auto &r : video_calls)
            if (hgl::lo16(r.eax) == 0x4F02) v.push_back(hgl::lo16(r.ebx));
        return v;
    }

    explicit Spy(const hgl::Host *machine_host) : inner(machine_host) {
        host = *inner;
        host.ctx = this;
        host.real_mode_int = [](void *ctx, int intno, hgl::RealModeRegs *r) {
            Spy &s = *static_cast<Spy *>(ctx);
            uint16_t ax = hgl::lo16(r->eax);
            if (intno == 0x10) s.video_calls.push_back(*r);
            if (intno == 0x10 && ax == 0x4F01 && s.mode_alias.count(hgl::lo16(r->ecx)))
                hgl::set_lo16(r->ecx, s.mode_alias[hgl::lo16(r->ecx)]);
            int rc = s.inner->real_mode_int(s.inner->ctx, intno, r);
            if (intno != 0x10) return rc;
            if (ax == 0x4F00 && !s.mode_list.empty()) {
                std::vector<uint8_t> words;
                for (uint16_t m : s.mode_list) words.push_back(uint8_t(m)), words.push_back(uint8_t(m >> 8));
                s.inner->write_low(s.inner->ctx, LIST_LINEAR, words.data(), words.size());
                const uint8_t far_ptr[4] = {0, 0, 0x00, 0x70};
                uint32_t block = uint32_t(r->es) * 16 + hgl::lo16(r->edi);
                s.inner->write_low(s.inner->ctx, block + 0x0E, far_ptr, 4);
            }
            if (s.ax_after.count(ax)) hgl::set_lo16(r->eax, s.ax_after[ax]);
            return rc;
        };
        host.read_low = [](void *ctx, uint32_t a, void *d, size_t n) {
            Spy &s = *static_cast<Spy *>(ctx);
            s.inner->read_low(s.inner->ctx, a, d, n);
        };
        host.write_low = [](void *ctx, uint32_t a, const void *src, size_t n) {
            Spy &s = *static_cast<Spy *>(ctx);
            s.inner->write_low(s.inner->ctx, a, src, n);
        };
        host.map_physical = [](void *ctx, uint32_t phys, uint32_t size) {
            Spy &s = *static_cast<Spy *>(ctx);
            s.mapped_sizes.push_back(size);
            return s.inner->map_physical(s.inner->ctx, phys, size);
        };
        host.port_in = [](void *ctx, uint16_t port) {
            Spy &s = *static_cast<Spy *>(ctx);
            return s.inner->port_in(s.inner->ctx, port);
        };
        host.port_out = [](void *ctx, uint16_t port, uint8_t v) {
            Spy &s = *static_cast<Spy *>(ctx);
            s.inner->port_out(s.inner->ctx, port, v);
        };
        host.open_file = [](void *ctx, const char *path) {
            Spy &s = *static_cast<Spy *>(ctx);
            return s.inner->open_file(s.inner->ctx, path);
        };
        host.exit_program = [](void *ctx, int status) {
            Spy &s = *static_cast<Spy *>(ctx);
            s.inner->exit_program(s.inner->ctx, status);
        };
    }
};

// A fresh machine (and a fresh screen context) per test, spied on.
class MachineTest : public ::testing::Test {
protected:
    std::unique_ptr<pc::Machine> machine;
    std::unique_ptr<Spy> spy;

    void boot(unsigned vram_kb = 4096) {
        hgl::install_host(nullptr);
        spy.reset();
        machine.reset();
        pc::Config config;
        config.vram_kb = vram_kb;
        machine = std::make_unique<pc::Machine>(config);
        machine->attach();
        spy = std::make_unique<Spy>(hgl::installed_host);
        hgl::install_host(&spy->host);
        hgl::screen = hgl::ScreenContext{};
        hgl::install_backends(false);
    }
    void SetUp() override { boot(); }
    void TearDown() override {
        hgl::install_host(nullptr);
        hgl::screen = hgl::ScreenContext{};
        hgl::install_backends(false);
        machine.reset();
        spy.reset();
    }

    // The mode the card is in (4F03h), asked past the spy.
    int current_mode() {
        hgl::RealModeRegs r{};
        r.eax = 0x4F03;
        spy->inner->real_mode_int(spy->inner->ctx, 0x10, &r);
        return hgl::lo16(r.ebx);
    }
};

}  // namespace test
