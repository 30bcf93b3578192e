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

// Keys from a script (a file, or "-" for standard input). Returns nullptr
// with *error set when the script cannot be read or has an error.
std::unique_ptr<Frontend> open_headless(const std::string &script, std::string *error);

// An SDL2 window titled title, scale 0 = the largest that fits 640 x 480 on
// the display.
// nullptr with *error set when there is no display or no window support.
std::unique_ptr<Frontend> open_window(const std::string &title, int scale, std::string *error);

// The canvas and keyboard of the web page (the browser build). nullptr with
// *error set when the page has no canvas.
std::unique_ptr<Frontend> open_browser(std::string *error);

}  // namespace pc
