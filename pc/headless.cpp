// The headless front-end: keys from a script, screenshots and dumps to
// files, virtual time.
//
// The script runs in step with the program. Commands run only when the
// program polls or waits for the keyboard and has taken every key given so
// far, so a shot after a key shows what that key led to, drawn and waiting
// again. A key or type command gives one keystroke per such turn, so every
// key is read with the shift flags and lock state it was typed with.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <vector>

#include "pc/frontend.h"
#include "pc/hangul_keys.h"
#include "pc/keymap.h"
#include "pc/png.h"
#include "pc/textscreen.h"

namespace pc {

namespace {

// Ends the run when the script has an error at run time (a file that
// cannot be written), as its errors before the run do.
constexpr int EXIT_SCRIPT_ERROR = 2;
constexpr uint64_t MAX_WAIT_MS = 24ull * 3600 * 1000;

// One keystroke of a key or type command. Resolved when it is given, since
// what a typed letter needs depends on Caps Lock at that moment.
struct Stroke {
    char typed;        // a character to type, or 0
    std::string spec;  // else a key spec: "alt+f6"
};

struct Command {
    enum Kind { Keys, Caps, Wait, Shot, DumpVram, DumpDac } kind;
    int line;
    std::vector<Stroke> keys;       // Keys
    bool on = false;                // Caps
    uint64_t ms = 0;                // Wait
    std::string file;               // Shot, Dump*
};

std::vector<std::string> words(const std::string &s) {
    std::istringstream in(s);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

bool parse_line(const std::string &line, Command *c, std::string *error) {
    size_t sp = line.find(' ');
    std::string name = line.substr(0, sp);
    std::string rest = sp == std::string::npos ? "" : line.substr(sp + 1);
    std::vector<std::string> args = words(rest);
    auto one_file = [&](Command::Kind kind, const std::vector<std::string> &a) {
        if (a.size() != 1) {
            *error = "'" + name + "' takes one file name";
            return false;
        }
        c->kind = kind;
        c->file = a[0];
        return true;
    };

    if (name == "type" || name == "hangul") {
        // The text is the rest of the line exactly, spaces included.
        std::string text = rest;
        if (name == "hangul" && !two_set_keys(rest, &text, error)) {
            *error = "'hangul' cannot type " + *error;
            return false;
        }
        c->kind = Command::Keys;
        for (size_t i = 0; i < text.size(); ++i) {
            char ch = text[i];
            Keystroke k;
            if (uint8_t(ch) >= 0x80) {
                *error = "'type' types ASCII, and '" + utf8_character_at(text, i) +
                         "' is not: 'hangul TEXT' types Hangul";
                return false;
            }
            if (!keystroke_for_char(ch, 0, &k)) {
                *error = "no key of a US keyboard types '" + std::string(1, ch) + "'";
                return false;
            }
            c->keys.push_back(Stroke{ch, {}});
        }
        return true;
    }
    if (name == "key") {
        if (args.empty()) {
            *error = "'key' needs at least one key name";
            return false;
        }
        c->kind = Command::Keys;
        for (const std::string &spec : args) {
            Keystroke k;
            if (!parse_keystroke(spec, 0, &k, error)) return false;
            c->keys.push_back(Stroke{0, spec});
        }
        return true;
    }
    if (name == "caps") {
        if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) {
            *error = "'caps' takes on or off";
            return false;
        }
        c->kind = Command::Caps;
        c->on = args[0] == "on";
        return true;
    }
    if (name == "wait") {
        char *end = nullptr;
        errno = 0;
        unsigned long long ms = args.size() == 1 ? std::strtoull(args[0].c_str(), &end, 10) : 0;
        if (args.size() != 1 || args[0][0] == '-' || *end || errno || ms > MAX_WAIT_MS) {
            *error = "'wait' takes milliseconds, 0 to " + std::to_string(MAX_WAIT_MS);
            return false;
        }
        c->kind = Command::Wait;
        c->ms = ms;
        return true;
    }
    if (name == "shot") return one_file(Command::Shot, args);
    if (name == "dump") {
        if (!args.empty() && args[0] == "vram")
            return one_file(Command::DumpVram, {args.begin() + 1, args.end()});
        if (!args.empty() && args[0] == "dac")
            return one_file(Command::DumpDac, {args.begin() + 1, args.end()});
        *error = "'dump' takes vram or dac, then a file name";
        return false;
    }
    *error = "unknown command '" + name + "'";
    return false;
}

class Headless : public Frontend {
public:
    Headless(std::string name, std::vector<Command> commands)
        : name_(std::move(name)), commands_(std::move(commands)) {}

    void start(Machine &machine) override {
        machine_ = &machine;
        font_ = load_text_font(machine);
    }

