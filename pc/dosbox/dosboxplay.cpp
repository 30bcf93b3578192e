// dosboxplay: the host side of a headless run in DOSBox (scripts/dosbox).
//
//   dosboxplay prepare SCRIPT DIR   the headless script as the player inside
//                                   DOS takes it (DIR/PLAY.TXT), and where
//                                   each of its shots and dumps belongs
//   dosboxplay finish DIR STATUS    after the run: the player's shots and
//                                   dumps to the files the script names,
//                                   the script's messages; exits with the
//                                   run's status
//
// Keys are resolved here, in script order, with the lock state each is
// typed with, so the player only hands keystrokes to the BIOS. A shot comes
// back as the card's state (mode size, line length, display start, DAC and
// the memory shown); the virtual PC, given the same state, draws the PNG,
// so both machines' screenshots come from one piece of picture code.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "hgl/video/platform.h"
#include "pc/pc.h"
#include "pc/script.h"

namespace fs = std::filesystem;

namespace {

constexpr int EXIT_SCRIPT_ERROR = 2;

struct Output {
    std::string name;  // the player's file, in DIR
    char kind;         // s, v, d
    int line;
    size_t index;      // among the player's commands
    std::string path;  // where the script wants it
};

bool write_text(const fs::path &path, const std::string &text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out.flush());
}

