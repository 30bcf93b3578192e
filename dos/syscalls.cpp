// newlib's system calls (by their plain names, as this newlib calls them) over DOS (int 21h), through the
// stub's real-mode calls. Names and paths pass through the transfer area below 1 MB, data a piece of its size
// at a time. Files are binary; only on a character device (the console) does a newline go out as CR LF.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/times.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "dos/boot.h"
#include "dos/host.h"

using hgl::RealModeRegs;

namespace {

RealModeRegs dos_call(uint8_t ah, uint8_t al = 0) {
    RealModeRegs r{};
    hgl::set_hi8(r.eax, ah);
    hgl::set_lo8(r.eax, al);
    return r;
}

// Issues int 21h; on failure (CF) sets errno from the DOS error code.
bool int21(RealModeRegs &r) {
    dos::real_int(0x21, r);
    if (!(r.flags & hgl::FLAG_CF)) return true;
    switch (hgl::lo16(r.eax)) {
    case 2:
    case 3: errno = ENOENT; break;  // file, path not found
    case 4: errno = EMFILE; break;  // no handle left
    case 5: errno = EACCES; break;  // access denied
    case 6: errno = EBADF; break;   // invalid handle
    case 8: errno = ENOMEM; break;
    case 0x0F: errno = ENODEV; break;  // invalid drive
    case 0x50: errno = EEXIST; break;
    default: errno = EIO; break;
    }
    return false;
}

uint8_t *transfer() { return dos::linear(dos::boot.transfer); }
uint16_t transfer_segment() { return uint16_t(dos::boot.transfer >> 4); }
uint16_t transfer_offset() { return uint16_t(dos::boot.transfer & 0xF); }

// DS:DX = the transfer area.
void point_at_transfer(RealModeRegs &r) {
    r.ds = transfer_segment();
    hgl::set_lo16(r.edx, transfer_offset());
}

// The path, with its terminator, into the transfer area; false if too long.
bool put_path(const char *path) {
    size_t n = std::strlen(path) + 1;
    if (n > dos::boot.transfer_size) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(transfer(), path, n);
    return true;
}

// IOCTL 4400h: the device information word of a handle, or -1.
int device_info(int fd) {
    RealModeRegs r = dos_call(0x44, 0x00);
    hgl::set_lo16(r.ebx, uint16_t(fd));
    return int21(r) ? hgl::lo16(r.edx) : -1;
}
constexpr int DEVICE = 0x80;  // a character device, not a file

int open_handle(uint8_t ah, uint8_t al, const char *path) {
    if (!put_path(path)) return -1;
    RealModeRegs r = dos_call(ah, al);
    point_at_transfer(r);  // CX = 0: a new file has no attributes
    return int21(r) ? hgl::lo16(r.eax) : -1;
}

// Writes n bytes of the transfer area; the count written, or -1.
int write_transfer(int fd, size_t n) {
    RealModeRegs r = dos_call(0x40);
    hgl::set_lo16(r.ebx, uint16_t(fd));
    hgl::set_lo16(r.ecx, uint16_t(n));
    point_at_transfer(r);
    return int21(r) ? hgl::lo16(r.eax) : -1;
}

// DOS counts from 1980 in local time; the programs take it as UTC, as the
// library's calendar does.
int64_t days_from_civil(int y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return int64_t(era) * 146097 + int64_t(doe) - 719468;
}

}  // namespace

