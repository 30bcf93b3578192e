// The window front-end (SDL2): the displayed picture scaled to fit the
// window, physical keys as a US PC keyboard types them, real time.
//
// Two threads. The program runs on the caller's: its polls are where a DOS
// program lets the machine breathe, and the only moments its video memory
// holds still, so that is where the picture is taken (a compare of the rows
// in view, and a copy of those that changed). Everything of SDL runs on the
// window's own thread: events, and turning the picture into pixels on the
// screen, which costs milliseconds a frame that the program never waits for.
//
// A program paced by the retrace waits for a pulse some 60 microseconds
// long. The picture is taken for it once a machine frame, at its first poll
// of the retrace in that frame and never close before the pulse, so the
// taking can never make it miss one; others are taken once a refresh of
// the screen, counted from the end of the last present.
#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "pc/frontend.h"
#include "pc/keymap.h"
#include "pc/picture.h"
#include "pc/textscreen.h"

namespace pc {

namespace {

using std::chrono::steady_clock;

// SDL scancodes are USB usages, which is what the key map is indexed by.
static_assert(SDL_SCANCODE_A == 0x04 && SDL_SCANCODE_KP_PERIOD == 0x63 && SDL_SCANCODE_LCTRL == 0xE0 &&
              SDL_SCANCODE_RALT == 0xE6);

constexpr int BASE_WIDTH = 640, BASE_HEIGHT = 480;
// A program that polls the keyboard or the clock with almost nothing in
// between, and whose picture has stood still for a few frames, is waiting
// (a key loop, a blinking cursor). Then each such poll sleeps a
// millisecond, so waiting costs no CPU; a program that works between its
// polls, or animates, is not slowed, and the first change of the picture
// wakes it. Retrace polls are left alone: a sleep there would miss the
// retrace it waits for.
constexpr auto QUICK_GAP = std::chrono::microseconds(50);
constexpr int QUICK_LOOKS_BEFORE_SLEEP = 8;
constexpr int STILL_FRAMES_BEFORE_SLEEP = 2;
constexpr auto LOOK_INTERVAL = std::chrono::microseconds(100);
// A picture that has stood still for half a second is looked at less
// often; a key typed makes the next look come at once.
constexpr int STILL_FOR_LONG = 30;
constexpr auto LONG_STILL_INTERVAL = std::chrono::milliseconds(50);
// A program that polled the retrace this recently is paced by it: its
// picture is taken at its retrace polls alone.
constexpr uint64_t RETRACE_PACED_US = 50'000;
// How close to the retrace pulse a picture may still be taken: far more
// than a take costs, and far less than a frame.
constexpr uint64_t TAKE_ROOM_US = 2000;
// The kept picture is drawn again now and then even while it stands
// still (no conversion, no upload): a frame presented while the window was
// being mapped or resized can be lost with no expose event to say so.
constexpr auto REPAINT_SOON = std::chrono::milliseconds(100);
constexpr auto REPAINT_LATER = std::chrono::seconds(5);
constexpr auto SOON_AFTER_CHANGE = std::chrono::seconds(1);
// The screen's pixels: 0xAARRGGBB in a native 32-bit word.
constexpr PixelLayout SCREEN_LAYOUT{16, 8, 0, 0xFF000000u};

// Video drivers that SDL falls back to when there is no display; they
// "open" a window that nobody can see, and the program would wait for keys
// that never come.
bool shows_no_window(const char *driver) {
    for (const char *blind : {"offscreen", "dummy", "evdev"})
        if (driver && SDL_strcasecmp(driver, blind) == 0) return true;
    return false;
}

bool set(const char *variable) {
    const char *v = std::getenv(variable);
    return v && *v;
}

// Why no window can be shown, or "" when one may be: looked at before SDL
// is asked, so that it tries no display that is not there. *x_only: X is
// the one display there may be.
std::string display_missing(bool *x_only) {
    *x_only = false;
    if (set("SDL_VIDEODRIVER")) {
        if (shows_no_window(std::getenv("SDL_VIDEODRIVER")))
            return std::string("SDL_VIDEODRIVER=") + std::getenv("SDL_VIDEODRIVER") + " shows no window";
        return "";
    }
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY"))
        return "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    // SDL would try Wayland too, and its library complains aloud.
    *x_only = !set("WAYLAND_DISPLAY");
    if (*x_only) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    return "";
}

// What the window thread sends the program.
struct Input {
    enum Kind { Key, FocusLost, Close } kind;
    uint8_t usage = 0;
    bool pressed = false, repeat = false;
};

class Window : public Frontend {
public:
    Window(std::string name, int scale) : name_(std::move(name)), scale_(scale) {}

