// The headless script language: one command a line, read whole before the
// run. The virtual PC's headless front-end plays it; the DOSBox runner
// turns it into keystrokes for a player inside DOS.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pc/keymap.h"

namespace pc {

// One keystroke of a key or type command. Resolved when it is given, since
// what a typed letter needs depends on Caps Lock at that moment.
struct Stroke {
    char typed;        // a character to type, or 0
    std::string spec;  // else a key spec: "alt+f6"
};

struct Command {
    enum Kind { Keys, Caps, Wait, Shot, DumpVram, DumpDac } kind;
    int line;
    std::vector<Stroke> keys;  // Keys
    bool on = false;           // Caps
    uint64_t ms = 0;           // Wait
    std::string file;          // Shot, Dump*
};

struct Script {
    std::string name;  // for messages: the file, or "<stdin>"
    std::vector<Command> commands;
};

// Reads a script (a file, or "-" for standard input). False with *error
// ("name:line: why") when it cannot be read or has an error.
bool read_script(const std::string &path, Script *script, std::string *error);

// The keystroke a stroke makes with these locks on; the stroke was checked
// when the script was read, so this cannot fail.
Keystroke resolve_stroke(const Stroke &stroke, uint8_t locks);

}  // namespace pc