    void poll(Poll why) override {
        Machine &m = *machine_;
        if (waiting_) {
            if (m.now_us() < wait_until_) return;
            waiting_ = false;
        }
        if (why != Poll::Keyboard || m.keys_queued() > 0) return;
        // The program has read the last keystroke (and the shift flags it
        // was typed with); now its modifiers are let go, as fingers would.
        if (m.shift_flags() != locks_) m.set_shift_flags(locks_);
        if (!keys_.empty()) {
            push_next_key();
            return;
        }
        while (next_ < commands_.size()) {
            const Command &c = commands_[next_++];
            line_ = c.line;
            switch (c.kind) {
            case Command::Keys:
                for (const Stroke &s : c.keys) keys_.push_back(resolve(s));
                if (keys_.empty()) break;  // "type" with no text
                push_next_key();
                return;
            case Command::Wait:
                wait_until_ = m.now_us() + c.ms * 1000;
                waiting_ = true;
                return;
            case Command::Caps:
                locks_ = c.on ? uint8_t(locks_ | CAPS_LOCK) : uint8_t(locks_ & ~CAPS_LOCK);
                m.set_shift_flags(locks_);
                break;
            case Command::Shot: shot(c.file); break;
            case Command::DumpVram: dump(c.file, m.vram(), m.vram_size()); break;
            case Command::DumpDac: dump(c.file, m.dac(), 768); break;
            }
        }
        std::fprintf(stderr, "%s: the script ended while the program waits for a key\n",
                     name_.c_str());
        throw Exit{EXIT_NO_KEYS};
    }

    int finish(int status) override {
        if (next_ < commands_.size() || !keys_.empty())
            std::fprintf(stderr, "%s:%d: the program ended (status %d) before this line\n",
                         name_.c_str(), next_ < commands_.size() ? commands_[next_].line : line_,
                         status);
        return status;
    }

private:
    // Checked when the script was read, so it cannot fail here.
    Keystroke resolve(const Stroke &s) const {
        Keystroke k{};
        std::string unused;
        if (s.typed)
            keystroke_for_char(s.typed, locks_, &k);
        else
            parse_keystroke(s.spec, locks_, &k, &unused);
        return k;
    }

    void push_next_key() {
        Keystroke k = keys_.front();
        keys_.pop_front();
        machine_->push_key(k.scan, k.ascii, k.shift_flags);
    }

    [[noreturn]] void fail(const std::string &what) {
        std::fprintf(stderr, "%s:%d: %s\n", name_.c_str(), line_, what.c_str());
        throw Exit{EXIT_SCRIPT_ERROR};
    }

    void make_parent(const std::string &file) {
        std::filesystem::path parent = std::filesystem::path(file).parent_path();
        std::error_code ec;
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    }

    void shot(const std::string &file) {
        int w = 0, h = 0;
        std::string rgb = screen_rgb(*machine_, font_, &w, &h);
        make_parent(file);
        if (!write_png(file, w, h, reinterpret_cast<const uint8_t *>(rgb.data())))
            fail("cannot write " + file);
        wrote(file);
    }

    void dump(const std::string &file, const uint8_t *data, size_t n) {
        make_parent(file);
        std::FILE *f = std::fopen(file.c_str(), "wb");
        bool ok = f && std::fwrite(data, 1, n, f) == n;
        if (f && std::fclose(f) != 0) ok = false;
        if (!ok) fail("cannot write " + file);
        wrote(file);
    }

    // On standard error, so that what the program itself prints stays
    // apart on standard output.
    void wrote(const std::string &file) const {
        std::fprintf(stderr, "%s: wrote %s\n", name_.c_str(), file.c_str());
    }

    std::string name_;
    std::vector<Command> commands_;
    size_t next_ = 0;
    int line_ = 0;  // of the command run last
    std::deque<Keystroke> keys_;  // of the current key or type command, not yet given
    uint8_t locks_ = 0;
    bool waiting_ = false;
    uint64_t wait_until_ = 0;
    Machine *machine_ = nullptr;
    std::vector<uint8_t> font_;
};

}  // namespace

std::unique_ptr<Frontend> open_headless(const std::string &script, std::string *error) {
    std::string text;
    std::string name = script == "-" ? "<stdin>" : script;
    if (script == "-") {
        std::ostringstream all;
        all << std::cin.rdbuf();
        text = all.str();
    } else {
        std::ifstream in(script, std::ios::binary);
        if (!in) {
            *error = "cannot read the script " + script;
            return nullptr;
        }
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
    }

    std::vector<Command> commands;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        Command c{};
        c.line = number;
        std::string why;
        if (!parse_line(line.substr(first), &c, &why)) {
            *error = name + ":" + std::to_string(number) + ": " + why;
            return nullptr;
        }
        commands.push_back(std::move(c));
    }
    return std::make_unique<Headless>(name, std::move(commands));
}

}  // namespace pc
