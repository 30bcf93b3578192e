// The US PC keyboard: the keystroke words an enhanced (101-key) keyboard's
// BIOS puts into its buffer, which the enhanced services 10h/11h return as
// they are. The keys the original keyboard did not have are marked the way
// the BIOS marks them: ASCII E0h on the grey cursor block, scan E0h on the
// keypad's Enter and '/'; the machine's services 00h/01h translate or skip
// them from that, as a BIOS does. Ctrl with a digit or most punctuation
// makes no keystroke on a PC; those cells are 0. Alt with a keypad digit
// composes a character code instead of making a keystroke, which no
// front-end offers, so those cells are 0 too.
#include "pc/keymap.h"

#include <array>
#include <iterator>

namespace pc {

namespace {

// Short names keep the table's last column narrow. N marks the keys that neither lock changes: "1"
// stays "1" under Caps Lock.
constexpr Toggle N = Toggle::None, CAPS = Toggle::Caps, NUM = Toggle::Num;

// Rows in USB usage order, so that a character is found on the main block
// before the keypad. Keypad digits: plain is Num Lock off (the cursor key),
// shift is Num Lock on (the digit); Num Lock swaps them as Shift does.
// clang-format off
constexpr UsKey KEYS[] = {
    // name       usage  plain   shift   ctrl    alt
    {"a",         0x04, 0x1E61, 0x1E41, 0x1E01, 0x1E00, CAPS},
    {"b",         0x05, 0x3062, 0x3042, 0x3002, 0x3000, CAPS},
    {"c",         0x06, 0x2E63, 0x2E43, 0x2E03, 0x2E00, CAPS},
    {"d",         0x07, 0x2064, 0x2044, 0x2004, 0x2000, CAPS},
    {"e",         0x08, 0x1265, 0x1245, 0x1205, 0x1200, CAPS},
    {"f",         0x09, 0x2166, 0x2146, 0x2106, 0x2100, CAPS},
    {"g",         0x0A, 0x2267, 0x2247, 0x2207, 0x2200, CAPS},
    {"h",         0x0B, 0x2368, 0x2348, 0x2308, 0x2300, CAPS},
    {"i",         0x0C, 0x1769, 0x1749, 0x1709, 0x1700, CAPS},
    {"j",         0x0D, 0x246A, 0x244A, 0x240A, 0x2400, CAPS},
    {"k",         0x0E, 0x256B, 0x254B, 0x250B, 0x2500, CAPS},
    {"l",         0x0F, 0x266C, 0x264C, 0x260C, 0x2600, CAPS},
    {"m",         0x10, 0x326D, 0x324D, 0x320D, 0x3200, CAPS},
    {"n",         0x11, 0x316E, 0x314E, 0x310E, 0x3100, CAPS},
    {"o",         0x12, 0x186F, 0x184F, 0x180F, 0x1800, CAPS},
    {"p",         0x13, 0x1970, 0x1950, 0x1910, 0x1900, CAPS},
    {"q",         0x14, 0x1071, 0x1051, 0x1011, 0x1000, CAPS},
    {"r",         0x15, 0x1372, 0x1352, 0x1312, 0x1300, CAPS},
    {"s",         0x16, 0x1F73, 0x1F53, 0x1F13, 0x1F00, CAPS},
    {"t",         0x17, 0x1474, 0x1454, 0x1414, 0x1400, CAPS},
    {"u",         0x18, 0x1675, 0x1655, 0x1615, 0x1600, CAPS},
    {"v",         0x19, 0x2F76, 0x2F56, 0x2F16, 0x2F00, CAPS},
    {"w",         0x1A, 0x1177, 0x1157, 0x1117, 0x1100, CAPS},
    {"x",         0x1B, 0x2D78, 0x2D58, 0x2D18, 0x2D00, CAPS},
    {"y",         0x1C, 0x1579, 0x1559, 0x1519, 0x1500, CAPS},
    {"z",         0x1D, 0x2C7A, 0x2C5A, 0x2C1A, 0x2C00, CAPS},
    {"1",         0x1E, 0x0231, 0x0221, 0x0000, 0x7800, N},
    {"2",         0x1F, 0x0332, 0x0340, 0x0300, 0x7900, N},
    {"3",         0x20, 0x0433, 0x0423, 0x0000, 0x7A00, N},
    {"4",         0x21, 0x0534, 0x0524, 0x0000, 0x7B00, N},
    {"5",         0x22, 0x0635, 0x0625, 0x0000, 0x7C00, N},
    {"6",         0x23, 0x0736, 0x075E, 0x071E, 0x7D00, N},
    {"7",         0x24, 0x0837, 0x0826, 0x0000, 0x7E00, N},
    {"8",         0x25, 0x0938, 0x092A, 0x0000, 0x7F00, N},
    {"9",         0x26, 0x0A39, 0x0A28, 0x0000, 0x8000, N},
    {"0",         0x27, 0x0B30, 0x0B29, 0x0000, 0x8100, N},
    {"enter",     0x28, 0x1C0D, 0x1C0D, 0x1C0A, 0x1C00, N},
    {"esc",       0x29, 0x011B, 0x011B, 0x011B, 0x0100, N},
    {"backspace", 0x2A, 0x0E08, 0x0E08, 0x0E7F, 0x0E00, N},
    {"tab",       0x2B, 0x0F09, 0x0F00, 0x9400, 0xA500, N},
    {"space",     0x2C, 0x3920, 0x3920, 0x3920, 0x3920, N},
    {"-",         0x2D, 0x0C2D, 0x0C5F, 0x0C1F, 0x8200, N},
    {"=",         0x2E, 0x0D3D, 0x0D2B, 0x0000, 0x8300, N},
    {"[",         0x2F, 0x1A5B, 0x1A7B, 0x1A1B, 0x1A00, N},
    {"]",         0x30, 0x1B5D, 0x1B7D, 0x1B1D, 0x1B00, N},
    {"\\",        0x31, 0x2B5C, 0x2B7C, 0x2B1C, 0x2B00, N},
    {";",         0x33, 0x273B, 0x273A, 0x0000, 0x2700, N},
    {"'",         0x34, 0x2827, 0x2822, 0x0000, 0x2800, N},
    {"`",         0x35, 0x2960, 0x297E, 0x0000, 0x2900, N},
    {",",         0x36, 0x332C, 0x333C, 0x0000, 0x3300, N},
    {".",         0x37, 0x342E, 0x343E, 0x0000, 0x3400, N},
    {"/",         0x38, 0x352F, 0x353F, 0x0000, 0x3500, N},
    {"f1",        0x3A, 0x3B00, 0x5400, 0x5E00, 0x6800, N},
    {"f2",        0x3B, 0x3C00, 0x5500, 0x5F00, 0x6900, N},
    {"f3",        0x3C, 0x3D00, 0x5600, 0x6000, 0x6A00, N},
    {"f4",        0x3D, 0x3E00, 0x5700, 0x6100, 0x6B00, N},
    {"f5",        0x3E, 0x3F00, 0x5800, 0x6200, 0x6C00, N},
    {"f6",        0x3F, 0x4000, 0x5900, 0x6300, 0x6D00, N},
    {"f7",        0x40, 0x4100, 0x5A00, 0x6400, 0x6E00, N},
    {"f8",        0x41, 0x4200, 0x5B00, 0x6500, 0x6F00, N},
    {"f9",        0x42, 0x4300, 0x5C00, 0x6600, 0x7000, N},
    {"f10",       0x43, 0x4400, 0x5D00, 0x6700, 0x7100, N},
    {"f11",       0x44, 0x8500, 0x8700, 0x8900, 0x8B00, N},
    {"f12",       0x45, 0x8600, 0x8800, 0x8A00, 0x8C00, N},
    {"ins",       0x49, 0x52E0, 0x52E0, 0x92E0, 0xA200, N},
    {"home",      0x4A, 0x47E0, 0x47E0, 0x77E0, 0x9700, N},
    {"pgup",      0x4B, 0x49E0, 0x49E0, 0x84E0, 0x9900, N},
    {"del",       0x4C, 0x53E0, 0x53E0, 0x93E0, 0xA300, N},
    {"end",       0x4D, 0x4FE0, 0x4FE0, 0x75E0, 0x9F00, N},
    {"pgdn",      0x4E, 0x51E0, 0x51E0, 0x76E0, 0xA100, N},
    {"right",     0x4F, 0x4DE0, 0x4DE0, 0x74E0, 0x9D00, N},
    {"left",      0x50, 0x4BE0, 0x4BE0, 0x73E0, 0x9B00, N},
    {"down",      0x51, 0x50E0, 0x50E0, 0x91E0, 0xA000, N},
    {"up",        0x52, 0x48E0, 0x48E0, 0x8DE0, 0x9800, N},
    {"kp/",       0x54, 0xE02F, 0xE02F, 0x9500, 0xA400, N},
    {"kp*",       0x55, 0x372A, 0x372A, 0x9600, 0x3700, N},
    {"kp-",       0x56, 0x4A2D, 0x4A2D, 0x8E00, 0x4A00, N},
    {"kp+",       0x57, 0x4E2B, 0x4E2B, 0x9000, 0x4E00, N},
    {"kpenter",   0x58, 0xE00D, 0xE00D, 0xE00A, 0xA600, N},
    {"kp1",       0x59, 0x4F00, 0x4F31, 0x7500, 0x0000, NUM},
    {"kp2",       0x5A, 0x5000, 0x5032, 0x9100, 0x0000, NUM},
    {"kp3",       0x5B, 0x5100, 0x5133, 0x7600, 0x0000, NUM},
    {"kp4",       0x5C, 0x4B00, 0x4B34, 0x7300, 0x0000, NUM},
    {"kp5",       0x5D, 0x4C00, 0x4C35, 0x8F00, 0x0000, NUM},
    {"kp6",       0x5E, 0x4D00, 0x4D36, 0x7400, 0x0000, NUM},
    {"kp7",       0x5F, 0x4700, 0x4737, 0x7700, 0x0000, NUM},
    {"kp8",       0x60, 0x4800, 0x4838, 0x8D00, 0x0000, NUM},
    {"kp9",       0x61, 0x4900, 0x4939, 0x8400, 0x0000, NUM},
    {"kp0",       0x62, 0x5200, 0x5230, 0x9200, 0x0000, NUM},
    {"kp.",       0x63, 0x5300, 0x532E, 0x9300, 0x0000, NUM},
};
// clang-format on
static_assert(std::size(KEYS) == 90,
              "26 letters, 10 digits, 16 main-block keys, 12 F-keys, 10 grey keys, 16 keypad keys");

// clang-format off
constexpr UsModifier MODIFIERS[] = {
    // name     usage  flag         lock
    {"lshift",  0xE1, SHIFT_LEFT,  false},
    {"shift",   0xE1, SHIFT_LEFT,  false},
    {"rshift",  0xE5, SHIFT_RIGHT, false},
    {"ctrl",    0xE0, CTRL,        false},
    {"rctrl",   0xE4, CTRL,        false},
    {"alt",     0xE2, ALT,         false},
    {"ralt",    0xE6, ALT,         false},
    {"",        0x39, CAPS_LOCK,   true},
    {"",        0x53, NUM_LOCK,    true},
};
// clang-format on
static_assert(std::size(MODIFIERS) == 9, "two Shifts and a left alias, two Ctrls, two Alts, two locks");

// Row of each USB usage plus one; 0 for a usage no row has.
constexpr auto KEY_OF_USAGE = [] {
    // One slot for each value a uint8_t can hold, so a lookup needs no range check; slots left at
    // zero mean no row.
    std::array<uint8_t, 256> index{};
    // Storing the row plus one keeps row 0 ("a", usage 0x04, stored as 1) apart from an empty
    // slot. The value must fit a byte, which 90 rows do. Were two rows to share a usage, the later
    // one would win.
    for (size_t i = 0; i < std::size(KEYS); ++i) index[KEYS[i].usage] = uint8_t(i + 1);
    return index;
}();

}  // namespace

// Names match exactly and in lower case, so "A" is not found; a capital is "a" with Shift. The
// pointer leads into the constant table and is never the caller's to free.
const UsKey *key_by_name(std::string_view name) {
    for (const UsKey &k : KEYS)
        if (name == k.name) return &k;
    return nullptr;
}

// One array read instead of a search. For ";" (0x33) the slot holds 47, which is row 46; 0x32 has
// no row and gives null, as do the modifier and lock usages.
const UsKey *key_by_usage(uint8_t usage) {
    uint8_t i = KEY_OF_USAGE[usage];
    return i ? &KEYS[i - 1] : nullptr;
}

// "shift" and "lshift" are separate rows with the same usage and flag, so a script may use either.
const UsModifier *modifier_by_name(std::string_view name) {
    // The lock rows have empty names. Without this test an empty name, as in "+a", would match the
    // Caps Lock row.
    if (name.empty()) return nullptr;
    for (const UsModifier &m : MODIFIERS)
        if (name == m.name) return &m;
    return nullptr;
}

// Unlike the lookup by name, this one finds the locks. 0xE1 has two rows and the first is
// returned, which does no harm as both carry the same flag.
const UsModifier *modifier_by_usage(uint8_t usage) {
    for (const UsModifier &m : MODIFIERS)
        if (usage == m.usage) return &m;
    return nullptr;
}

// Chooses one of the key's four words and splits it into scan code and ASCII: 0x1E61 becomes 0x1E
// and 0x61. The flags are stored whole, locks included. *out is written only on success.
bool keystroke_of(const UsKey &key, uint8_t flags, Keystroke *out) {
    uint16_t word;
    // Alt is tested first, so Ctrl and Alt together on "a" give 0x1E00, not 0x1E01. The locks play
    // no part in this branch or the Ctrl one.
    if (flags & ALT) {
        word = key.alt;
    } else if (flags & CTRL) {
        word = key.ctrl;
    } else {
        bool shifted = flags & (SHIFT_LEFT | SHIFT_RIGHT);
        // The lock inverts Shift rather than adding to it: with Caps Lock on, "a" alone gives
        // 0x1E41 and with Shift 0x1E61 again.
        if (key.toggle == Toggle::Caps && (flags & CAPS_LOCK)) shifted = !shifted;
        // The same inversion for the keypad: with Num Lock on, "kp7" alone gives 0x4737, the
        // digit, and with Shift 0x4700, the cursor key.
        if (key.toggle == Toggle::Num && (flags & NUM_LOCK)) shifted = !shifted;
        word = shifted ? key.shift : key.plain;
    }
    // The whole word must be 0. A zero ASCII byte alone is a valid keystroke, such as 0x3B00 for
    // F1.
    if (word == 0) return false;
    *out = Keystroke{uint8_t(word >> 8), uint8_t(word), flags};
    return true;
}

// Each part before a '+' is a modifier and what remains is the key, so "alt+f6" ends as 0x6D00.
// *out is left alone on failure and *error on success.
bool parse_keystroke(std::string_view spec, uint8_t locks, Keystroke *out, std::string *error) {
    uint8_t flags = locks;
    std::string_view rest = spec;
    for (size_t plus; (plus = rest.find('+')) != std::string_view::npos;) {
        std::string_view name = rest.substr(0, plus);
        const UsModifier *m = modifier_by_name(name);
        // Locks can come in only through the locks argument, never by being named in the spec.
        if (!m || m->lock) {
            *error = "unknown modifier '" + std::string(name) + "' in '" + std::string(spec) + "'";
            return false;
        }
        // OR makes a repeated modifier harmless.
        flags |= m->flag;
        // The plus sign goes too, or the next search would find it again at position 0 with an
        // empty name before it.
        rest.remove_prefix(plus + 1);
    }
    // After a trailing '+', or for an empty spec, rest is empty; no row has that name, so it is
    // reported as an unknown key.
    const UsKey *key = key_by_name(rest);
    if (!key) {
        *error = "unknown key '" + std::string(rest) + "'";
        return false;
    }
    // Both names can be known and still make nothing: "ctrl+1" has a 0 cell and fails here.
    if (!keystroke_of(*key, flags, out)) {
        *error = "'" + std::string(spec) + "' makes no keystroke on a PC";
        return false;
    }
    return true;
}

// Works backwards by trying each key without and then with Shift until the ASCII matches. With
// Caps Lock on, 'a' is found only on the shifted try, so the result carries SHIFT_LEFT.
bool keystroke_for_char(char ch, uint8_t locks, Keystroke *out) {
    // Needed because the table holds other ASCII values: 0x0D would match Enter and 0xE0 the grey
    // cursor keys. Where char is signed, bytes from 0x80 up are negative and fail the first test.
    if (ch < 0x20 || ch > 0x7E) return false;
    // A stray Ctrl or Alt bit would make keystroke_of pick the wrong column, and a Shift bit would
    // spoil the unshifted try.
    locks &= CAPS_LOCK | NUM_LOCK;
    // Table order decides between keys that type the same character: '/' gives 0x352F from the
    // main block, not the keypad's 0xE02F.
    for (const UsKey &key : KEYS) {
        for (uint8_t shift : {uint8_t(0), uint8_t(SHIFT_LEFT)}) {
            Keystroke k;
            // k is uninitialised until keystroke_of succeeds, so its result must be tested before
            // k.ascii.
            if (keystroke_of(key, locks | shift, &k) && k.ascii == uint8_t(ch)) {
                *out = k;
                return true;
            }
        }
    }
    return false;
}

// Keeps a pointer to the machine, which must therefore outlive this object. The flags are written
// at once so that a program sees the starting locks before any key arrives.
KeyboardState::KeyboardState(Machine &machine, uint8_t locks) : machine_(&machine), locks_(locks) {
    machine_->set_shift_flags(locks_);
}

// Modifiers and locks change only the flags; other keys push a keystroke when pressed, and their
// release does nothing.
void KeyboardState::key(uint8_t usage, bool pressed, bool repeat) {
    if (usage == 0) return;
    if (const UsModifier *mod = modifier_by_usage(usage)) {
        if (mod->lock) {
            // Toggles on the first press only, so holding the key does not flicker the lock and
            // its release leaves it as it is.
            if (pressed && !repeat) locks_ ^= mod->flag;
        } else {
            // The non-lock rows run from 0xE0 to 0xE6, so the index stays inside the eight slots:
            // right Shift, 0xE5, uses slot 5.
            down_[usage - FIRST_MODIFIER_USAGE] = pressed;
        }
        update_flags();
        return;
    }
    // Null for a usage without a row, so such a key is ignored. The keystroke carries the flags of
    // this moment, and letting go of Shift later does not change a key already queued.
    const UsKey *k = key_by_usage(usage);
    Keystroke s;
    // Typematic repeats are keystrokes too, as on a PC.
    if (pressed && k && keystroke_of(*k, held_ | locks_, &s))
        machine_->push_key(s.scan, s.ascii, s.shift_flags);
}

// Only the held modifiers are cleared; the locks keep their state. held_ is derived from down_, so
// it has to be rebuilt afterwards.
void KeyboardState::release_all() {
    for (bool &d : down_) d = false;
    update_flags();
}

// While keys are still queued the flags stay as they are, since they may belong to the keystroke
// last read.
void KeyboardState::settle() {
    const uint8_t flags = held_ | locks_;
    if (machine_->shift_flags() != flags && machine_->keys_queued() == 0) machine_->set_shift_flags(flags);
}

// Rebuilds held_ from every slot instead of clearing one bit, because both Ctrl keys share a flag,
// as do both Alts: releasing one must not drop it while the other is down.
void KeyboardState::update_flags() {
    held_ = 0;
    for (int i = 0; i < MODIFIER_USAGES; ++i)
        if (down_[i])
            if (const UsModifier *m = modifier_by_usage(uint8_t(FIRST_MODIFIER_USAGE + i))) held_ |= m->flag;
    machine_->set_shift_flags(held_ | locks_);
}

}  // namespace pc
