/*
 * Turns the text of a script into a list of checked commands, then resolves single strokes to
 * keystrokes at play time. Reading runs line by line: blank and comment lines are dropped, the
 * first word picks the command, and the first bad line ends the read with its number in the
 * message. Keys are tried once with no locks on to catch errors early, but stored unresolved,
 * because the lock state is known only when a stroke is played.
 */
#include "pc/script.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "pc/hangul_keys.h"

namespace pc {

namespace {

// 24 hours, 86,400,000 ms; 'wait' accepts this value itself and refuses anything larger.
constexpr uint64_t MAX_WAIT_MS = 24ull * 3600 * 1000;

std::vector<std::string> words(const std::string &s) {
    std::istringstream in(s);
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

// Expects a line with no leading blanks. On false, *error holds the reason without file or line,
// which read_script puts in front.
bool parse_line(const std::string &line, Command *c, std::string *error) {
    size_t sp = line.find(' ');
    std::string name = line.substr(0, sp);
    // Drops just the one space after the name, so "type  a" types a space and then a.
    std::string rest = sp == std::string::npos ? "" : line.substr(sp + 1);
    std::vector<std::string> args = words(rest);
    // Takes the list as a parameter because 'dump' must first remove its vram or dac word. A file
    // name containing a space arrives as two words and is refused.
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
            // The cast matters where char is signed: a byte such as 0xEA would be negative and
            // pass the comparison.
            if (uint8_t(ch) >= 0x80) {
                *error = "'type' types ASCII, and '" + utf8_character_at(text, i) +
                         "' is not: 'hangul TEXT' types Hangul";
                return false;
            }
            // The keystroke in k is discarded; the call just proves that the character has a key.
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
        // strtoull sets errno on overflow but does not clear it on success, so an old value would
        // look like a failure.
        errno = 0;
        unsigned long long ms = args.size() == 1 ? std::strtoull(args[0].c_str(), &end, 10) : 0;
        // The count is tested first, which keeps args[0] and the null end from being read when
        // there is no single argument. The minus test is needed because strtoull accepts a sign
        // and wraps the value; *end refuses trailing text such as "10s".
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
        // For "dump vram out.bin" the list passed on is just out.bin.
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

}  // namespace

// After a failure on a bad line, the script still holds the commands read before it, so the result
// must be checked before using them.
bool read_script(const std::string &path, Script *script, std::string *error) {
    std::string text;
    script->name = path == "-" ? "<stdin>" : path;
    script->commands.clear();
    if (path == "-") {
        std::ostringstream all;
        all << std::cin.rdbuf();
        text = all.str();
    } else {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            *error = "cannot read the script " + path;
            return false;
        }
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
    }

    std::istringstream lines(text);
    std::string line;
    // Skipped lines count too, so the number matches what an editor shows.
    for (int number = 1; std::getline(lines, line); ++number) {
        // getline removes only the LF; the CR of a CR LF ending would otherwise become part of the
        // text of 'type'.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        Command c{};
        c.line = number;
        std::string why;
        if (!parse_line(line.substr(first), &c, &why)) {
            *error = script->name + ":" + std::to_string(number) + ": " + why;
            return false;
        }
        script->commands.push_back(std::move(c));
    }
    return true;
}

Keystroke resolve_stroke(const Stroke &stroke, uint8_t locks) {
    Keystroke k{};
    std::string unused;
    // A nonzero typed character takes precedence; spec is read only when it is 0, as 'key' stores
    // it.
    if (stroke.typed)
        keystroke_for_char(stroke.typed, locks, &k);
    else
        parse_keystroke(stroke.spec, locks, &k, &unused);
    return k;
}

}  // namespace pc
