// Headless scripts run through pc::run on small programs that show what
// they were given: the keys they read with the shift flags and clock at
// that moment, and a screen that each key repaints.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hgl/hgl.h"
#include "hgl/video/platform.h"
#include "pc/frontend.h"
#include "pc/hangul_keys.h"
#include "pc/pc.h"
#include "pc/png.h"

namespace {

namespace fs = std::filesystem;
using hgl::RealModeRegs;

// --- The programs ---------------------------------------------------------

struct Read {
    uint16_t key;  // as int 16h 10h returns it: the keystroke as typed
    uint8_t flags;
    uint32_t ticks;
};
// pc::run takes a plain function pointer, so the programs have no argument to report through and
// leave what they saw in globals. SetUp clears this one and program_ran; the others are reset by
// the tests that need it.
std::vector<Read> reads;
bool program_ran = false;

int key_reader() {
    program_ran = true;
    // The loop ends by itself at Esc alone. When the script runs out of keys, pc::run has to end
    // the program from inside the waiting interrupt.
    for (;;) {
        RealModeRegs r{};
        hgl::set_hi8(r.eax, 0x10);
        hgl::real_mode_interrupt(0x16, r);
        uint16_t key = hgl::lo16(r.eax);
        // Flags and clock are taken before the next read, because that read lets the script go on
        // and may change both.
        reads.push_back({key, hgl::bios_shift_flags(), hgl::bios_ticks()});
        if ((key & 0xFF) == 0x1B) return 7;
    }
}

// Reads a key, polls, then looks at the shift flags: what is held after
// the keystroke is over.
std::vector<uint8_t> flags_after;
int flags_after_keys() {
    program_ran = true;
    for (;;) {
        uint16_t key = hgl::bios_read_key();
        // Esc leaves one entry and any other key two, so two keys and Esc give five entries.
        flags_after.push_back(hgl::bios_shift_flags());
        if ((key & 0xFF) == 0x1B) return 0;
        // The poll gives the script its chance to go on: it lets go of the modifiers and may run
        // further lines before the flags are read again.
        hgl::key_pressed();
        flags_after.push_back(hgl::bios_shift_flags());
    }
}

int64_t calendar = 0;
int reads_the_calendar() {
    program_ran = true;
    calendar = hgl::calendar_time();
    return 0;
}

int ends_at_once() {
    program_ran = true;
    return 3;
}

int exits_through_dos() {
    program_ran = true;
    // exit_program does not come back, so the status 4 reaches pc::run without a return from here.
    hgl::exit_program(4);
}

int prints_then_waits() {
    program_ran = true;
    // This leaves AB on the first row, nothing on the second and C on the third. The wait for a
    // key that follows gives the script a moment to take its shot.
    hgl::console_printf("AB\n\nC");
    hgl::bios_read_key();
    return 0;
}

// The line editor with Hangul input on, once; what it held, in UTF-8.
std::string edited;
int edits_in_hangul() {
    program_ran = true;
    // 99 marks a failed start, so it cannot be taken for the 0 that the test expects.
    if (hg_init(1) != 0) return 99;
    hg_set_hangul_mode(1);
    char text[64] = "";
    hg_line_input(0, 0, text, sizeof text, 1);
    // A Hangul syllable takes two bytes in Johab but three in UTF-8, so the converted text needs
    // the larger buffer.
    char utf8[128];
    hg_johab_to_utf8(text, utf8, sizeof utf8, nullptr);
    edited = utf8;
    hg_close();
    return 0;
}

int vram_kb = 0;
int reports_vram() {
    program_ran = true;
    if (hg_init(1) != 0) return 99;
    vram_kb = hg_display_memory_kb();
    hg_close();
    return 0;
}

constexpr int W = 640, H = 480;

// 640 x 480 x 8 through the mode list, as every program finds it.
uint8_t *set_640x480() {
    uint8_t info[512];
    hgl::transfer_clear(512);
    // The signature VBE2 in the block asks the BIOS for the 512-byte VBE 2.0 form of the
    // controller information.
    hgl::transfer_write(0, "VBE2", 4);
    RealModeRegs r{};
    hgl::set_lo16(r.eax, 0x4F00);
    r.es = hgl::transfer_es();
    hgl::set_lo16(r.edi, hgl::transfer_di());
    hgl::real_mode_interrupt(0x10, r);
    hgl::transfer_read(0, info, 512);
    uint32_t far = uint32_t(info[0x0E] | info[0x0F] << 8 | info[0x10] << 16 | info[0x11] << 24);
    // The mode list comes as a real-mode far pointer, segment in the high word, offset in the low
    // one. For example C000:1234 is linear 0xC0000 + 0x1234 = 0xC1234.
    uint32_t list = (far >> 16) * 16 + (far & 0xFFFF);
    // The list is a row of 16-bit mode numbers ended by 0xFFFF. The step sits in the loop header
    // so that the continue below also moves on.
    for (uint16_t mode; (mode = hgl::read_low_word(list)) != 0xFFFF; list += 2) {
        uint8_t mi[256];
        // Clearing the block for each mode keeps the answer for the one before from being read as
        // this one's.
        hgl::transfer_clear(256);
        r = RealModeRegs{};
        hgl::set_lo16(r.eax, 0x4F01);
        hgl::set_lo16(r.ecx, mode);
        r.es = hgl::transfer_es();
        hgl::set_lo16(r.edi, hgl::transfer_di());
        hgl::real_mode_interrupt(0x10, r);
        hgl::transfer_read(0, mi, 256);
        int w = mi[0x12] | mi[0x13] << 8, h = mi[0x14] | mi[0x15] << 8;
        // Attribute bit 0 means the mode is supported and bit 7 that it has a linear frame buffer.
        // The mode must also have 8 bits per pixel and memory model 4, packed pixels, so that one
        // byte is one pixel.
        if (!(mi[0] & 0x80) || !(mi[0] & 1) || mi[0x19] != 8 || mi[0x1B] != 4 || w != W || h != H) continue;
        uint32_t phys = uint32_t(mi[0x28] | mi[0x29] << 8 | mi[0x2A] << 16 | mi[0x2B] << 24);
        uint8_t *fb = hgl::map_physical(phys, W * H);
        r = RealModeRegs{};
        hgl::set_lo16(r.eax, 0x4F02);
        // Bit 14 asks for the linear frame buffer instead of the banked window; mode 0x101, for
        // example, is set as 0x4101.
        hgl::set_lo16(r.ebx, uint16_t(mode | 0x4000));
        hgl::real_mode_interrupt(0x10, r);
        return fb;
    }
    // No mode in the list fits; painter turns the null into status 99.
    return nullptr;
}

// Fills the screen with colour 1, then with each key's character (or scan
// code) until Esc.
int painter() {
    program_ran = true;
    uint8_t *fb = set_640x480();
    if (!fb) return 99;
    // Colour 1 is on the screen before the first wait, so a shot placed ahead of any key shows it.
    std::memset(fb, 1, W * H);
    for (;;) {
        uint16_t key = hgl::bios_read_key();
        if ((key & 0xFF) == 0x1B) return 5;
        // Keys without a character have 0 in the low byte, so their scan code is used: a fills
        // with 0x61, while Alt+F6 (0x6D00) would fill with 0x6D.
        std::memset(fb, (key & 0xFF) ? (key & 0xFF) : key >> 8, W * H);
    }
}

// --- The fixture ----------------------------------------------------------

class Headless : public ::testing::Test {
protected:
    void SetUp() override {
        // Other builds may run the same test at the same time.
        const char *test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The test name and the process number together keep tests, and builds running side by
        // side, out of each other's folder.
        dir_ = fs::path(::testing::TempDir()) /
               ("headless_" + std::string(test) + "_" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        reads.clear();
        program_ran = false;
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir_);  // kept to look at when a test fails
    }

