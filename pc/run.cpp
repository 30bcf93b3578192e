// pc::run: the entry of every program on the virtual PC. The options are
// the machine's, never the program's, and are taken off before it starts.
#include <getopt.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "pc/frontend.h"

namespace pc {

namespace {

// Stricter than Config, which rounds down and goes as low as 64: --vram 300 is refused rather than
// taken as 256.
constexpr unsigned MIN_VRAM_KB = 256, MAX_VRAM_KB = 65536;  // whole 64 KB units
constexpr int MAX_SCALE = 16;
// Also returned when the drive folder is missing or the headless front-end cannot be opened.
constexpr int EXIT_USAGE = 2;

// What the command line asked for. An empty string, a scale of 0 and an unset time mean the option
// was not given, and run() or the front-end picks the default. The memory size starts from
// Config's own default so that the two cannot drift apart.
struct Options {
    bool help = false, version = false;
    std::string script;  // headless when set
    unsigned vram_kb = Config{}.vram_kb;
    std::string drive;
    int scale = 0;
    std::optional<int64_t> start_time;
};

// Printed with the program's name, its keys and the drive it would use.
const char USAGE[] =
    "usage: %s [--headless SCRIPT] [--vram KB] [--drive DIR] [--scale N] [--time WHEN]\n"
    "%s on the virtual PC (hgl %s, %s): in a window, or headless with keys from a\n"
    "script. The options are the machine's; each also takes the form --option=VALUE.\n"
    "%s"
    "Host options:\n"
    "  --headless SCRIPT  no window; keys from SCRIPT (a file, or - for standard input)\n"
    "  --vram KB          video memory, %u to %u in steps of 64 (default %u)\n"
    "  --drive DIR        the folder that stands for drive C:\n"
    "                     (default, used now: %s)\n"
    "  --scale N          window scale, 1 to %d (default: the largest that fits 640x480)\n"
    "  --time WHEN        the machine's date and time at start (UTC), as\n"
    "                     YYYY-MM-DDTHH:MM:SS or seconds since 1970, 1980 to 2099\n"
    "                     (default: now in a window, 2026-01-01T09:00:00 otherwise)\n"
    "  --help, --version\n"
    "Script lines, each run when the program next waits for a key:\n"
    "  type TEXT          types ASCII TEXT on a US keyboard\n"
    "  hangul TEXT        types the two-set Hangul keys that compose TEXT (UTF-8;\n"
    "                     spaces and ASCII as they are), for a program in Hangul mode\n"
    "  key NAME...        enter esc f1 alt+f6 lshift+space ctrl+c ...\n"
    "  caps on|off        Caps Lock\n"
    "  wait MS            lets MS milliseconds of machine time pass\n"
    "  shot FILE.png      the screen as it is shown\n"
    "  dump vram FILE     video memory, raw\n"
    "  dump dac FILE      the 256 DAC entries, 3 bytes each, raw\n"
    "  # comment\n";

const char *edition_name(int edition) {
    switch (edition) {
    case 1: return "first edition";
    case 2: return "second edition";
    default: return "edition not named";
    }
}

// Set by run() once the machine is attached and cleared when the program ends. drive_in_use()
// returns a reference to it, so a caller who needs the folder after the run must copy it.
std::string running_drive;

// The last part of the path, for messages: /usr/bin/pcinfo gives pcinfo, and a name without a
// slash stays whole. A null or empty argv[0] gives "program".
std::string program_name(const char *argv0) {
    std::string name = argv0 && *argv0 ? argv0 : "program";
    size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Reads a whole decimal number within [lo, hi]; on failure *out is left alone.
bool parse_number(const char *text, long lo, long hi, long *out) {
    char *end = nullptr;
    // A number too large for long comes back as LONG_MAX or LONG_MIN, which the range check
    // refuses with the limits used here, so errno need not be looked at.
    long v = std::strtol(text, &end, 10);
    // Empty text needs its own test, since strtol returns 0 for it with end at the terminator.
    // Text after the number, as in 512k, leaves *end non-zero.
    if (!*text || *end || v < lo || v > hi) return false;
    *out = v;
    return true;
}

// A calendar time as --time takes it: YYYY-MM-DDTHH:MM:SS, or seconds
// since 1970, within what DOS names.
bool parse_time(const std::string &text, int64_t *out) {
    // Does no checking of its own: it may be called only after the shape test has proved the
    // length and the digits.
    auto digits = [&](size_t at, size_t n) {
        int v = 0;
        for (size_t i = at; i < at + n; ++i) v = v * 10 + (text[i] - '0');
        return v;
    };
    int64_t t = 0;
    // At most ten digits keeps stoll from overflowing; the range check at the end deals with those
    // that are still too large. A sign is not a digit, so -5 falls to the other form and fails
    // there on its length.
    if (!text.empty() && text.size() <= 10 && text.find_first_not_of("0123456789") == std::string::npos) {
        t = std::stoll(text);
    } else {
        const std::string shape = "dddd-dd-ddTdd:dd:dd";
        if (text.size() != shape.size()) return false;
        // Each d in the shape stands for a digit and every other character for itself, so a space
        // in place of the T is refused.
        for (size_t i = 0; i < shape.size(); ++i)
            if (shape[i] == 'd' ? text[i] < '0' || text[i] > '9' : text[i] != shape[i]) return false;
        using namespace std::chrono;
        year_month_day date{year{digits(0, 4)}, month{unsigned(digits(5, 2))}, day{unsigned(digits(8, 2))}};
        int hour = digits(11, 2), minute = digits(14, 2), second = digits(17, 2);
        // The shape lets impossible dates through: 2026-02-30 has the right digits and is stopped
        // by date.ok(). A leap second, :60, is refused too.
        if (!date.ok() || hour > 23 || minute > 59 || second > 59) return false;
        // Days since 1970 times 86400, plus the time of day. 2026-01-01T09:00:00 is day 20454, so
        // 1767225600 + 32400 = 1767258000, the same as VIRTUAL_START_TIME. The cast comes before
        // the multiplication to keep it in 64 bits.
        t = int64_t(sys_days{date}.time_since_epoch().count()) * 86400 + hour * 3600 + minute * 60 + second;
    }
    if (t < FIRST_DOS_TIME || t > LAST_DOS_TIME) return false;
    *out = t;
    return true;
}

// Fills *o from argv; false with a message in *error at the first thing it cannot accept, when *o
// may already hold earlier options. An option given twice keeps its last value.
bool parse_options(int argc, char **argv, Options *o, std::string *error) {
    // Small values, so that they cannot be mistaken for the characters getopt_long returns: 'h',
    // ':' and '?'.
    enum { HEADLESS = 1, VRAM, DRIVE, SCALE, TIME, VERSION };
    static const option LONG[] = {
        {"headless", required_argument, nullptr, HEADLESS}, {"vram", required_argument, nullptr, VRAM},
        {"drive", required_argument, nullptr, DRIVE},       {"scale", required_argument, nullptr, SCALE},
        {"time", required_argument, nullptr, TIME},         {"help", no_argument, nullptr, 'h'},
        {"version", no_argument, nullptr, VERSION},         {nullptr, 0, nullptr, 0},
    };
    // Every run parses from the start, and getopt's own messages give way
    // to ours, which name the program.
    optind = 0;
    opterr = 0;
    for (;;) {
        // The index of the argument about to be read, kept so that an error can quote it. Before
        // the first call optind is still 0, which stands for argument 1.
        int last = optind ? optind : 1;
        // The leading + stops at the first argument that is not an option instead of reordering
        // argv. The : after it makes a missing value return ':' rather than '?', which gives it a
        // message of its own.
        int c = getopt_long(argc, argv, "+:h", LONG, nullptr);
        if (c == -1) break;
        std::string opt = last < argc ? argv[last] : "";
        // Drops the value from the --option=VALUE form: --depth=3 is reported as --depth.
        opt = opt.substr(0, opt.find('='));
        long n = 0;
        switch (c) {
        case 'h': o->help = true; break;
        case VERSION: o->version = true; break;
        case HEADLESS: o->script = optarg; break;
        case DRIVE: o->drive = optarg; break;
        case VRAM:
            // The range alone is not enough: 300 lies inside it but leaves 44 over a multiple of
            // 64.
            if (!parse_number(optarg, MIN_VRAM_KB, MAX_VRAM_KB, &n) || n % 64 != 0) {
                *error = "--vram takes KB from " + std::to_string(MIN_VRAM_KB) + " to " +
                         std::to_string(MAX_VRAM_KB) + " in steps of 64";
                return false;
            }
            o->vram_kb = unsigned(n);
            break;
        case TIME: {
            int64_t t = 0;
            if (!parse_time(optarg, &t)) {
                *error =
                    "--time takes YYYY-MM-DDTHH:MM:SS or seconds since 1970, "
                    "from 1980-01-01T00:00:00 to 2099-12-31T23:59:59";
                return false;
            }
            o->start_time = t;
            break;
        }
        case SCALE:
            if (!parse_number(optarg, 1, MAX_SCALE, &n)) {
                *error = "--scale takes 1 to " + std::to_string(MAX_SCALE);
                return false;
            }
            o->scale = int(n);
            break;
        case ':': *error = opt + " needs a value"; return false;
        // Besides unknown names, getopt_long ends up here for an ambiguous abbreviation such as
        // --he (headless or help) and for a value given to an option that takes none.
        default: *error = "unknown option '" + opt + "'"; return false;
        }
    }
    // Arguments left over are errors, because the program is called without any and could not see
    // them.
    if (optind < argc) {
        *error = "unknown option '" + std::string(argv[optind]) + "'";
        return false;
    }
    return true;
}

// An installed program finds the drive installed beside it
// (<prefix>/share/hgl/drive for <prefix>/bin); any other, the drive of the
// hgl it was built against, and a program of this tree the build's.
std::string default_drive(const About &about) {
    std::error_code ec;
    // The link gives the real place of the executable, even when it was started through PATH or a
    // symbolic link. Where there is no such link, ec is set and the installed folder is skipped.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        std::filesystem::path installed = exe.parent_path() / ".." / "share" / "hgl" / "drive";
        // Only a folder that exists is chosen here; /opt/x/bin/demo tries /opt/x/share/hgl/drive.
        // The fallback below is returned unchecked, and run() tests it.
        if (std::filesystem::is_directory(installed, ec))
            return std::filesystem::weakly_canonical(installed, ec).string();
    }
    std::filesystem::path built = about.drive && *about.drive ? about.drive : HGL_BUILD_DRIVE;
    // pkg-config's path has lib/pkgconfig/../.. in it.
    std::filesystem::path shown = std::filesystem::weakly_canonical(built, ec);
    // If the path cannot be resolved it is returned as it was given, so that run() can still name
    // it in its message.
    return (ec ? built : shown).string();
}

}  // namespace

#ifndef HGL_WITH_WINDOW
// Lets run() link in a build without the window. The null result leads it to print this reason and
// return EXIT_NO_WINDOW.
std::unique_ptr<Frontend> open_window(const std::string &, int, std::string *error) {
    *error = "this build has no window front-end";
    return nullptr;
}
#endif

const std::string &drive_in_use() { return running_drive; }

// Options, drive folder and front-end are settled before the machine is built, so those failures
// return early with nothing to undo. After that the order matters: attach, start the front-end,
// connect on_poll, run the program, disconnect, finish.
int run(int argc, char **argv, int (*program)(), const About &about) {
    std::string name = program_name(argc > 0 ? argv[0] : nullptr);
    Options o;
    std::string error;
    if (!parse_options(argc, argv, &o, &error)) {
        std::fprintf(stderr, "%s: %s (try --help)\n", name.c_str(), error.c_str());
        return EXIT_USAGE;
    }
    Config config;
    config.vram_kb = o.vram_kb;
    config.start_time = o.start_time;
    // Worked out before --help is answered, because the help text shows the folder that would be
    // used.
    config.drive = o.drive.empty() ? default_drive(about) : o.drive;
    // This and --help come before the drive check and the front-end, so both work with no drive
    // folder and no display. Given together, --version wins.
    if (o.version) {
        std::printf("%s (hgl %s, %s)\n", name.c_str(), HGL_VERSION, edition_name(about.edition));
        return 0;
    }
    if (o.help) {
        std::string keys;
        if (about.keys && *about.keys) keys = std::string("Keys:\n") + about.keys;
        // The arguments must follow the order of the conversions in USAGE. The program's keys and
        // the folder go in as arguments, not as part of the format, so a % in them is printed as
        // it is.
        std::printf(USAGE, name.c_str(), name.c_str(), HGL_VERSION, edition_name(about.edition), keys.c_str(),
                    MIN_VRAM_KB, MAX_VRAM_KB, Config{}.vram_kb, config.drive.c_str(), MAX_SCALE);
        return 0;
    }
    std::error_code ec;
    // The overload with ec answers false on an error, such as a folder that may not be read, where
    // the other would throw.
    if (!std::filesystem::is_directory(config.drive, ec)) {
        std::fprintf(stderr, "%s: the drive folder %s does not exist\n", name.c_str(), config.drive.c_str());
        return EXIT_USAGE;
    }

    // Declared before the machine and so destroyed after it: on_poll holds a reference to this
    // pointer, which must stay valid if an exception other than Exit leaves run().
    std::unique_ptr<Frontend> frontend;
    if (!o.script.empty()) {
        // With this clock waits take no real time, and without --time the date is the same in
        // every run, so a script gives repeatable results.
        config.clock = Clock::Virtual;
        frontend = open_headless(o.script, &error);
        if (!frontend) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
            return EXIT_USAGE;
        }
    } else {
#ifdef __EMSCRIPTEN__
        // The page keeps the machine's own clock in step with the wall clock.
        config.clock = Clock::Virtual;
        frontend = open_browser(&error);
        if (!frontend) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
            return EXIT_USAGE;
        }
#else
        // Without --time, this clock also makes the machine start at the host's current time.
        config.clock = Clock::Real;
        // A scale of 0 means that none was given, as --scale itself accepts 1 to 16.
        frontend = open_window(name, o.scale, &error);
        if (!frontend) {
            std::fprintf(stderr,
                         "%s: cannot open a window: %s; run it headless with --headless SCRIPT "
                         "(see --help), or the demo's tour with ./scripts/run\n",
                         name.c_str(), error.c_str());
            return EXIT_NO_WINDOW;
        }
#endif
    }

    Machine machine(config);
    // The program reaches the machine through the library's host, so this has to come before
    // program() is called.
    machine.attach();
    running_drive = config.drive;
    frontend->start(machine);
    // What the front-end itself could not open (the text screen's font) is
    // not the program's to answer for.
    size_t front_end_unopened = machine.unopened_files().size();
    // Connected after start(), so no poll can reach a front-end that has not been given its
    // machine.
    machine.on_poll = [&frontend](Poll why) { frontend->poll(why); };
    int status;
    // The program ends either by returning or by an Exit thrown through it, perhaps from inside a
    // poll; both become a status. Other exceptions pass on to the caller.
    try {
        status = program();
    } catch (const Exit &e) {
        status = e.status;
    }
    // Puts the program's buffered output ahead of the message below, which goes to stderr.
    std::fflush(stdout);
    // From here on the machine no longer calls the front-end, whatever finish() does with it.
    machine.on_poll = nullptr;
    running_drive.clear();
    // A program that gives up for want of a file (its fonts, most often)
    // says what it missed in its own words; the host adds where it looked.
    const std::vector<std::string> &unopened = machine.unopened_files();
    // A program that managed without the file and returned 0 gets no message. The list begins with
    // the front-end's own misses: with 1 of those and 3 entries in all, the last two are named.
    if (status != 0 && unopened.size() > front_end_unopened) {
        std::string files;
        for (size_t i = front_end_unopened; i < unopened.size(); ++i)
            files += (files.empty() ? "" : ", ") + unopened[i];
        std::fprintf(stderr, "%s: could not open %s (from C:%s) on drive C:, the folder %s\n", name.c_str(),
                     files.c_str(), config.cwd.c_str(), config.drive.c_str());
    }
    // Runs while the machine still exists, since locals are destroyed after the return value is
    // made. The front-end has the last word on the status.
    return frontend->finish(status);
}

}  // namespace pc
