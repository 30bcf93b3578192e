// hgshow on a machine of the test's own: keys, waits and checks run in step
// with the program, as a headless script would run them, but the checks
// are code that looks straight into video memory and the DAC.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "demo/demo.h"
#include "pc/keymap.h"
#include "pc/pc.h"

namespace demotest {

class Script {
public:
    // Keys by their script names: "a", "enter", "f9", "lshift+space".
    Script &key(const std::string &name, int times = 1) {
        pc::Keystroke k{};
        std::string error;
        EXPECT_TRUE(pc::parse_keystroke(name, 0, &k, &error)) << name << ": " << error;
        for (int i = 0; i < times; ++i) steps_.push_back({Step::Key, k, 0, {}});
        return *this;
    }
    // Text on a US keyboard, one keystroke a character.
    Script &type(const std::string &text) {
        for (char c : text) {
            pc::Keystroke k{};
            EXPECT_TRUE(pc::keystroke_for_char(c, 0, &k)) << c;
            steps_.push_back({Step::Key, k, 0, {}});
        }
        return *this;
    }
    Script &wait(uint64_t ms) {
        steps_.push_back({Step::Wait, {}, ms, {}});
        return *this;
    }
    // Runs when the program next waits for a key, with every key given so
    // far taken: what the keys before it led to is on the screen.
    Script &check(std::function<void()> f) {
        steps_.push_back({Step::Check, {}, 0, std::move(f)});
        return *this;
    }

    // Called at every poll of the program, before the script's own turn.
    std::function<void(pc::Poll)> observer;

    // Runs hgshow to its end on m; returns its status.
    int run(pc::Machine &m) {
        m.on_poll = [this, &m](pc::Poll why) { poll(m, why); };
        int status;
        try {
            status = demo::hgshow();
        } catch (const pc::Exit &e) {
            status = e.status;
        }
        m.on_poll = nullptr;
        EXPECT_EQ(next_, steps_.size()) << "the program ended before the script";
        return status;
    }

private:
    struct Step {
        enum Kind { Key, Wait, Check } kind;
        pc::Keystroke key;
        uint64_t ms;
        std::function<void()> check;
    };

    void poll(pc::Machine &m, pc::Poll why) {
        if (observer) observer(why);
        if (wait_until_) {
            if (m.now_us() < wait_until_) return;
            wait_until_ = 0;
        }
        if (why != pc::Poll::Keyboard || m.keys_queued() > 0) return;
        while (next_ < steps_.size()) {
            Step &s = steps_[next_++];
            switch (s.kind) {
            case Step::Key: m.push_key(s.key.scan, s.key.ascii, s.key.shift_flags); return;
            case Step::Wait: wait_until_ = m.now_us() + s.ms * 1000; return;
            case Step::Check: s.check(); break;
            }
        }
        ADD_FAILURE() << "the script ended while the program waits for a key";
        throw pc::Exit{pc::EXIT_NO_KEYS};
    }

    std::vector<Step> steps_;
    size_t next_ = 0;
    uint64_t wait_until_ = 0;
};

// The shown page's pixels, as colour indexes.
struct Screen {
    const pc::Machine &m;
    int pixel(int x, int y) const {
        const pc::Display d = m.display();
        const size_t at = size_t(d.start_y + y) * size_t(d.line_length) + size_t(d.start_x + x);
        return at < m.vram_size() ? const_cast<pc::Machine &>(m).vram()[at] : -1;
    }
    int width() const { return m.display().width; }
    int height() const { return m.display().height; }
    // How many pixels of a rectangle (right and bottom exclusive) have colour.
    int count(int x1, int y1, int x2, int y2, int colour) const {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) n += pixel(x, y) == colour;
        return n;
    }
    bool all(int x1, int y1, int x2, int y2, int colour) const {
        return count(x1, y1, x2, y2, colour) == (x2 - x1) * (y2 - y1);
    }
};

inline pc::Config machine_config(unsigned vram_kb = 4096, const std::string &drive = HGL_TEST_DRIVE) {
    pc::Config c;
    c.vram_kb = vram_kb;
    c.drive = drive;
    return c;
}

// A machine with the build's drive, attached, and a script to run on it.
class DemoTest : public ::testing::Test {
protected:
    explicit DemoTest(unsigned vram_kb = 4096) : m(machine_config(vram_kb)) { m.attach(); }
    int run() { return script.run(m); }
    pc::Machine m;
    Script script;
    Screen screen{m};
};

}  // namespace demotest
