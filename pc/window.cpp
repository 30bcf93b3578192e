// The window front-end (SDL2): the displayed picture scaled by a whole
// number, physical keys as a US PC keyboard types them, real time.
//
// Everything happens inside the program's polls: that is where a DOS
// program lets the machine breathe, and the only place a single-threaded
// host can pump events and present frames without racing the program's
// writes to video memory.
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "pc/frontend.h"
#include "pc/keymap.h"
#include "pc/picture.h"
#include "pc/textscreen.h"

namespace pc {

namespace {

using std::chrono::steady_clock;

// SDL scancodes are USB usages, which is what the key map is indexed by.
static_assert(SDL_SCANCODE_A == 0x04 && SDL_SCANCODE_KP_PERIOD == 0x63 &&
              SDL_SCANCODE_LCTRL == 0xE0 && SDL_SCANCODE_RALT == 0xE6);

constexpr int BASE_WIDTH = 640, BASE_HEIGHT = 480;
constexpr auto PUMP_INTERVAL = std::chrono::milliseconds(2);
// A program that polls the keyboard or the clock with almost nothing in
// between, and whose picture has stood still for a few frames, is waiting
// (a key loop, a blinking cursor). Then each such poll sleeps a
// millisecond, so waiting costs no CPU; a program that works between its
// polls, or animates, is not slowed, and the first change of the picture
// wakes it. Retrace polls are left alone: a sleep there would miss the
// retrace it waits for.
constexpr auto QUICK_GAP = std::chrono::microseconds(50);
constexpr int QUICK_POLLS_BEFORE_SLEEP = 200;
constexpr int STILL_FRAMES_BEFORE_SLEEP = 2;

struct SdlQuit {
    ~SdlQuit() { SDL_Quit(); }
};

class Window : public Frontend {
public:
    Window(SDL_Window *window, SDL_Renderer *renderer, int scale, int refresh_hz)
        : window_(window), renderer_(renderer), scale_(scale),
          frame_(std::chrono::nanoseconds(1'000'000'000 / refresh_hz)) {}

    ~Window() override {
        if (texture_) SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
        SDL_DestroyWindow(window_);
    }

    void start(Machine &machine) override {
        machine_ = &machine;
        font_ = load_text_font(machine);
        SDL_Keymod mods = SDL_GetModState();
        keyboard_.emplace(machine, uint8_t(((mods & KMOD_CAPS) ? CAPS_LOCK : 0) | ((mods & KMOD_NUM) ? NUM_LOCK : 0)));
        present();
    }

    void poll(Poll why) override {
        auto now = steady_clock::now();
        bool may_sleep = why != Poll::Retrace;
        if (may_sleep) quick_polls_ = now - returned_ < QUICK_GAP ? quick_polls_ + 1 : 0;
        if (now >= next_pump_) {
            pump();
            next_pump_ = now + PUMP_INTERVAL;
        }
        if (why == Poll::Keyboard) keyboard_->settle();
        if (now >= next_present_) {
            present();
            next_present_ = now + frame_;
        }
        if (may_sleep && quick_polls_ > QUICK_POLLS_BEFORE_SLEEP &&
            still_frames_ >= STILL_FRAMES_BEFORE_SLEEP)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        returned_ = steady_clock::now();
    }

private:
    void pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT: throw Exit{0};
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) throw Exit{0};
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) keyboard_->release_all();
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                    picture_.forget();
                    next_present_ = {};
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: key(e.key); break;
            default: break;
            }
        }
    }

    void key(const SDL_KeyboardEvent &e) {
        // SDL's scancodes are USB usages.
        if (e.keysym.scancode < 0 || e.keysym.scancode > 0xFF) return;
        keyboard_->key(uint8_t(e.keysym.scancode), e.type == SDL_KEYDOWN, e.repeat != 0);
    }

    int fitting_scale(int w, int h) const {
        if (scale_ > 0) return scale_;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window_), &usable) != 0) return 1;
        int s = std::min(usable.w / w, usable.h / h);
        return s < 1 ? 1 : s;
    }

    void present() {
        auto now = steady_clock::now();
        if (picture_.changed(*machine_)) {
            still_frames_ = 0;
        } else {
            ++still_frames_;
            // Drawn again now and then all the same: a frame presented while
            // the window was still being mapped or resized can be lost with
            // no expose event to say so, and the picture would stay blank.
            if (now - last_drawn_ < REDRAW_ANYWAY) return;
        }
        last_drawn_ = now;
        int w = 0, h = 0;
        std::string rgb = screen_rgb(*machine_, font_, &w, &h);
        if (w != texture_w_ || h != texture_h_) {
            if (texture_) SDL_DestroyTexture(texture_);
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24,
                                         SDL_TEXTUREACCESS_STREAMING, w, h);
            texture_w_ = w;
            texture_h_ = h;
            int s = fitting_scale(w, h);
            SDL_SetWindowSize(window_, w * s, h * s);
        }
        if (!texture_) return;
        SDL_UpdateTexture(texture_, nullptr, rgb.data(), w * 3);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

    SdlQuit sdl_;  // destroyed last
    SDL_Window *window_;
    SDL_Renderer *renderer_;
    SDL_Texture *texture_ = nullptr;
    int texture_w_ = 0, texture_h_ = 0;
    int scale_;  // 0: fit the display
    steady_clock::duration frame_;
    static constexpr auto REDRAW_ANYWAY = std::chrono::milliseconds(250);
    steady_clock::time_point next_pump_{}, next_present_{}, returned_{}, last_drawn_{};
    int quick_polls_ = 0;
    int still_frames_ = 0;  // presents in a row that found the picture unchanged
    std::optional<KeyboardState> keyboard_;  // from start on
    Machine *machine_ = nullptr;
    std::vector<uint8_t> font_;
    PictureWatch picture_;  // of the picture on the window
};

}  // namespace

std::unique_ptr<Frontend> open_window(const std::string &title, int scale, std::string *error) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        *error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *error = SDL_GetError();
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");

    int s = scale;
    SDL_Rect usable;
    if (s == 0)
        s = SDL_GetDisplayUsableBounds(0, &usable) == 0
                ? std::max(1, std::min(usable.w / BASE_WIDTH, usable.h / BASE_HEIGHT))
                : 1;
    SDL_DisplayMode mode;
    int refresh = SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0
                      ? mode.refresh_rate
                      : 60;

    SDL_Window *window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         BASE_WIDTH * s, BASE_HEIGHT * s, SDL_WINDOW_SHOWN);
    if (!window) {
        *error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_Renderer *renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        *error = SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::make_unique<Window>(window, renderer, scale, refresh);
}

}  // namespace pc