    ~Window() override { stop(); }

    // Starts the window's thread; false with *error when it cannot show one.
    bool open(std::string *error) {
        thread_ = std::thread([this] { run(); });
        std::unique_lock<std::mutex> hold(lock_);
        opened_.wait(hold, [this] { return open_state_ != OpenState::Opening; });
        if (open_state_ == OpenState::Open) return true;
        *error = open_error_;
        hold.unlock();
        thread_.join();
        return false;
    }

    void start(Machine &machine) override {
        machine_ = &machine;
        font_ = load_text_font(machine);
        keyboard_.emplace(machine, locks_at_open_);
        offer_wanted_ = true;
        offer(steady_clock::now());
    }

    void poll(Poll why) override {
        if (input_pending_.load(std::memory_order_acquire)) take_input();
        if (why == Poll::Keyboard) keyboard_->settle();
        if (why == Poll::Retrace) {
            retrace_poll();
            return;
        }
        // A program that polls between small steps of its work (a pixel, a
        // key check) polls millions of times a second: the clock is looked
        // at only every so many polls, about every LOOK_INTERVAL.
        if (++polls_ < look_every_) return;
        auto now = steady_clock::now();
        if (!idle_) {
            auto gap = (now - last_look_) / polls_;
            look_every_ = gap.count() > 0 ? int(std::clamp<int64_t>(LOOK_INTERVAL / gap, 1, 1024)) : 1024;
            quick_looks_ = gap < QUICK_GAP ? quick_looks_ + 1 : 0;
        } else if (now - returned_ >= QUICK_GAP) {
            idle_ = false;  // it worked between two polls
            quick_looks_ = 0;
        }
        polls_ = 0;
        last_look_ = now;
        uint64_t t = machine_->now_us();
        bool paced = frame_ != NO_FRAME && t - last_retrace_us_ < RETRACE_PACED_US;
        if (!paced && now >= next_offer_) offer_wanted_ = true;
        // Never close before the pulse: the program may be waiting for it.
        if (offer_wanted_ && (!paced || us_until_retrace(t) > TAKE_ROOM_US)) offer(now);
        if (!idle_ && quick_looks_ >= QUICK_LOOKS_BEFORE_SLEEP &&
            still_offers_ >= STILL_FRAMES_BEFORE_SLEEP) {
            idle_ = true;
            look_every_ = 1;
        }
        if (idle_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            returned_ = steady_clock::now();
        }
    }

    int finish(int status) override {
        stop();
        return status;
    }

private:
    enum class OpenState { Opening, Open, Failed };

    // --- The program's thread ------------------------------------------

    void take_input() {
        std::vector<Input> input;
        {
            std::lock_guard<std::mutex> hold(lock_);
            input.swap(input_);
            input_pending_.store(false, std::memory_order_release);
        }
        // The program is about to answer: its next picture is shown at once.
        idle_ = false;
        still_offers_ = 0;
        next_offer_ = {};
        for (const Input &i : input) {
            switch (i.kind) {
            case Input::Close: throw Exit{0};
            case Input::FocusLost: keyboard_->release_all(); break;
            case Input::Key: keyboard_->key(i.usage, i.pressed, i.repeat); break;
            }
        }
    }

    // A retrace poll: the picture is taken once a machine frame, at its
    // first poll of the retrace in that frame (in time for the pulse).
    void retrace_poll() {
        uint64_t t = machine_->now_us();
        last_retrace_us_ = t;
        uint64_t frame = machine_frame(t);
        if (frame != frame_) {
            frame_ = frame;
            offer_wanted_ = true;
        }
        if (offer_wanted_ && us_until_retrace(t) > TAKE_ROOM_US) offer(steady_clock::now());
    }

