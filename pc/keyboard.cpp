// Keyboard BIOS (int 16h).
//
//   AH=00h  wait for a keystroke and take it: AH scan code, AL character
//   AH=01h  ZF set when none waits, else AX = the waiting keystroke (kept)
//   AH=02h  AL = shift flags (0x417)
//   AH=10h, 11h  as 00h, 01h, for the enhanced keyboard
//
// The keystrokes sit where a BIOS keeps them: a ring of 16 words at
// 0x41E (offsets 1Eh..3Dh from segment 40h), head word at 0x41A (next to
// take), tail word at 0x41C (next free), so one word always stays free and
// the ring holds 15 keys. A program may compare head and tail itself. Keys
// pushed while the ring is full wait on the host side and move into the
// ring as it drains, as if typed a moment later.
//
// 00h and 01h are the services of the original keyboard: they pass over
// the keys it did not have (F11, F12, the Alt and Ctrl forms of the grey
// keys) and report the grey keys as their keypad twins.
#include "pc/machine_c.h"

namespace pc {

namespace {

uint16_t next_slot(uint16_t offset) {
    offset = uint16_t(offset + 2);
    return offset >= KBD_RING_END ? KBD_RING_FIRST : offset;
}

bool valid_slot(uint16_t offset) {
    return offset >= KBD_RING_FIRST && offset < KBD_RING_END && offset % 2 == 0;
}

int slot_index(uint16_t offset) { return (offset - KBD_RING_FIRST) / 2; }

// Into the ring if it has room, else false. The pointers must be valid.
bool ring_put(Machine::Impl &m, const Key &key) {
    uint16_t head = m.word(BDA_KBD_HEAD), tail = m.word(BDA_KBD_TAIL);
    if (next_slot(tail) == head) return false;
    m.set_word(0x400 + tail, uint16_t(key.scan << 8 | key.ascii));
    m.slot_shift[slot_index(tail)] = key.shift_flags;
    m.set_word(BDA_KBD_TAIL, next_slot(tail));
    return true;
}

void refill(Machine::Impl &m) {
    while (!m.overflow.empty() && ring_put(m, m.overflow.front())) m.overflow.pop_front();
}

// The ring's pointers, repaired if a program wrote nonsense into them:
// the keys in the ring are then lost, but nothing is read from outside
// it and the keys still waiting outside move in.
void ring(Machine::Impl &m, uint16_t *head, uint16_t *tail) {
    *head = m.word(BDA_KBD_HEAD);
    *tail = m.word(BDA_KBD_TAIL);
    if (!valid_slot(*head) || !valid_slot(*tail)) {
        m.set_word(BDA_KBD_HEAD, KBD_RING_FIRST);
        m.set_word(BDA_KBD_TAIL, KBD_RING_FIRST);
        refill(m);
        *head = m.word(BDA_KBD_HEAD);
        *tail = m.word(BDA_KBD_TAIL);
    }
}

bool ring_front(Machine::Impl &m, Key *key) {
    uint16_t head, tail;
    ring(m, &head, &tail);
    if (head == tail) return false;
    uint16_t w = m.word(0x400 + head);
    *key = Key{uint8_t(w >> 8), uint8_t(w), m.slot_shift[slot_index(head)]};
    return true;
}

void ring_pop(Machine::Impl &m) {
    uint16_t head, tail;
    ring(m, &head, &tail);
    if (head == tail) return;
    m.set_word(BDA_KBD_HEAD, next_slot(head));
    refill(m);
}

// Keys of the enhanced keyboard that the original services do not know.
bool enhanced_only(const Key &k) {
    if (k.scan == 0xE0) return false;  // keypad Enter and '/': translated below
    return k.scan > 0x84 || (k.ascii == 0xF0 && k.scan != 0);
}

Key compatible(Key k) {
    if (k.scan == 0xE0)
        k.scan = k.ascii == 0x2F ? 0x35 : 0x1C;  // keypad '/', Enter
    else if (k.ascii == 0xE0 && k.scan != 0)
        k.ascii = 0;  // grey cursor keys
    return k;
}

// The key at the head as the service sees it; the compatible services
// drop the keys they do not know on the way, as the BIOS does.
bool front(Machine::Impl &m, bool compat, Key *key) {
    while (ring_front(m, key)) {
        if (!compat) return true;
        if (!enhanced_only(*key)) {
            *key = compatible(*key);
            return true;
        }
        ring_pop(m);
    }
    return false;
}

uint16_t word_of(const Key &k) { return uint16_t(k.scan << 8 | k.ascii); }

}  // namespace

void keyboard_reset(Machine::Impl &m) {
    m.set_word(BDA_KBD_HEAD, KBD_RING_FIRST);
    m.set_word(BDA_KBD_TAIL, KBD_RING_FIRST);
    m.set_word(BDA_KBD_START, KBD_RING_FIRST);
    m.set_word(BDA_KBD_END, KBD_RING_END);
    m.low[BDA_SHIFT_FLAGS] = 0;
    m.overflow.clear();
}

void keyboard_push(Machine::Impl &m, Key key) {
    uint16_t head, tail;
    ring(m, &head, &tail);
    if (!m.overflow.empty() || !ring_put(m, key)) m.overflow.push_back(key);
}

size_t keyboard_queued(const Machine::Impl &m) {
    uint16_t head = m.word(BDA_KBD_HEAD), tail = m.word(BDA_KBD_TAIL);
    size_t in_ring = 0;
    if (valid_slot(head) && valid_slot(tail))
        in_ring =
            size_t((tail - head + (KBD_RING_END - KBD_RING_FIRST)) % (KBD_RING_END - KBD_RING_FIRST)) / 2;
    return in_ring + m.overflow.size();
}

Key keyboard_take(Machine::Impl &m, bool compat) {
    Key key;
    while (!front(m, compat, &key)) m.block(Poll::Keyboard, KEYBOARD_POLL_US);
    Key raw = key;  // what the ring holds, when it holds the key
    ring_front(m, &raw);
    ring_pop(m);
    // The flags held while this key was typed are the ones in force now
    // that the program has it.
    m.low[BDA_SHIFT_FLAGS] = raw.shift_flags;
    return key;
}

int keyboard_int16(Machine::Impl &m, hgl::RealModeRegs &r) {
    uint8_t ah = hgl::hi8(r.eax);
    Key key;
    switch (ah) {
    case 0x00:
    case 0x10:
        key = keyboard_take(m, ah == 0x00);
        hgl::set_lo16(r.eax, word_of(key));
        break;
    case 0x01:
    case 0x11:
        m.poll(Poll::Keyboard, KEYBOARD_POLL_US);
        if (front(m, ah == 0x01, &key)) {
            r.flags &= uint16_t(~hgl::FLAG_ZF);
            hgl::set_lo16(r.eax, word_of(key));
        } else {
            r.flags |= hgl::FLAG_ZF;
        }
        break;
    case 0x02: hgl::set_lo8(r.eax, m.low[BDA_SHIFT_FLAGS]); break;
    case 0x12:
        hgl::set_lo8(r.eax, m.low[BDA_SHIFT_FLAGS]);
        hgl::set_hi8(r.eax, 0);
        break;
    default: break;
    }
    return 0;
}

}  // namespace pc
