// The browser front-end (WebAssembly): the displayed picture on the page's
// canvas, the page's physical keys as a US PC keyboard types them.
//
// A page has one thread, and the browser draws, delivers keys and runs
// timers only while the program is suspended. The program is suspended
// only in its polls (the build unwinds and rewinds it there), so a program
// that blocks in a key loop, as DOS programs do, still lets the page live.
//
// Time is the machine's own clock, which this front-end keeps in step with
// the wall clock: it catches up when the program has worked, and the
// program sleeps when it has polled ahead of the wall clock. A retrace wait
// runs in machine time and meets the page's animation frame once a machine
// frame, so a program paced by the retrace is paced by the page and never
// spins on the wall clock.
#include <emscripten.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "pc/frontend.h"
#include "pc/keycodes.h"
#include "pc/keymap.h"
#include "pc/picture.h"
#include "pc/textscreen.h"

extern "C" {
int hgl_page_open(const char *codes);
int hgl_page_next_event(char *code, int size);
void hgl_page_present(const uint32_t *rgba, int width, int height, int first_row, int end_row);
void hgl_page_frame();
void hgl_page_waiting();
void hgl_page_ended(int status);
}

namespace pc {

namespace {

// The event kinds of the page's queue.
constexpr int KEY_UP = 0, KEY_REPEAT = 3, FOCUS_LOST = 4;  // 1: a key goes down

// An ImageData's pixels: bytes R, G, B, A, which a little-endian word
// (WebAssembly's) holds as 0xAABBGGRR.
constexpr PixelLayout CANVAS_LAYOUT{0, 8, 16, 0xFF000000u};
// How far the program may poll ahead of the wall clock before it sleeps.
constexpr uint64_t AHEAD_US = 4'000;
// The page's own frame: presents outside retrace waits, and the longest a
// program that works without polling ahead keeps the page from running.
constexpr double PAGE_FRAME_MS = 16;
// A program that met the retrace this recently is paced by it.
constexpr double RETRACE_PACED_MS = 50;

class Browser : public Frontend {
public:
    void start(Machine &machine) override {
        machine_ = &machine;
        keyboard_.emplace(machine);
        // The drive comes as a package of files, which carries no empty
        // folder: the program's own directory may be one.
        std::string cwd = machine.config().cwd;
        for (char &c : cwd)
            if (c == '\\') c = '/';
        std::error_code ec;
        std::filesystem::create_directories(machine.config().drive + cwd, ec);
        font_ = load_text_font(machine);
        wall_start_ms_ = emscripten_get_now();
        machine_start_us_ = machine.now_us();
        last_yield_ms_ = wall_start_ms_;
        present();
    }

    void poll(Poll why) override {
        take_events();
        Machine &m = *machine_;
        if (why == Poll::Keyboard) keyboard_->settle();
        if (why == Poll::Keyboard && m.keys_queued() == 0) hgl_page_waiting();
        if (why == Poll::Retrace) {
            // Machine time only: a jump to the wall clock could land past
            // the retrace, which is a few dozen microseconds long. A new
            // machine frame with a new picture is shown when the page shows
            // its next; one with nothing new to show only keeps the program
            // from running ahead of the wall clock, or it would wait a whole
            // page frame for nothing.
            uint64_t frame = machine_frame(m.now_us());
            if (frame != frame_) {
                frame_ = frame;
                bool shown = present();
                last_retrace_present_ms_ = last_present_ms_;
                uint64_t now = m.now_us(), wall = wall_us();
                if (shown) {
                    hgl_page_frame();
                    yielded();
                } else if (now > wall + AHEAD_US) {
                    emscripten_sleep(unsigned((now - wall) / 1000));
                    yielded();
                }
            }
            return;
        }
        uint64_t wall = wall_us();
        if (m.now_us() < wall) m.advance_us(wall - m.now_us());
        uint64_t now = m.now_us();
        if (now > wall + AHEAD_US) {
            present_if_due();
            emscripten_sleep(unsigned((now - wall) / 1000));
            yielded();
            return;
        }
        present_if_due();
        if (emscripten_get_now() - last_yield_ms_ >= PAGE_FRAME_MS) {
            emscripten_sleep(0);
            yielded();
        }
    }

    int finish(int status) override {
        present();
        hgl_page_ended(status);
        return status;
    }

private:
    uint64_t wall_us() const {
        return machine_start_us_ + uint64_t((emscripten_get_now() - wall_start_ms_) * 1000);
    }

    void yielded() { last_yield_ms_ = emscripten_get_now(); }

    void take_events() {
        char code[32];
        for (int kind; (kind = hgl_page_next_event(code, sizeof code)) >= 0;) {
            if (kind == FOCUS_LOST)
                keyboard_->release_all();
            else
                keyboard_->key(usage_of_code(code), kind != KEY_UP, kind == KEY_REPEAT);
        }
    }

    // A program paced by the retrace is shown at its retraces alone.
    void present_if_due() {
        double now = emscripten_get_now();
        if (now - last_present_ms_ >= PAGE_FRAME_MS && now - last_retrace_present_ms_ >= RETRACE_PACED_MS)
            present();
    }

    // Whether there was a new picture to put.
    bool present() {
        last_present_ms_ = emscripten_get_now();
        // While the picture stays, the page keeps the one it has; when a few
        // rows change, only those are converted and put.
        picture_.take(*machine_, font_);
        if (!picture_.has_changes()) return false;
        int first = picture_.first_changed(), end = picture_.end_changed();
        picture_.convert(rgba_, CANVAS_LAYOUT);
        hgl_page_present(rgba_.data(), picture_.width(), picture_.height(), first, end);
        return true;
    }

    Machine *machine_ = nullptr;
    std::vector<uint8_t> font_;
    std::vector<uint32_t> rgba_;  // the canvas's pixels, as its ImageData holds them
    double wall_start_ms_ = 0, last_yield_ms_ = 0, last_present_ms_ = 0;
    double last_retrace_present_ms_ = -1e9;
    uint64_t machine_start_us_ = 0;
    uint64_t frame_ = 0;                     // the machine frame shown last by a retrace wait
    Picture picture_;                        // as the page shows it
    std::optional<KeyboardState> keyboard_;  // from start on
};

}  // namespace

std::unique_ptr<Frontend> open_browser(std::string *error) {
    std::string codes;
    for (const KeyCode &k : key_codes()) {
        if (!codes.empty()) codes += ' ';
        codes += k.code;
    }
    if (!hgl_page_open(codes.c_str())) {
        *error = "the page has no canvas";
        return nullptr;
    }
    return std::make_unique<Browser>();
}

}  // namespace pc
