// The headless front-end: keys from a script, screenshots and dumps to
// files, virtual time.
//
// The script runs in step with the program. Commands run only when the
// program polls or waits for the keyboard and has taken every key given so
// far, so a shot after a key shows what that key led to, drawn and waiting
// again. A key or type command gives one keystroke per such turn, so every
// key is read with the shift flags and lock state it was typed with.
#include <cstdio>
#include <deque>
#include <filesystem>
#include <vector>

#include "pc/frontend.h"
#include "pc/keymap.h"
#include "pc/png.h"
#include "pc/script.h"
#include "pc/textscreen.h"

namespace pc {

namespace {

// Ends the run when the script has an error at run time (a file that
// cannot be written), as its errors before the run do.
constexpr int EXIT_SCRIPT_ERROR = 2;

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
                for (const Stroke &s : c.keys) keys_.push_back(resolve_stroke(s, locks_));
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
        std::fprintf(stderr, "%s: the script ended while the program waits for a key\n", name_.c_str());
        throw Exit{EXIT_NO_KEYS};
    }

    int finish(int status) override {
        if (next_ < commands_.size() || !keys_.empty())
            std::fprintf(stderr, "%s:%d: the program ended (status %d) before this line\n", name_.c_str(),
                         next_ < commands_.size() ? commands_[next_].line : line_, status);
        return status;
    }

private:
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
    int line_ = 0;                // of the command run last
    std::deque<Keystroke> keys_;  // of the current key or type command, not yet given
    uint8_t locks_ = 0;
    bool waiting_ = false;
    uint64_t wait_until_ = 0;
    Machine *machine_ = nullptr;
    std::vector<uint8_t> font_;
};

}  // namespace

std::unique_ptr<Frontend> open_headless(const std::string &script, std::string *error) {
    Script parsed;
    if (!read_script(script, &parsed, error)) return nullptr;
    return std::make_unique<Headless>(parsed.name, std::move(parsed.commands));
}

}  // namespace pc
