// The virtual PC: a small machine that supplies what the library takes from
// a DOS host with a VBE 2.0 card (video BIOS and memory, VGA DAC and status
// port, BIOS keyboard and clock, DOS console and files, conventional memory),
// and the front-ends that run a program on it.
//
// This is the embedding API: tests, examples and people's own programs are
// written against it. Keep it small and stable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pc {

enum class Clock {
    Virtual,  // time passes only while the program waits or polls
    Real,     // wall-clock time (the window front-end)
};

// Calendar times, seconds since 1970 (UTC). The virtual clock starts at
// 2026-01-01 09:00:00, so that headless runs and tests see the same date
// and time every time. DOS names 1980-01-01 00:00:00 to 2099-12-31 23:59:59.
constexpr int64_t VIRTUAL_START_TIME = 1767258000;
constexpr int64_t FIRST_DOS_TIME = 315532800, LAST_DOS_TIME = 4102444799;

struct Config {
    // Video memory, taken in whole 64 KB units as a card counts it (300
    // becomes 256, at least 64); modes that do not fit are not offered.
    unsigned vram_kb = 4096;
    Clock clock = Clock::Virtual;
    // The calendar time the machine is switched on at, seconds since 1970
    // (UTC): DOS's date and time, and the BIOS tick count since midnight,
    // start there. Unset: the host's current time with Clock::Real,
    // VIRTUAL_START_TIME with Clock::Virtual. A time outside what DOS names
    // is taken as the nearest it names. The machine's own config() holds
    // the time it took.
    std::optional<int64_t> start_time;
    std::string drive;          // host folder standing for C:; empty = none
    std::string cwd = "\\HGL";  // current directory on the drive
};

// Failures of the host, switched on by tests.
struct Faults {
    bool no_vbe = false;                 // 4F00h fails (AH != 0)
    bool bad_signature = false;          // VbeInfoBlock without "VESA"
    bool old_version = false;            // VbeVersion 0x0102
    bool refuse_mode_info = false;       // 4F01h fails
    bool refuse_set_mode = false;        // 4F02h fails
    bool refuse_mapping = false;         // the physical mapping fails
    bool refuse_line_length = false;     // 4F06h fails
    bool refuse_display_start = false;   // 4F07h fails
    bool refuse_real_mode_call = false;  // the DPMI call itself is refused (-1)
};

// Shift flags of the BIOS keyboard status byte (0x417).
enum : uint8_t {
    SHIFT_RIGHT = 0x01,
    SHIFT_LEFT = 0x02,
    CTRL = 0x04,
    ALT = 0x08,
    CAPS_LOCK = 0x40,
};

// What the display shows: the mode, and where in video memory it starts.
struct Display {
    bool graphics = false;  // false: 80x25 text mode
    int width = 0, height = 0;
    int line_length = 0;  // logical scan line, pixels (= bytes at 8 bpp)
    int start_x = 0, start_y = 0;
    int bits_per_pixel = 0;  // 8 or 16 in the graphics modes
};

// Why the machine calls its front-end: the program is polling or waiting.
enum class Poll {
    Keyboard,  // int 16h status/read, int 21h 07h/08h, the BDA head word
    Clock,     // int 1Ah
    Retrace,   // port 3DAh
    Wait,      // int 15h 86h
};

// Thrown through the program when it ends: exit_program, a closed window,
// or a script used up while the program still waits for a key.
struct Exit {
    int status;
};

// Statuses of the machine's own endings (a program's own are 0..255).
constexpr int EXIT_NO_KEYS = -2;  // a blocking read with no key and no front-end to give one
constexpr int EXIT_BREAK = -3;    // Ctrl-C or Ctrl-Break at a console read that checks (int 21h 08h)

class Machine {
public:
    explicit Machine(const Config &config = {});
    ~Machine();  // detaches if attached
    Machine(const Machine &) = delete;
    Machine &operator=(const Machine &) = delete;

    // Become the library's host; detached again on destruction.
    void attach();
    void detach();