    // Takes the picture straight into the window thread's copy, unless that
    // thread is converting it: then at a later poll.
    void offer(steady_clock::time_point now) {
        std::unique_lock<std::mutex> hold(lock_, std::try_to_lock);
        if (!hold.owns_lock()) return;
        offer_wanted_ = false;
        shown_.take(*machine_, font_);
        if (!shown_.has_changes()) {
            ++still_offers_;
            next_offer_ = now + (still_offers_ > STILL_FOR_LONG ? LONG_STILL_INTERVAL : refresh_);
            return;
        }
        still_offers_ = 0;
        idle_ = false;
        picture_waiting_ = true;
        wake();
        // From the end of the last present, so that presents never queue.
        next_offer_ = std::max(now, last_present_end_) + refresh_;
    }

    // With lock_ held.
    void wake() {
        if (!sdl_up_ || wake_sent_) return;
        SDL_Event e{};
        e.type = wake_event_;
        if (SDL_PushEvent(&e) > 0) wake_sent_ = true;
    }

    void stop() {
        if (!thread_.joinable()) return;
        {
            std::lock_guard<std::mutex> hold(lock_);
            stopping_ = true;
            wake();
        }
        thread_.join();
    }

    // --- The window's thread -------------------------------------------

    void run() {
        std::string error;
        bool ok = create(&error);
        {
            std::lock_guard<std::mutex> hold(lock_);
            open_state_ = ok ? OpenState::Open : OpenState::Failed;
            open_error_ = error;
            sdl_up_ = ok;
        }
        opened_.notify_all();
        if (!ok) return;
        loop();
        {
            std::lock_guard<std::mutex> hold(lock_);
            sdl_up_ = false;
        }
        if (texture_) SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
        SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    bool create(std::string *error) {
        bool x_only = false;
        *error = display_missing(&x_only);
        if (!error->empty()) return false;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            *error = x_only ? std::string("no display (the X display ") + std::getenv("DISPLAY") +
                                  " cannot be opened)"
                            : SDL_GetError();
            SDL_Quit();
            return false;
        }
        const char *driver = SDL_GetCurrentVideoDriver();
        if (shows_no_window(driver)) {
            *error = std::string("no display (SDL's ") + driver + " video driver shows no window)";
            SDL_Quit();
            return false;
        }
        wake_event_ = SDL_RegisterEvents(1);
        SDL_DisplayMode mode;
        if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
            refresh_ = std::chrono::nanoseconds(1'000'000'000 / mode.refresh_rate);

        int w = BASE_WIDTH, h = BASE_HEIGHT;
        fitting_size(0, &w, &h);
        window_ = SDL_CreateWindow(name_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                   SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
        if (window_) {
            renderer_ = SDL_CreateRenderer(window_, -1, 0);
            if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!window_ || !renderer_) {
            *error = SDL_GetError();
            if (window_) SDL_DestroyWindow(window_);
            SDL_Quit();
            return false;
        }
        SDL_Keymod mods = SDL_GetModState();
        locks_at_open_ = uint8_t(((mods & KMOD_CAPS) ? CAPS_LOCK : 0) | ((mods & KMOD_NUM) ? NUM_LOCK : 0));
        return true;
    }

    // The window size for a picture of w x h: the largest whole scale that
    // fits the screen's usable area with the window's frame (or the scale
    // asked for, if that fits), and below 1 with the picture's shape when
    // even 1 does not.
    void fitting_size(int display, int *w, int *h) const {
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(display, &usable) != 0) {
            if (scale_ > 0) *w *= scale_, *h *= scale_;
            return;
        }
        int top = 0, left = 0, bottom = 0, right = 0;
        if (window_) SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);
        int room_w = std::max(1, usable.w - left - right), room_h = std::max(1, usable.h - top - bottom);
        int s = std::min(room_w / *w, room_h / *h);
        if (scale_ > 0) s = std::min(s, scale_);
        if (s >= 1) {
            *w *= s, *h *= s;
            return;
        }
        double f = std::min(double(room_w) / *w, double(room_h) / *h);
        *w = std::max(1, int(*w * f)), *h = std::max(1, int(*h * f));
    }

