// The front-ends of the virtual PC: peers behind one interface, each
// driving a machine from its on_poll hook while the program runs.
#pragma once

#include <memory>
#include <string>

#include "pc/pc.h"

namespace pc {

class Frontend {
public:
    virtual ~Frontend() = default;
    // The machine is built and attached; the program is about to start.
    virtual void start(Machine &machine) = 0;
    // Machine::on_poll. May throw Exit to end the program.
    virtual void poll(Poll why) = 0;
    // The program has ended with this status; returns the run's status.
    virtual int finish(int status) { return status; }
};

// The card's frames (the 70 Hz modes), for front-ends that show the
// picture in step with a program's retrace waits: the frame that machine
// time now_us lies in, and how long until the next vertical retrace begins.
uint64_t machine_frame(uint64_t now_us);
uint64_t us_until_retrace(uint64_t now_us);

// The status a program on the virtual PC ends with when it has no window to
// show itself in (as sysexits' "service unavailable"): scripts fall back to
// a headless run on it.
constexpr int EXIT_NO_WINDOW = 69;

// Keys from a script (a file, or "-" for standard input). Returns nullptr
// with *error set when the script cannot be read or has an error.
std::unique_ptr<Frontend> open_headless(const std::string &script, std::string *error);

// An SDL2 window titled after the program (name) and what it shows; scale
// 0 = the largest whole scale that fits the screen, N = N as long as that
// fits. nullptr with *error set when there is no display, or only one that
// shows no window (SDL's offscreen and dummy drivers).
std::unique_ptr<Frontend> open_window(const std::string &name, int scale, std::string *error);

// The canvas and keyboard of the web page (the browser build). nullptr with
// *error set when the page has no canvas.
std::unique_ptr<Frontend> open_browser(std::string *error);

}  // namespace pc
