// The machine: conventional memory, the host callbacks the library calls,
// and the embedding API. The devices themselves live in their own files.
#include <algorithm>
#include <cstdlib>
#include <new>
#include <cstring>
#include <thread>

#include "pc/machine_c.h"

#ifdef HGL_GUARD_FRAME_BUFFER
#include <sanitizer/asan_interface.h>
#include <sys/mman.h>
#endif

namespace pc {

namespace {

Machine::Impl &impl(void *ctx) { return *static_cast<Machine::Impl *>(ctx); }

int host_real_mode_int(void *ctx, int intno, hgl::RealModeRegs *regs) {
    Machine::Impl &m = impl(ctx);
    if (m.machine.faults.refuse_real_mode_call || !regs) return -1;
    switch (intno) {
    case 0x10: return video_int10(m, *regs);
    case 0x15: return clock_int15(m, *regs);
    case 0x16: return keyboard_int16(m, *regs);
    case 0x1A: return clock_int1a(m, *regs);
    case 0x21: return dos_int21(m, *regs);
    default: return -1;
    }
}

void host_read_low(void *ctx, uint32_t linear, void *dst, size_t n) {
    Machine::Impl &m = impl(ctx);
    // key_pressed looks at the head word without an interrupt: that is a
    // keyboard poll like any other, or a program spinning on it would
    // never see time pass nor a key arrive.
    if (n > 0 && linear <= BDA_KBD_HEAD && BDA_KBD_HEAD - linear < n)
        m.poll(Poll::Keyboard, KEYBOARD_POLL_US);
    // The real clock moves on its own; the virtual one keeps the BDA in step as it advances.
    if (m.config.clock == Clock::Real && n > 0 && linear <= BDA_MIDNIGHT && uint64_t(linear) + n > BDA_TICKS)
        clock_update_bda(m);
    m.read(linear, dst, n);
}

void host_write_low(void *ctx, uint32_t linear, const void *src, size_t n) {
    impl(ctx).write(linear, src, n);
}

uint8_t *host_map_physical(void *ctx, uint32_t phys, uint32_t size) {
    Machine::Impl &m = impl(ctx);
    uint8_t *mapped = vbe_map_physical(m, phys, size);
    if (mapped) m.fence_mapping(mapped, size);
    return mapped;
}

uint8_t host_port_in(void *ctx, uint16_t port) { return vga_port_in(impl(ctx), port); }

void host_port_out(void *ctx, uint16_t port, uint8_t value) { vga_port_out(impl(ctx), port, value); }

std::FILE *host_open_file(void *ctx, const char *dos_path) {
    Machine::Impl &m = impl(ctx);
    std::FILE *f = dos_open_file(m, dos_path);
    // Kept for the run's message should the program give up: the first few
    // are what a person needs, and a program that probes cannot grow this.
    constexpr size_t KEPT = 8;
    if (!f && dos_path && m.unopened.size() < KEPT) m.unopened.push_back(dos_path);
    return f;
}

void host_exit_program(void *, int status) { throw Exit{status}; }

}  // namespace

Machine::Impl::Impl(Machine &m, const Config &c)
    : machine(m), config(c), start(std::chrono::steady_clock::now()) {
    low = static_cast<uint8_t *>(std::calloc(LOW_SIZE, 1));
    // Whole 64 KB units, as the controller information counts them, so that
    // the modes offered and the pages they give agree with the memory the
    // card reports (the command line takes only such sizes).
    config.vram_kb = std::max(config.vram_kb / 64 * 64, 64u);
    vram_size = size_t(config.vram_kb) * 1024;
    aperture_size = vram_size > LFB_APERTURE ? vram_size : LFB_APERTURE;
    allocate_aperture();
    if (!low || !aperture) throw std::bad_alloc();

    host.ctx = this;
    host.real_mode_int = host_real_mode_int;
    host.transfer_linear = TRANSFER_LINEAR;
    host.read_low = host_read_low;
    host.write_low = host_write_low;
    host.map_physical = host_map_physical;
    host.port_in = host_port_in;
    host.port_out = host_port_out;
    host.open_file = host_open_file;
    host.exit_program = host_exit_program;

    vbe_reset(*this);
    keyboard_reset(*this);
    clock_reset(*this);
}

Machine::Impl::~Impl() {
    std::free(low);
    release_aperture();
}

#ifdef HGL_GUARD_FRAME_BUFFER

// The aperture sits between two inaccessible regions, so that a write
// far before or after the frame buffer faults instead of landing in some
// other block of ours.
static constexpr size_t GUARD_BYTES = size_t(256) << 20;

void Machine::Impl::allocate_aperture() {
    aperture_size = (aperture_size + 4095) & ~size_t(4095);
    void *region = mmap(nullptr, GUARD_BYTES + aperture_size + GUARD_BYTES, PROT_NONE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (region == MAP_FAILED) return;
    aperture = static_cast<uint8_t *>(region) + GUARD_BYTES;
    if (mprotect(aperture, aperture_size, PROT_READ | PROT_WRITE) != 0) {
        munmap(region, GUARD_BYTES + aperture_size + GUARD_BYTES);
        aperture = nullptr;
    }
}

void Machine::Impl::release_aperture() {
    if (!aperture) return;
    // Poison left behind would be found by whatever is mapped here next.
    ASAN_UNPOISON_MEMORY_REGION(aperture, aperture_size);
    munmap(aperture - GUARD_BYTES, GUARD_BYTES + aperture_size + GUARD_BYTES);
}

// Outside the program's mapping every byte of the aperture is poisoned,
// the card's own memory past the mapping included: the library may touch
// only what it mapped, so a write just past the mapping is reported where
// it happens, even on a card larger than the mapping.
void Machine::Impl::fence_mapping(uint8_t *mapped, size_t size) {
    ASAN_UNPOISON_MEMORY_REGION(aperture, aperture_size);
    fence_begin = mapped;
    fence_end = std::min(mapped + size, aperture + aperture_size);
    ASAN_POISON_MEMORY_REGION(aperture, size_t(fence_begin - aperture));
    ASAN_POISON_MEMORY_REGION(fence_end, size_t(aperture + aperture_size - fence_end));
}

// The video BIOS reaches all of the card's memory, fence or not.
void Machine::Impl::clear_vram() {
    ASAN_UNPOISON_MEMORY_REGION(aperture, vram_size);
    std::memset(aperture, 0, vram_size);
    if (fence_begin) fence_mapping(fence_begin, size_t(fence_end - fence_begin));
}

#else

// calloc: the untouched part of a large aperture costs no memory.
void Machine::Impl::allocate_aperture() { aperture = static_cast<uint8_t *>(std::calloc(aperture_size, 1)); }

void Machine::Impl::release_aperture() { std::free(aperture); }

void Machine::Impl::fence_mapping(uint8_t *, size_t) {}

void Machine::Impl::clear_vram() { std::memset(aperture, 0, vram_size); }

#endif

void Machine::Impl::read(uint32_t linear, void *dst, size_t n) const {
    auto *out = static_cast<uint8_t *>(dst);
    for (size_t i = 0; i < n; ++i) {
        uint64_t a = uint64_t(linear) + i;
        out[i] = a < LOW_SIZE ? low[a] : 0;
    }
}

void Machine::Impl::write(uint32_t linear, const void *src, size_t n) {
    auto *in = static_cast<const uint8_t *>(src);
    for (size_t i = 0; i < n; ++i) {
        uint64_t a = uint64_t(linear) + i;
        if (a < ROM_START) low[a] = in[i];
    }
}

void Machine::Impl::rom_write(uint32_t linear, const void *src, size_t n) {
    if (linear < LOW_SIZE && n <= LOW_SIZE - linear) std::memcpy(low + linear, src, n);
}

uint16_t Machine::Impl::word(uint32_t linear) const {
    uint8_t b[2];
    read(linear, b, 2);
    return uint16_t(b[0] | b[1] << 8);
}

void Machine::Impl::set_word(uint32_t linear, uint16_t v) {
    uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    write(linear, b, 2);
}

uint64_t Machine::Impl::now_us() const {
    if (config.clock == Clock::Virtual) return virtual_us;
    auto d = std::chrono::steady_clock::now() - start;
    return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(d).count());
}

void Machine::Impl::advance(uint64_t us) {
    if (config.clock != Clock::Virtual) return;
    virtual_us += us;
    if (virtual_us >= bda_ticks_until_us) clock_update_bda(*this);
}

void Machine::Impl::poll(Poll kind, uint64_t quantum_us) {
    advance(quantum_us);
    if (machine.on_poll) machine.on_poll(kind);
}

void Machine::Impl::block(Poll kind, uint64_t quantum_us) {
    if (!machine.on_poll) throw Exit{EXIT_NO_KEYS};
    poll(kind, quantum_us);
    if (config.clock == Clock::Real) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

Machine::Machine(const Config &config) : impl_(std::make_unique<Impl>(*this, config)) {}

Machine::~Machine() { detach(); }

void Machine::attach() {
    hgl::install_host(&impl_->host);
    impl_->attached = true;
}

void Machine::detach() {
    if (impl_->attached && hgl::installed_host == &impl_->host) hgl::install_host(nullptr);
    impl_->attached = false;
}

void Machine::push_key(uint8_t scan, uint8_t ascii, uint8_t shift_flags) {
    keyboard_push(*impl_, Key{scan, ascii, shift_flags});
}

size_t Machine::keys_queued() const { return keyboard_queued(*impl_); }

void Machine::set_shift_flags(uint8_t flags) { impl_->low[BDA_SHIFT_FLAGS] = flags; }

uint8_t Machine::shift_flags() const { return impl_->low[BDA_SHIFT_FLAGS]; }

uint8_t *Machine::vram() { return impl_->aperture; }

size_t Machine::vram_size() const { return impl_->vram_size; }

const uint8_t *Machine::dac() const { return impl_->dac; }

Display Machine::display() const {
    Display d = impl_->display;
    d.bits_per_pixel = d.graphics ? impl_->bits_per_pixel : 0;
    return d;
}

std::string Machine::picture_rgb(int *width, int *height) const {
    return vbe_picture_rgb(*impl_, width, height);
}

const std::string &Machine::console() const { return impl_->console; }

const std::vector<std::string> &Machine::unopened_files() const { return impl_->unopened; }

uint64_t Machine::now_us() const { return impl_->now_us(); }

void Machine::advance_us(uint64_t us) { impl_->advance(us); }

const Config &Machine::config() const { return impl_->config; }

}  // namespace pc