    std::string path(const std::string &name) const { return (dir_ / name).string(); }

    // Runs program under pc::run with the script; stderr goes to err.
    int run(const std::string &script, int (*program)(), std::vector<std::string> options = {}) {
        // The stream is a temporary, so the script is flushed and closed at the end of this
        // statement, before pc::run opens it.
        std::ofstream(path("script.txt")) << script;
        // A test that needs a drive of its own sets drive_ before calling run; otherwise the drive
        // named by the build is used.
        std::vector<std::string> args = {"prog", "--headless", path("script.txt"), "--drive",
                                         drive_.empty() ? HGL_TEST_DRIVE : drive_};
        args.insert(args.end(), options.begin(), options.end());
        return run_args(args, program);
    }

    int run_args(std::vector<std::string> args, int (*program)()) {
        // argv points into the strings of args, which is this function's own copy, so args must
        // not be changed until pc::run has returned.
        std::vector<char *> argv;
        for (std::string &a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // Capturing starts just before the run and ends just after it, so err holds the messages
        // of the latest run alone.
        testing::internal::CaptureStderr();
        int status = pc::run(int(args.size()), argv.data(), program);
        err = testing::internal::GetCapturedStderr();
        return status;
    }

    fs::path dir_;
    std::string drive_;
    std::string err;
};

// A file that cannot be opened gives an empty vector, so callers check the size before they index
// into it.
std::vector<uint8_t> file_bytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Scales a 6-bit DAC value to 8 bits with rounding: 63 becomes 255, and 42 becomes (42 * 255 + 31)
// / 63 = 170.
uint8_t to8(uint8_t v) { return uint8_t((v * 255 + 31) / 63); }

// Every pixel of the shot shows DAC entry colour.
void expect_filled(const std::string &png, const std::vector<uint8_t> &dac, int colour) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    // A failed ASSERT returns from this helper, not from the test that called it, so the test goes
    // on with its next check.
    ASSERT_TRUE(pc::read_png(png, &w, &h, &rgb)) << png;
    ASSERT_EQ(w, W);
    ASSERT_EQ(h, H);
    int wrong = 0;
    // Three bytes make a pixel and three a DAC entry, so i % 3 picks the same channel in both.
    // Mismatches are counted, so that a wrong picture gives one message instead of up to 921600.
    for (size_t i = 0; i < rgb.size(); ++i) wrong += rgb[i] != to8(dac[size_t(colour) * 3 + i % 3]);
    EXPECT_EQ(wrong, 0) << png << " is not filled with colour " << colour;
}

// --- The tests --------------------------------------------------------------

TEST_F(Headless, AShotAfterAKeyShowsWhatTheKeyLedTo) {
    // The first shot stands before any key, so it is taken when painter first waits. The folder
    // shots is not made by the test, so the run has to create it.
    std::string script = "shot " + path("first.png") + "\n" +
                         "key a\n"
                         "shot " +
                         path("shots/after_a.png") + "\n" + "dump vram " + path("vram.bin") + "\n" +
                         "dump dac " + path("dac.bin") + "\n" + "key esc\n";
    EXPECT_EQ(run(script, painter, {"--vram", "1024"}), 5) << err;

    std::vector<uint8_t> dac = file_bytes(path("dac.bin"));
    // The DAC dump is 256 entries of three bytes.
    ASSERT_EQ(dac.size(), 768u);
    const uint8_t blue[3] = {0, 0, 42}, white[3] = {63, 63, 63};  // entries 1 and 15
    EXPECT_EQ(std::memcmp(&dac[3 * 1], blue, 3), 0);
    EXPECT_EQ(std::memcmp(&dac[3 * 15], white, 3), 0);

    expect_filled(path("first.png"), dac, 1);
    expect_filled(path("shots/after_a.png"), dac, 'a');

    std::vector<uint8_t> vram = file_bytes(path("vram.bin"));
    // The dump covers the whole video memory, 1024 KB as the option above asked, not just the
    // visible screen.
    ASSERT_EQ(vram.size(), 1024u * 1024);
    EXPECT_EQ(vram[0], 'a');
    EXPECT_EQ(vram[W * H - 1], 'a');
    // The picture fills bytes 0 to 307199 from the start of video memory; the byte after it must
    // still be 0.
    EXPECT_EQ(vram[W * H], 0);
}

TEST_F(Headless, KeysAreReadOneAtATimeWithTheirShiftFlags) {
    std::string script =
        "# Space with each single modifier\n"
        "key lshift+space rshift+space ctrl+space alt+space\n"
        "\n"
        "key alt+f6 ctrl+c shift+a a left f12\n"
        "type Hi!\n"
        "caps on\n"
        "key a shift+a\n"
        "type aB\n"
        "caps off\n"
        "  key esc\n";
    EXPECT_EQ(run(script, key_reader), 7) << err;
    const struct {
        // The scan code is in the high byte and the character in the low one, so Shift+A is
        // 0x1E41: scan code 0x1E, character 0x41.
        uint16_t key;
        uint8_t flags;
        // clang-format off
    } want[] = {
        {0x3920, pc::SHIFT_LEFT}, {0x3920, pc::SHIFT_RIGHT}, {0x3920, pc::CTRL},
        {0x3920, pc::ALT},        {0x6D00, pc::ALT},         {0x2E03, pc::CTRL},
        {0x1E41, pc::SHIFT_LEFT}, {0x1E61, 0},               {0x4BE0, 0},
        {0x8600, 0},              {0x2348, pc::SHIFT_LEFT},  {0x1769, 0},
        {0x0221, pc::SHIFT_LEFT}, {0x1E41, pc::CAPS_LOCK},
        {0x1E61, pc::SHIFT_LEFT | pc::CAPS_LOCK},             // shift+a, Caps Lock on
        {0x1E61, pc::SHIFT_LEFT | pc::CAPS_LOCK},             // type a, Caps Lock on
        {0x3042, pc::CAPS_LOCK},
        {0x011B, 0},
    };
    // clang-format on
    ASSERT_EQ(reads.size(), std::size(want));
    for (size_t i = 0; i < reads.size(); ++i) {
        EXPECT_EQ(reads[i].key, want[i].key) << "key " << i;
        EXPECT_EQ(reads[i].flags, want[i].flags) << "key " << i;
    }
}

TEST_F(Headless, ModifiersAreLetGoAfterTheKeystroke) {
    // SetUp does not clear this list, so the test does.
    flags_after.clear();
    EXPECT_EQ(run("key lshift+space alt+x\ncaps on\nkey esc\n", flags_after_keys), 0) << err;
    const std::vector<uint8_t> want = {
        pc::SHIFT_LEFT, 0,              // held while typed, then let go
        pc::ALT,        pc::CAPS_LOCK,  // the poll also ran "caps on"
        pc::CAPS_LOCK,                  // Esc, typed with Caps Lock on
    };
    EXPECT_EQ(flags_after, want);
}

TEST_F(Headless, WaitLetsMachineTimePass) {
    EXPECT_EQ(run("key a\nwait 1000\nkey b\nwait 0\nkey esc\n", key_reader), 7) << err;
    ASSERT_EQ(reads.size(), 3u);
    // 1000 ms is 18.2 ticks, which shows as 18 or 19 depending on where within a tick the wait
    // began.
    uint32_t ticks = reads[1].ticks - reads[0].ticks;  // 18.2 a second
    EXPECT_GE(ticks, 18u);
    EXPECT_LE(ticks, 19u);
    // Even with no wait the clock may step over a tick boundary between two reads, so a difference
    // of one is allowed.
    EXPECT_LE(reads[2].ticks - reads[1].ticks, 1u);
}

TEST_F(Headless, ScriptUsedUpWhileTheProgramWaitsEndsTheRun) {
    // key_reader takes the a and asks again. With no line left the read could not end, so the run
    // is stopped with a status of its own.
    int status = run("key a\n", key_reader);
    EXPECT_NE(status, 0);
    EXPECT_EQ(status, pc::EXIT_NO_KEYS);
    EXPECT_NE(err.find("the script ended while the program waits for a key"), std::string::npos) << err;
    EXPECT_EQ(reads.size(), 1u);

    EXPECT_NE(run("", key_reader), 0);
    // SetUp runs once for the test, not for each run, so the one read is still the a from the
    // first run: the empty script gave no key.
    EXPECT_TRUE(reads.size() == 1u);
}

TEST_F(Headless, TheProgramsStatusIsTheRunsStatus) {
    EXPECT_EQ(run("key esc\n", key_reader), 7);
    // A script used to its last line leaves nothing to report.
    EXPECT_EQ(err, "");
    EXPECT_EQ(run("", exits_through_dos), 4);
    // Lines the program never waited for are reported, not an error.
    EXPECT_EQ(run("# nothing yet\nkey a\n", ends_at_once), 3);
    EXPECT_NE(err.find("script.txt:2: the program ended (status 3) before this line"), std::string::npos)
        << err;
}

TEST_F(Headless, ScriptErrorsNameTheLineAndStopBeforeTheProgram) {
    const struct {
        const char *line, *says;
    } cases[] = {
        {"jump 3", "unknown command 'jump'"},
        {"key", "'key' needs at least one key name"},
        {"key enter foo", "unknown key 'foo'"},
        {"key ctrl+1", "'ctrl+1' makes no keystroke on a PC"},
        {"type \xED\x95\x9C", "'\xED\x95\x9C' is not: 'hangul TEXT' types Hangul"},
        {"type \t", "no key of a US keyboard types"},
        {"hangul \xE6\xBC\xA2", "'hangul' cannot type '\xE6\xBC\xA2' (U+6F22)"},
        {"caps maybe", "'caps' takes on or off"},
        {"wait", "'wait' takes milliseconds"},
        {"wait -5", "'wait' takes milliseconds"},
        {"wait 10x", "'wait' takes milliseconds"},
        {"shot", "'shot' takes one file name"},
        {"shot a.png b.png", "'shot' takes one file name"},
        {"dump vram", "'dump' takes one file name"},
        {"dump disk d.bin", "'dump' takes vram or dac"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        // SetUp does not run between the cases, so the flag is reset by hand.
        program_ran = false;
        EXPECT_EQ(run(std::string("# first\nkey a\n") + c.line + "\nkey esc\n", key_reader), 2);
        EXPECT_NE(err.find("script.txt:3: "), std::string::npos) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_FALSE(program_ran);
    }
}

TEST_F(Headless, AFileThatCannotBeWrittenEndsTheRun) {
    fs::create_directories(path("taken.png"));  // a folder of that name
    // This error can come up only while the script is running, after the a has been read, yet it
    // ends with the same status 2 as a script that is refused.
    EXPECT_EQ(run("key a\nshot " + path("taken.png") + "\nkey esc\n", key_reader), 2);
    EXPECT_NE(err.find("script.txt:2: cannot write"), std::string::npos) << err;
}

TEST_F(Headless, ATextModeShotShowsTheConsoleInTheDrivesFont) {
    // Every row of glyph c is c, so each cell shows its own code.
    drive_ = path("drive");
    fs::create_directories(path("drive/font16"));
    std::vector<char> font(4096);
    // 256 glyphs of 16 one-byte rows make 4096 bytes. Bytes 1040 to 1055, for example, are all 65,
    // the glyph of A.
    for (size_t i = 0; i < font.size(); ++i) font[i] = char(i / 16);
    std::ofstream(path("drive/font16/emj.fnt"), std::ios::binary).write(font.data(), 4096);

    EXPECT_EQ(run("shot " + path("text.png") + "\nkey esc\n", prints_then_waits), 0) << err;
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(pc::read_png(path("text.png"), &w, &h, &rgb));
    // The text screen is 80 by 25 cells of 8 by 16 pixels.
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 400);
    // Reads one pixel row of cell cx back as a byte, the leftmost pixel as the top bit. One
    // channel is enough to tell ink from a black background.
    auto row_bits = [&](int cx, int y) {
        int bits = 0;
        for (int x = 0; x < 8; ++x) bits = bits << 1 | (rgb[(size_t(y) * w + cx * 8 + x) * 3] != 0);
        return bits;
    };
    EXPECT_EQ(row_bits(0, 0), 'A');
    // The last pixel row of the second cell, which also shows that the glyphs are 16 rows high and
    // stand 8 pixels apart.
    EXPECT_EQ(row_bits(1, 15), 'B');
    EXPECT_EQ(row_bits(2, 0), 0);     // the line ends
    EXPECT_EQ(row_bits(0, 16), 0);    // an empty line
    EXPECT_EQ(row_bits(0, 32), 'C');  // the third line, not yet ended
}

TEST_F(Headless, HostOptionsAreCheckedBeforeTheProgramRuns) {
    // The times probe the edges of what is accepted: a day that does not exist, a space for the T,
    // hour 24, the seconds just outside 1980 to 2099, a plus sign and a number too large for 64
    // bits.
    const struct {
        std::vector<std::string> args;
        int status;
        const char *says;
    } cases[] = {
        {{"prog", "--bogus"}, 2, "unknown option '--bogus'"},
        {{"prog", "extra"}, 2, "unknown option 'extra'"},
        {{"prog", "--vram"}, 2, "--vram needs a value"},
        {{"prog", "--vram", "100"}, 2, "--vram takes KB"},
        {{"prog", "--vram", "1000"}, 2, "in steps of 64"},
        {{"prog", "--scale", "0"}, 2, "--scale takes 1 to 16"},
        {{"prog", "--drive", "/nonexistent/hgl"}, 2, "does not exist"},
        {{"prog", "--headless", "/nonexistent/script"}, 2, "cannot read the script"},
        {{"prog", "--time"}, 2, "--time needs a value"},
        {{"prog", "--time", "2024-02-30T00:00:00"}, 2, "--time takes"},
        {{"prog", "--time", "2024-02-29 23:59:59"}, 2, "--time takes"},
        {{"prog", "--time", "2024-02-29T24:00:00"}, 2, "--time takes"},
        {{"prog", "--time", "1979-12-31T23:59:59"}, 2, "--time takes"},
        {{"prog", "--time", "2100-01-01T00:00:00"}, 2, "--time takes"},
        {{"prog", "--time", "315532799"}, 2, "--time takes"},
        {{"prog", "--time", "+315532800"}, 2, "--time takes"},
        {{"prog", "--time", "99999999999999999999"}, 2, "--time takes"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.back());
        program_ran = false;
        // These go through run_args, since run would put --headless and --drive in front of the
        // options under test.
        EXPECT_EQ(run_args(c.args, key_reader), c.status);
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_FALSE(program_ran);
    }

    // Help is an answer, not an error, so it goes to standard output with status 0.
    testing::internal::CaptureStdout();
    EXPECT_EQ(run_args({"prog", "--help"}, key_reader), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("--headless SCRIPT"), std::string::npos);
    EXPECT_FALSE(program_ran);
}

TEST_F(Headless, OptionValuesComeAfterASpaceOrAnEqualsSign) {
    for (std::string form : {"--vram=1024", "--vram 1024"}) {
        SCOPED_TRACE(form);
        // Reset for each form, so that the second cannot pass on the value left by the first.
        vram_kb = 0;
        std::vector<std::string> options = {form};
        // No shell splits the arguments here, so the form with a space has to be given as two.
        if (form.find(' ') != std::string::npos) options = {"--vram", "1024"};
        EXPECT_EQ(run("", reports_vram, options), 0) << err;
        EXPECT_EQ(vram_kb, 1024);
    }
}

TEST_F(Headless, HelpAndVersionSayWhatRuns) {
    testing::internal::CaptureStdout();
    std::string keys = "  Q   quits\n";
    std::vector<std::string> args = {"prog", "--help"};
    // argv is built by hand because run_args has no parameter for the About data.
    std::vector<char *> argv;
    for (std::string &a : args) argv.push_back(a.data());
    pc::About about;
    // about keeps a pointer into keys, so keys has to live until the last run below.
    about.keys = keys.c_str();
    about.edition = 2;
    about.drive = "/nonexistent/drive";
    EXPECT_EQ(pc::run(2, argv.data(), key_reader, about), 0);
    std::string help = testing::internal::GetCapturedStdout();
    for (const char *says : {"usage: prog", "second edition", "Keys:\n  Q   quits", "(default 4096)",
                             "used now: /nonexistent/drive", "hangul TEXT"})
        EXPECT_NE(help.find(says), std::string::npos) << says << " in\n" << help;

    testing::internal::CaptureStdout();
    args[1] = "--version";
    // The assignment may have moved the string's characters, so the pointer is taken again.
    argv[1] = args[1].data();
    EXPECT_EQ(pc::run(2, argv.data(), key_reader, about), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "prog (hgl " HGL_TEST_VERSION ", second edition)\n");
    EXPECT_FALSE(program_ran);
}

// A plain TEST, because the conversion is called directly and needs no script, folder or run.
TEST(HangulKeys, EachSyllableIsItsTwoSetKeys) {
    const struct {
        const char *text, *keys;
    } cases[] = {
        {"한글", "gksrmf"},
        {"닭 값", "ekfr rkqt"},       // double finals, a space between
        {"아이", "dkdl"},             // a syllable after a vowel
        {"왜 뭬 의", "dho anp dml"},  // compound vowels
        {"있어 꽃", "dlTdj Rhc"},     // doubled consonants, first and last
        {"ㅋㅋ hgl!", "zz hgl!"},     // lone jamo, ASCII as it is
        {"", ""},
    };
    for (const auto &c : cases) {
        std::string keys, error;
        EXPECT_TRUE(pc::two_set_keys(c.text, &keys, &error)) << c.text << ": " << error;
        EXPECT_EQ(keys, c.keys) << c.text;
    }
    // Hanja, a UTF-8 sequence cut short, a conjoining jamo (U+1100) and an overlong encoding: all
    // must be refused with a message, not passed over.
    for (const char *bad : {"漢字", "caf\xC3", "\xE1\x84\x80", "\xC0\xAF"}) {
        std::string keys, error;
        EXPECT_FALSE(pc::two_set_keys(bad, &keys, &error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(Headless, HangulTypesWhatTheEditorComposesBack) {
    // Finals carried over to a following vowel or kept, double finals split
    // or kept, a vowel syllable after a vowel.
    const char *text = "닭이 닭 값을 아이 왜 읽고 있어";
    // The text goes to keystrokes and back through the editor. In 아이, typed dkdl, the second d
    // first closes 앙, and the l then carries it over to begin 이. Enter ends the line input.
    EXPECT_EQ(run(std::string("hangul ") + text + "\nkey enter\n", edits_in_hangul), 0) << err;
    EXPECT_EQ(edited, text);
}

TEST_F(Headless, TimeSetsTheMachinesCalendar) {
    // The same moment is given once as a date and once as seconds since 1970; equal results show
    // that the date is read as UTC, without the host's time zone. The last two cases are the ends
    // of the accepted range.
    const struct {
        const char *time;  // nullptr: none given
        int64_t calendar;
    } cases[] = {
        {nullptr, pc::VIRTUAL_START_TIME},
        {"2024-02-29T23:59:59", 1709251199},
        {"1709251199", 1709251199},
        {"1980-01-01T00:00:00", pc::FIRST_DOS_TIME},
        {"2099-12-31T23:59:59", pc::LAST_DOS_TIME},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.time ? c.time : "none");
        calendar = 0;
        std::vector<std::string> options;
        if (c.time) options = {"--time", c.time};
        EXPECT_EQ(run("", reads_the_calendar, options), 0) << err;
        EXPECT_EQ(calendar, c.calendar);
    }
}

TEST_F(Headless, WithoutADisplayTheRunSaysHowToRunHeadless) {
    // Copied into strings, since the pointer from getenv may not survive the unsetenv below; the
    // test for null covers a variable that is not set.
    std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    std::string wayland = std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "";
    // Both are removed, because either one could be enough to open a window.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    EXPECT_EQ(run_args({"prog"}, key_reader), pc::EXIT_NO_WINDOW);
    // The check above is an EXPECT, which does not leave the test, so the variables are put back
    // for later tests even when it fails.
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
    if (!wayland.empty()) setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
    EXPECT_NE(err.find("prog: cannot open a window"), std::string::npos) << err;
    EXPECT_NE(err.find("--headless SCRIPT"), std::string::npos) << err;
    EXPECT_FALSE(program_ran);
}

}  // namespace