    // A new picture size: the window takes the size that fits it, where it
    // is, moved only as far as it must to stay on the screen.
    void fit_window(int pw, int ph) {
        int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
        int w = pw, h = ph;
        fitting_size(display, &w, &h);
        SDL_SetWindowSize(window_, w, h);
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(display, &usable) != 0) return;
        int top = 0, left = 0, bottom = 0, right = 0;
        SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);
        int x = 0, y = 0;
        SDL_GetWindowPosition(window_, &x, &y);
        int nx = std::max(std::min(x, usable.x + usable.w - right - w), usable.x + left);
        int ny = std::max(std::min(y, usable.y + usable.h - bottom - h), usable.y + top);
        if (nx != x || ny != y) SDL_SetWindowPosition(window_, nx, ny);
        shape_changed_ = steady_clock::now();
    }

    void loop() {
        auto next_repaint = steady_clock::now() + REPAINT_SOON;
        for (;;) {
            auto now = steady_clock::now();
            int wait_ms =
                int(std::chrono::duration_cast<std::chrono::milliseconds>(next_repaint - now).count());
            SDL_Event e;
            bool repaint = false;
            if (SDL_WaitEventTimeout(&e, std::max(wait_ms, 1))) {
                do repaint |= event(e);
                while (SDL_PollEvent(&e));
            }
            bool fresh = false;
            {
                std::lock_guard<std::mutex> hold(lock_);
                wake_sent_ = false;
                if (stopping_) return;
                if (picture_waiting_) {
                    picture_waiting_ = false;
                    fresh = true;
                    changed_first_ = shown_.first_changed();
                    changed_end_ = shown_.end_changed();
                    picture_w_ = shown_.width();
                    picture_h_ = shown_.height();
                    picture_text_ = shown_.is_text();
                    shown_.convert(pixels_, SCREEN_LAYOUT);
                }
            }
            now = steady_clock::now();
            if (fresh) upload();
            if (fresh || repaint || now >= next_repaint) {
                draw();
                std::lock_guard<std::mutex> hold(lock_);
                last_present_end_ = steady_clock::now();
                next_repaint =
                    last_present_end_ +
                    (last_present_end_ - shape_changed_ < SOON_AFTER_CHANGE ? REPAINT_SOON : REPAINT_LATER);
            }
        }
    }