extern "C" {

int open(const char *path, int flags, ...) {
    const uint8_t access = uint8_t(flags & O_ACCMODE);
    int fd = -1;
    if (flags & O_CREAT) {
        fd = open_handle(0x3D, access, path);  // does it exist?
        if (fd >= 0 && (flags & O_EXCL)) {
            RealModeRegs r = dos_call(0x3E);
            hgl::set_lo16(r.ebx, uint16_t(fd));
            int21(r);
            errno = EEXIST;
            return -1;
        }
        if (fd < 0 || (flags & O_TRUNC)) {
            if (fd >= 0) {
                RealModeRegs r = dos_call(0x3E);
                hgl::set_lo16(r.ebx, uint16_t(fd));
                int21(r);
            }
            fd = open_handle(0x3C, 0, path);  // create, or truncate
        }
    } else {
        fd = open_handle(0x3D, access, path);
        if (fd >= 0 && (flags & O_TRUNC)) {
            // Writing nothing at offset 0 cuts a DOS file there.
            write_transfer(fd, 0);
        }
    }
    return fd;
}

int close(int fd) {
    RealModeRegs r = dos_call(0x3E);
    hgl::set_lo16(r.ebx, uint16_t(fd));
    return int21(r) ? 0 : -1;
}

_READ_WRITE_RETURN_TYPE read(int fd, void *buffer, size_t n) {
    auto *out = static_cast<uint8_t *>(buffer);
    size_t done = 0;
    while (done < n) {
        size_t piece = n - done < dos::boot.transfer_size ? n - done : dos::boot.transfer_size;
        if (piece > 0xFFFF) piece = 0xFFFF;
        RealModeRegs r = dos_call(0x3F);
        hgl::set_lo16(r.ebx, uint16_t(fd));
        hgl::set_lo16(r.ecx, uint16_t(piece));
        point_at_transfer(r);
        if (!int21(r)) return done ? int(done) : -1;
        const size_t got = hgl::lo16(r.eax);
        std::memcpy(out + done, transfer(), got);
        done += got;
        if (got < piece) break;  // end of file, or a console line
    }
    return int(done);
}

_READ_WRITE_RETURN_TYPE write(int fd, const void *buffer, size_t n) {
    const auto *in = static_cast<const uint8_t *>(buffer);
    const int info = device_info(fd);
    const bool device = info >= 0 && (info & DEVICE);
    const size_t room = dos::boot.transfer_size < 0xFFFF ? dos::boot.transfer_size : 0xFFFF;
    size_t done = 0;
    while (done < n) {
        size_t taken = 0, filled = 0;
        uint8_t *t = transfer();
        while (done + taken < n && filled + 2 <= room) {
            const uint8_t c = in[done + taken++];
            if (c == '\n' && device) t[filled++] = '\r';
            t[filled++] = c;
        }
        const int wrote = write_transfer(fd, filled);
        if (wrote < 0) return done ? int(done) : -1;
        if (size_t(wrote) < filled) {  // the disk is full
            if (done == 0 && wrote == 0) {
                errno = ENOSPC;
                return -1;
            }
            return int(done + (device ? taken : size_t(wrote)));
        }
        done += taken;
    }
    return int(done);
}

off_t lseek(int fd, off_t offset, int whence) {
    RealModeRegs r = dos_call(0x42, uint8_t(whence));  // 0 start, 1 here, 2 end
    hgl::set_lo16(r.ebx, uint16_t(fd));
    hgl::set_lo16(r.ecx, uint16_t(uint32_t(offset) >> 16));
    hgl::set_lo16(r.edx, uint16_t(offset));
    if (!int21(r)) return -1;
    return off_t(uint32_t(hgl::lo16(r.edx)) << 16 | hgl::lo16(r.eax));
}

int fstat(int fd, struct stat *st) {
    const int info = device_info(fd);
    if (info < 0) return -1;
    std::memset(st, 0, sizeof *st);
    st->st_mode = (info & DEVICE) ? S_IFCHR : S_IFREG;
    st->st_blksize = int(dos::boot.transfer_size);
    return 0;
}

int isatty(int fd) {
    const int info = device_info(fd);
    if (info >= 0 && (info & DEVICE) && (info & 0x03)) return 1;  // the console's input or output
    errno = ENOTTY;
    return 0;
}

int unlink(const char *path) {
    if (!put_path(path)) return -1;
    RealModeRegs r = dos_call(0x41);
    point_at_transfer(r);
    return int21(r) ? 0 : -1;
}

void *sbrk(ptrdiff_t increment) {
    static uint32_t brk = dos::boot.heap_start;
    const int64_t next = int64_t(brk) + increment;
    if (next < dos::boot.heap_start || next > dos::boot.heap_end) {
        errno = ENOMEM;
        return reinterpret_cast<void *>(-1);
    }
    void *old = dos::linear(brk);
    brk = uint32_t(next);
    return old;
}

[[noreturn]] void _exit(int status) {
    asm volatile("lcall *%0" : : "m"(dos::boot.exit_call), "a"(status & 0xFF) : "memory");
    __builtin_unreachable();
}

int gettimeofday(struct timeval *tv, void *) {
    // Date and time are two calls: when the hour went back across the
    // date, midnight passed, and the date is read again.
    RealModeRegs before = dos_call(0x2C), date = dos_call(0x2A), after = dos_call(0x2C);
    int21(before);
    int21(date);
    int21(after);
    if (hgl::hi8(after.ecx) < hgl::hi8(before.ecx)) {
        date = dos_call(0x2A);
        int21(date);
    }
    const int64_t days = days_from_civil(hgl::lo16(date.ecx), hgl::hi8(date.edx), hgl::lo8(date.edx));
    if (tv) {
        tv->tv_sec = time_t(days * 86400 + hgl::hi8(after.ecx) * 3600 + hgl::lo8(after.ecx) * 60 +
                            hgl::hi8(after.edx));
        tv->tv_usec = suseconds_t(hgl::lo8(after.edx) * 10000);
    }
    return 0;
}

clock_t times(struct tms *t) {
    // Clock ticks since midnight from the BIOS, 18.2 a second.
    RealModeRegs r{};
    dos::real_int(0x1A, r);
    const clock_t ticks = clock_t(uint32_t(hgl::lo16(r.ecx)) << 16 | hgl::lo16(r.edx));
    if (t) *t = {ticks, 0, 0, 0};
    return ticks;
}

pid_t getpid() { return 1; }

int kill(pid_t pid, int) {
    if (pid == 1) _exit(255);  // raise() and abort() end here
    errno = ESRCH;
    return -1;
}

}  // extern "C"