std::string read_text(const fs::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

int prepare(const std::string &script_path, const fs::path &dir) {
    pc::Script script;
    std::string error;
    if (!pc::read_script(script_path, &script, &error)) {
        std::fprintf(stderr, "dosbox: %s\n", error.c_str());
        return EXIT_SCRIPT_ERROR;
    }
    std::ostringstream play, manifest, lines;
    manifest << script.name << '\n';
    uint8_t locks = 0;
    int outputs = 0;
    size_t commands = 0;
    for (const pc::Command &c : script.commands) {
        auto output = [&](char kind, const char *extension) {
            char name[16];
            std::snprintf(name, sizeof name, "O%04d.%s", ++outputs, extension);
            manifest << name << ' ' << kind << ' ' << c.line << ' ' << commands << ' '
                     << fs::absolute(c.file).string() << '\n';
            play << kind << ' ' << c.line << ' ' << name << '\n';
            lines << c.line << '\n';
            ++commands;
        };
        switch (c.kind) {
        case pc::Command::Keys:
            for (const pc::Stroke &s : c.keys) {
                pc::Keystroke k = pc::resolve_stroke(s, locks);
                play << "k " << c.line << ' ' << int(k.scan) << ' ' << int(k.ascii) << ' '
                     << int(k.shift_flags) << '\n';
                lines << c.line << '\n';
                ++commands;
            }
            break;
        case pc::Command::Caps:
            locks = c.on ? uint8_t(locks | pc::CAPS_LOCK) : uint8_t(locks & ~pc::CAPS_LOCK);
            play << "c " << c.line << ' ' << int(locks) << '\n';
            lines << c.line << '\n';
            ++commands;
            break;
        case pc::Command::Wait:
            play << "w " << c.line << ' ' << c.ms << '\n';
            lines << c.line << '\n';
            ++commands;
            break;
        case pc::Command::Shot: output('s', "SHT"); break;
        case pc::Command::DumpVram: output('v', "VRM"); break;
        case pc::Command::DumpDac: output('d', "DAC"); break;
        }
    }
    if (!write_text(dir / "PLAY.TXT", play.str()) || !write_text(dir / "MANIFEST.TXT", manifest.str()) ||
        !write_text(dir / "LINES.TXT", lines.str())) {
        std::fprintf(stderr, "dosbox: cannot write into %s\n", dir.string().c_str());
        return EXIT_SCRIPT_ERROR;
    }
    return 0;
}

uint32_t le(const std::string &b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | uint8_t(b[at + size_t(i)]);
    return v;
}

uint16_t video(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    hgl::RealModeRegs r{};
    r.eax = ax;
    r.ebx = bx;
    r.ecx = cx;
    r.edx = dx;
    r.es = hgl::transfer_es();
    r.edi = hgl::transfer_di();
    hgl::real_mode_interrupt(0x10, r);
    return hgl::lo16(r.eax);
}

// The virtual PC's mode of this size and depth with a linear frame buffer.
int find_mode(int width, int height, int bits) {
    hgl::transfer_clear(512);
    hgl::transfer_write(0, "VBE2", 4);
    if (video(0x4F00) != 0x004F) return -1;
    uint8_t info[512];
    hgl::transfer_read(0, info, sizeof info);
    uint32_t list = (info[0x10] | info[0x11] << 8) * 16u + (info[0x0E] | info[0x0F] << 8);
    for (uint16_t n; (n = hgl::read_low_word(list)) != 0xFFFF; list += 2) {
        hgl::transfer_clear(256);
        if (video(0x4F01, 0, n) != 0x004F) continue;
        uint8_t mi[256];
        hgl::transfer_read(0, mi, sizeof mi);
        if ((mi[0] & 0x81) == 0x81 && (mi[0x12] | mi[0x13] << 8) == width &&
            (mi[0x14] | mi[0x15] << 8) == height && mi[0x19] == bits)
            return n;
    }
    return -1;
}

// The card's state as the player wrote it (see dos/player.cpp), shown by a
// virtual PC with the same memory: its picture, as a PNG.
bool shot_png(const std::string &state, const std::string &png, std::string *why) {
    constexpr size_t HEAD = 32, DAC = 768;
    if (state.size() < HEAD + DAC || state.compare(0, 4, "HGLS") != 0) {
        *why = "the player's shot is damaged";
        return false;
    }
    int width = int(le(state, 6, 2)), height = int(le(state, 8, 2)), bits = int(le(state, 10, 2));
    uint16_t line = uint16_t(le(state, 12, 2)), x = uint16_t(le(state, 14, 2)),
             y = uint16_t(le(state, 16, 2));
    uint32_t from = le(state, 20, 4), bytes = le(state, 24, 4);
    if (width == 0) {
        *why = "a shot in text mode is not taken in DOSBox";
        return false;
    }
    if (state.size() != HEAD + DAC + bytes) {
        *why = "the player's shot is damaged";
        return false;
    }
    pc::Config config;
    config.vram_kb = unsigned((uint64_t(from) + bytes + 65535) / 65536 * 64);
    if (config.vram_kb < 2048) config.vram_kb = 2048;
    pc::Machine machine(config);
    machine.attach();
    int mode = find_mode(width, height, bits);
    if (mode < 0 || video(0x4F02, uint16_t(0xC000 | mode)) != 0x004F) {
        *why = "the virtual PC has no " + std::to_string(width) + " x " + std::to_string(height) + " mode";
        return false;
    }
    video(0x4F06, 0x0000, line);
    video(0x4F07, 0x0000, x, y);
    hgl::port_out(0x3C8, 0);
    for (size_t i = 0; i < DAC; ++i) hgl::port_out(0x3C9, uint8_t(state[HEAD + i]));
    std::memcpy(machine.vram() + from, state.data() + HEAD + DAC, bytes);
    if (!machine.screenshot(png)) {
        *why = "cannot write " + png;
        return false;
    }
    return true;
}

int finish(const fs::path &dir, int status) {
    std::istringstream manifest(read_text(dir / "MANIFEST.TXT"));
    std::string script;
    std::getline(manifest, script);
    std::vector<Output> outputs;
    for (Output o; manifest >> o.name >> o.kind >> o.line >> o.index && std::getline(manifest, o.path);) {
        o.path.erase(0, 1);
        outputs.push_back(o);
    }
    std::vector<int> lines;
    std::istringstream line_list(read_text(dir / "LINES.TXT"));
    for (int l; line_list >> l;) lines.push_back(l);

    // How far the player came; without its record, not past the start.
    std::istringstream end(read_text(dir / "PLAYER.END"));
    size_t ran = 0;
    std::string nokeys;
    end >> ran >> nokeys;

    int result = status;
    for (const Output &o : outputs) {
        fs::path from = dir / o.name;
        if (!fs::exists(from)) continue;
        std::error_code ec;
        fs::path parent = fs::path(o.path).parent_path();
        if (!parent.empty()) fs::create_directories(parent, ec);
        std::string why;
        bool ok = o.kind == 's' ? shot_png(read_text(from), o.path, &why)
                                : (fs::copy_file(from, o.path, fs::copy_options::overwrite_existing, ec) ||
                                   (why = "cannot write " + o.path, false));
        if (!ok) {
            std::fprintf(stderr, "%s:%d: %s\n", script.c_str(), o.line, why.c_str());
            result = EXIT_SCRIPT_ERROR;
        } else {
            // As the script named it, when it lies below the current folder.
            std::string named = fs::proximate(o.path, ec).string();
            if (ec || named.starts_with("..")) named = o.path;
            std::fprintf(stderr, "%s: wrote %s\n", script.c_str(), named.c_str());
        }
    }
    // A shot or dump that was reached but left no file could not be written.
    for (const Output &o : outputs) {
        if (o.index < ran && !fs::exists(dir / o.name)) {
            std::fprintf(stderr, "%s:%d: cannot write %s\n", script.c_str(), o.line, o.path.c_str());
            result = EXIT_SCRIPT_ERROR;
        }
    }
    if (nokeys == "nokeys")
        std::fprintf(stderr, "%s: the script ended while the program waits for a key\n", script.c_str());
    else if (ran < lines.size())
        std::fprintf(stderr, "%s:%d: the program ended (status %d) before this line\n", script.c_str(),
                     lines[ran], status);
    return result;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc == 4 && std::strcmp(argv[1], "prepare") == 0) return prepare(argv[2], argv[3]);
    char *end = nullptr;
    long status = argc == 4 ? std::strtol(argv[3], &end, 10) : 0;
    if (argc == 4 && std::strcmp(argv[1], "finish") == 0 && *argv[3] && !*end)
        return finish(argv[2], int(status));
    std::fprintf(stderr,
                 "usage: dosboxplay prepare SCRIPT DIR\n"
                 "       dosboxplay finish DIR STATUS\n");
    return EXIT_SCRIPT_ERROR;
}