    // One event; true when the window must be drawn again.
    bool event(const SDL_Event &e) {
        switch (e.type) {
        case SDL_QUIT: send({Input::Close}); return false;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE: send({Input::Close}); return false;
            case SDL_WINDOWEVENT_FOCUS_LOST: send({Input::FocusLost}); return false;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN: return true;
            case SDL_WINDOWEVENT_SIZE_CHANGED: shape_changed_ = steady_clock::now(); return true;
            default: return false;
            }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // SDL's scancodes are USB usages.
            if (e.key.keysym.scancode > 0 && e.key.keysym.scancode <= 0xFF)
                send({Input::Key, uint8_t(e.key.keysym.scancode), e.type == SDL_KEYDOWN, e.key.repeat != 0});
            return false;
        default: return false;
        }
    }

    void send(Input i) {
        std::lock_guard<std::mutex> hold(lock_);
        input_.push_back(i);
        input_pending_.store(true, std::memory_order_release);
    }

    // The converted rows that changed, into the kept texture.
    void upload() {
        if (picture_w_ <= 0 || picture_h_ <= 0) return;
        if (!texture_ || picture_w_ != texture_w_ || picture_h_ != texture_h_) {
            if (texture_) SDL_DestroyTexture(texture_);
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                         picture_w_, picture_h_);
            texture_w_ = picture_w_, texture_h_ = picture_h_;
            texture_scale_mode_ = -1;
            fit_window(picture_w_, picture_h_);
            changed_first_ = 0, changed_end_ = picture_h_;
        }
        if (!texture_ || changed_first_ >= changed_end_) return;
        SDL_Rect rows{0, changed_first_, texture_w_, changed_end_ - changed_first_};
        SDL_UpdateTexture(texture_, &rows, &pixels_[size_t(changed_first_) * size_t(texture_w_)],
                          texture_w_ * 4);
    }

    // The kept texture, letterboxed at the largest whole scale that fits
    // the window, or smoothly reduced below 1.
    void draw() {
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(renderer_, &ow, &oh);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        if (texture_ && ow > 0 && oh > 0) {
            int s = std::min(ow / texture_w_, oh / texture_h_);
            double f = s >= 1 ? s : std::min(double(ow) / texture_w_, double(oh) / texture_h_);
            int mode = s >= 1 ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
            if (mode != texture_scale_mode_) {
                SDL_SetTextureScaleMode(texture_, SDL_ScaleMode(mode));
                texture_scale_mode_ = mode;
            }
            SDL_Rect to{0, 0, std::max(1, int(texture_w_ * f)), std::max(1, int(texture_h_ * f))};
            to.x = (ow - to.w) / 2, to.y = (oh - to.h) / 2;
            SDL_RenderCopy(renderer_, texture_, nullptr, &to);
            title(f);
        }
        SDL_RenderPresent(renderer_);
    }

    // The program, what it shows and at what scale: "hgshow - 1280x1024 at 1x".
    // Plain ASCII: SDL hands the title to X through the C library's
    // locale, which is "C" in a program that never set one, and a title
    // that does not convert there never reaches the window manager.
    void title(double scale) {
        char text[160];
        char size[32];
        if (picture_text_)
            std::snprintf(size, sizeof size, "80x25 text");
        else
            std::snprintf(size, sizeof size, "%dx%d", texture_w_, texture_h_);
        if (scale == int(scale))
            std::snprintf(text, sizeof text, "%s - %s at %dx", name_.c_str(), size, int(scale));
        else
            std::snprintf(text, sizeof text, "%s - %s at %.2fx", name_.c_str(), size, scale);
        if (title_ == text) return;
        title_ = text;
        SDL_SetWindowTitle(window_, text);
    }

    // Both threads.
    std::mutex lock_;
    std::condition_variable opened_;
    OpenState open_state_ = OpenState::Opening;  // lock_
    std::string open_error_;                     // lock_
    bool sdl_up_ = false, stopping_ = false;     // lock_
    bool wake_sent_ = false;                     // lock_
    uint32_t wake_event_ = 0;                    // set before open() returns
    std::vector<Input> input_;                   // lock_
    std::atomic<bool> input_pending_{false};
    Picture shown_;                                // lock_: taken by the program, converted by the window
    bool picture_waiting_ = false;                 // lock_
    steady_clock::time_point last_present_end_{};  // lock_
    steady_clock::duration refresh_ = std::chrono::microseconds(16667);  // set before open() returns
    uint8_t locks_at_open_ = 0;                                          // set before open() returns
    const std::string name_;
    const int scale_;  // 0: fit the display
    std::thread thread_;

    // The program's thread.
    Machine *machine_ = nullptr;
    std::vector<uint8_t> font_;
    std::optional<KeyboardState> keyboard_;  // from start on
    static constexpr uint64_t NO_FRAME = ~uint64_t(0);
    uint64_t frame_ = NO_FRAME;     // the machine frame of the last retrace poll
    uint64_t last_retrace_us_ = 0;  // machine time of the last retrace poll
    bool offer_wanted_ = false;
    steady_clock::time_point next_offer_{}, last_look_{}, returned_{};
    int polls_ = 0, look_every_ = 1;  // polls since the clock was looked at, and how many to skip
    int quick_looks_ = 0;             // looks in a row that found the polls close together
    int still_offers_ = 0;            // takes in a row that found the picture unchanged
    bool idle_ = false;               // waiting: each poll sleeps

    // The window's thread.
    SDL_Window *window_ = nullptr;
    SDL_Renderer *renderer_ = nullptr;
    SDL_Texture *texture_ = nullptr;
    int texture_w_ = 0, texture_h_ = 0, texture_scale_mode_ = -1;
    std::vector<uint32_t> pixels_;  // the picture converted, as the texture has it
    int picture_w_ = 0, picture_h_ = 0, changed_first_ = 0, changed_end_ = 0;
    bool picture_text_ = false;
    steady_clock::time_point shape_changed_{};
    std::string title_;
};

}  // namespace

std::unique_ptr<Frontend> open_window(const std::string &name, int scale, std::string *error) {
    auto window = std::make_unique<Window>(name, scale);
    if (!window->open(error)) return nullptr;
    return window;
}

}  // namespace pc
