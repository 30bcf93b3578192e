// DOS (int 21h): the console and drive C:.
//
//   AH=07h  wait for a key, AL = its character, no echo, no break check;
//           an extended key gives 0 and then its scan code on the next call
//   AH=08h  the same, but Ctrl-C or Ctrl-Break ends the program, as the
//           default Ctrl-Break handler does
//   AH=2Ah  get date: CX year, DH month, DL day, AL weekday (0 Sunday)
//   AH=2Ch  get time: CH hour, CL minute, DH second, DL hundredths
//           (both from the machine's calendar clock, clock.cpp)
//   AH=40h  write CX bytes from DS:DX to handle BX (1 and 2: the console);
//           AX = bytes written
//   AH=4Ch  end the program with status AL
//
// Drive C: is a host folder. DOS paths are resolved in it component by
// component, against the real directory entries, case-insensitively; `..`
// is taken lexically and stops at the root, so no path leaves the folder.
// Symbolic links are not followed at all, so none can lead out of it.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "pc/machine_c.h"

namespace pc {

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

bool same_name(const std::string &a, const std::string &b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

// Device names are found in every directory, whatever the extension.
bool device_name(const std::string &component) {
    std::string base = component.substr(0, component.find('.'));
    for (char &c : base) c = upper(c);
    if (base == "CON" || base == "NUL" || base == "AUX" || base == "PRN" || base == "CLOCK$") return true;
    return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) && base[3] >= '1' &&
           base[3] <= '9';
}

bool is_separator(char c) { return c == '\\' || c == '/'; }

// Adds the components of path to dirs: "." stays, ".." goes up but never
// above the root. False for a path with a drive other than C:, or with a
// name no DOS path can hold.
bool walk(const std::string &path, std::vector<std::string> &dirs, bool *trailing_separator) {
    size_t i = 0;
    if (path.size() >= 2 && path[1] == ':') {
        if (upper(path[0]) != 'C') return false;
        i = 2;
    }
    if (i < path.size() && is_separator(path[i])) dirs.clear();
    std::string name;
    for (; i <= path.size(); ++i) {
        if (i < path.size() && !is_separator(path[i])) {
            char c = path[i];
            if (uint8_t(c) < 0x20 || std::string_view("<>:\"|?*").find(c) != std::string_view::npos)
                return false;
            name += c;
            continue;
        }
        if (name == "..") {
            if (!dirs.empty()) dirs.pop_back();
        } else if (!name.empty() && name != ".") {
            if (device_name(name)) return false;
            dirs.push_back(name);
        }
        name.clear();
    }
    if (trailing_separator) *trailing_separator = !path.empty() && is_separator(path.back());
    return true;
}

// A descriptor that closes itself.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    int release() { return std::exchange(fd, -1); }
};

// The entry of the directory open on dir whose name matches, preferring an
// exact match so that a host folder holding names that differ only in case
// stays predictable. The listing reads a duplicate of the descriptor, so
// only the directory already opened is ever listed.
bool find_entry(int dir, const std::string &name, std::string *found) {
    int listing = ::dup(dir);
    if (listing < 0) return false;
    DIR *d = ::fdopendir(listing);
    if (!d) {
        ::close(listing);
        return false;
    }
    std::string best;
    while (const dirent *e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        if (n == name) {
            best = n;
            break;
        }
        if (same_name(n, name) && (best.empty() || n < best)) best = n;
    }
    ::closedir(d);
    if (best.empty()) return false;
    *found = best;
    return true;
}

// The key as int 21h 07h/08h give it: the character, or 0 and then the scan code.
uint8_t console_read(Machine::Impl &m, bool check_break) {
    if (m.dos_pending_scan >= 0) {
        uint8_t scan = uint8_t(m.dos_pending_scan);
        m.dos_pending_scan = -1;
        return scan;
    }
    Key key = keyboard_take(m, true);
    if (check_break && (key.ascii == 0x03 || (key.ascii == 0 && key.scan == 0))) throw Exit{EXIT_BREAK};
    if (key.ascii == 0) m.dos_pending_scan = key.scan;
    return key.ascii;
}

}  // namespace

std::FILE *dos_open_file(Machine::Impl &m, const char *dos_path) {
    const Config &config = m.config;
    if (config.drive.empty() || !dos_path || !*dos_path) return nullptr;
    std::vector<std::string> dirs;
    bool trailing = false;
    if (!walk(config.cwd, dirs, nullptr)) return nullptr;
    if (!walk(dos_path, dirs, &trailing) || dirs.empty() || trailing) return nullptr;

    // Every step opens a name inside the directory already open, and
    // follows no symbolic link: nothing outside the drive folder can be
    // listed or opened, whatever the folder holds or how it changes while
    // we walk it.
    Fd dir(::open(config.drive.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd < 0) return nullptr;
    for (size_t i = 0; i < dirs.size(); ++i) {
        std::string name;
        if (!find_entry(dir.fd, dirs[i], &name)) return nullptr;
        bool last = i + 1 == dirs.size();
        // Not blocking: a FIFO or device in the folder is refused below
        // instead of holding the program at its open.
        int flags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | (last ? O_NONBLOCK : O_DIRECTORY);
        Fd next(::openat(dir.fd, name.c_str(), flags));
        if (next.fd < 0) return nullptr;
        std::swap(dir.fd, next.fd);
    }
    struct stat st;
    if (::fstat(dir.fd, &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    int fl = ::fcntl(dir.fd, F_GETFL);
    if (fl < 0 || ::fcntl(dir.fd, F_SETFL, fl & ~O_NONBLOCK) != 0) return nullptr;
    std::FILE *f = ::fdopen(dir.fd, "rb");
    if (f) dir.release();
    return f;
}

int dos_int21(Machine::Impl &m, hgl::RealModeRegs &r) {
    switch (hgl::hi8(r.eax)) {
    case 0x07: hgl::set_lo8(r.eax, console_read(m, false)); break;
    case 0x08: hgl::set_lo8(r.eax, console_read(m, true)); break;
    case 0x2A:
    case 0x2C: return clock_int21(m, r);
    case 0x40: {
        uint16_t handle = hgl::lo16(r.ebx), n = hgl::lo16(r.ecx);
        if (handle != 1 && handle != 2) {
            r.flags |= hgl::FLAG_CF;
            hgl::set_lo16(r.eax, 0x0006);  // invalid handle
            break;
        }
        std::string text(n, '\0');
        m.read(uint32_t(r.ds) * 16 + hgl::lo16(r.edx), text.data(), n);
        m.console += text;
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        r.flags &= uint16_t(~hgl::FLAG_CF);
        hgl::set_lo16(r.eax, n);
        break;
    }
    case 0x4C: throw Exit{hgl::lo8(r.eax)};
    default: break;
    }
    return 0;
}

}  // namespace pc