    // A keystroke, and the shift flags held while it is typed: when the
    // program reads it, those become the machine's shift flags.
    void push_key(uint8_t scan, uint8_t ascii, uint8_t shift_flags = 0);
    size_t keys_queued() const;
    void set_shift_flags(uint8_t flags);  // held now, independent of a key
    uint8_t shift_flags() const;

    uint8_t *vram();
    size_t vram_size() const;
    const uint8_t *dac() const;  // 256 entries x (r, g, b), 6-bit
    Display display() const;
    // The displayed picture through the DAC, 6-bit values scaled to 8 bits,
    // width x height x RGB. Empty in text mode.
    std::string picture_rgb(int *width, int *height) const;
    bool screenshot(const std::string &png_path) const;
    const std::string &console() const;  // everything written to the DOS console
    // The first DOS paths the program could not open, as it gave them.
    const std::vector<std::string> &unopened_files() const;

    Faults faults;

    // Machine time in microseconds (virtual or real, per Config::clock).
    uint64_t now_us() const;
    void advance_us(uint64_t us);  // virtual clock only

    // Called whenever the program polls or waits; a front-end pumps events,
    // runs its script, presents frames. It comes before the machine looks
    // (so a key pushed here is seen at once), never after a key was taken:
    // keyboard status polls (int 16h 01h/11h, a read of the head word at
    // 0x41A), each turn of a read that blocks on an empty keyboard (int 16h
    // 00h/10h, int 21h 07h/08h; a read that finds a key does not poll),
    // int 1Ah, port 3DAh, int 15h 86h. With Clock::Virtual each poll first
    // advances time: 1 ms a keyboard poll or blocking turn, 100 us an
    // int 1Ah, 1 us a 3DAh read, the whole wait for int 15h. If it has
    // nothing more to give a blocked program, it throws Exit. Without a
    // front-end a blocking read on an empty keyboard throws
    // Exit{EXIT_NO_KEYS}.
    std::function<void(Poll)> on_poll;

    const Config &config() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// What a program tells its --help and --version: its keys (lines of text,
// each as "  KEYS  what they do\n"), the edition of the library it is built
// with, and the drive folder it looks for by default.
struct About {
    const char *keys = nullptr;
    int edition = 0;  // 0: none named
    const char *drive = nullptr;
};

// The front-end entry: takes the host options off argv (--headless SCRIPT,
// --vram KB, --drive DIR, --scale N, --time WHEN, --help, --version),
// builds the machine, attaches it and runs the program in a window or
// headless. Returns the program's status.
//
// Without --drive, the machine's C: is the drive folder installed beside
// the program (<prefix>/share/hgl/drive for <prefix>/bin/PROGRAM), else the
// one of the hgl the program was built against: HGL_DEFAULT_DRIVE, a
// string, which the CMake package defines, or HGL_DEFAULT_DRIVE_PATH, the
// bare path, which the pkg-config file does.
int run(int argc, char **argv, int (*program)(), const About &about);

#if !defined(HGL_DEFAULT_DRIVE) && defined(HGL_DEFAULT_DRIVE_PATH)
#define HGL_PC_STRING_(...) #__VA_ARGS__
#define HGL_PC_STRING(...) HGL_PC_STRING_(__VA_ARGS__)
#define HGL_DEFAULT_DRIVE HGL_PC_STRING(HGL_DEFAULT_DRIVE_PATH)
#endif
#ifndef HGL_DEFAULT_DRIVE
#define HGL_DEFAULT_DRIVE nullptr
#endif
#ifdef HGL_EDITION
#define HGL_PC_EDITION HGL_EDITION
#else
#define HGL_PC_EDITION 0
#endif

// The same, with what the program's own build knows; keys as for About.
inline int run(int argc, char **argv, int (*program)(), const char *keys = nullptr) {
    About about;
    about.keys = keys;
    about.edition = HGL_PC_EDITION;
    about.drive = HGL_DEFAULT_DRIVE;
    return run(argc, argv, program, about);
}

// The host folder that stands for C: in the run going on ("" outside a
// run), for messages such as a program's missing font files.
const std::string &drive_in_use();

}  // namespace pc
