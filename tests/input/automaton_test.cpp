// The Hangul automata, fed through the layouts as a typist would: each case
// is the keys typed on a US keyboard in Hangul mode ('\b' is Backspace),
// the syllables finished on the way and the syllable left in progress.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

#include "hgl/hgl.h"
#include "hgl/input/automaton.h"

namespace {

constexpr std::u32string_view INITIALS = U"ㄱㄲㄴㄷㄸㄹㅁㅂㅃㅅㅆㅇㅈㅉㅊㅋㅌㅍㅎ";
constexpr std::u32string_view FINALS = U"ㄱㄲㄳㄴㄵㄶㄷㄹㄺㄻㄼㄽㄾㄿㅀㅁ ㅂㅄㅅㅆㅇㅈㅊㅋㅌㅍㅎ";
constexpr uint8_t VOWEL_FIELD[21] = {3,  4,  5,  6,  7,  10, 11, 12, 13, 14, 15,
                                     18, 19, 20, 21, 22, 23, 26, 27, 28, 29};

// Johab code of a syllable (U+AC00..U+D7A3), or of a lone initial or vowel
// (compatibility jamo) as the automaton leaves it: the other fields filled.
uint16_t J(char32_t c) {
    if (c >= 0xAC00 && c <= 0xD7A3) {
        int s = int(c) - 0xAC00, t = s % 28;
        return uint16_t(0x8000 | (s / 588 + 2) << 10 | VOWEL_FIELD[s / 28 % 21] << 5 |
                        (t == 0    ? 1
                         : t <= 16 ? t + 1
                                   : t + 2));
    }
    if (c >= U'ㅏ' && c <= U'ㅣ') return uint16_t(0x8401 | VOWEL_FIELD[c - U'ㅏ'] << 5);
    size_t i = INITIALS.find(c);
    EXPECT_NE(i, INITIALS.npos) << "no lone initial";
    return uint16_t(0x8041 | (i + 2) << 10);
}

// A final with no initial and no vowel.
uint16_t F(char32_t c) { return uint16_t(0x8440 | (FINALS.find(c) + 2)); }

struct Typed {
    std::vector<uint16_t> finished;
    uint16_t in_progress = 0;  // 0: none
};

// What the line editor does with the automaton: a 1 hands over the
// finished syllable and restarts from the carried keys.
Typed type(const char *keys) {
    hg_compose_reset();
    Typed t;
    for (const char *k = keys; *k; ++k) {
        if (*k == '\b') {
            hg_compose_backspace();
            continue;
        }
        if (hg_feed_jamo(hg_translate_key(uint8_t(*k), 0)) == 1) {
            t.finished.push_back(hg_compose_code());
            hg_compose_restart();
        }
    }
    t.in_progress = hg_compose_code();
    return t;
}

struct Case {
    const char *keys;
    std::vector<uint16_t> finished;
    uint16_t in_progress;
};

class Automaton : public ::testing::Test {
protected:
    void SetUp() override { hg_set_hangul_mode(1); }
    void TearDown() override {
        hg_set_hangul_mode(0);
        hg_use_two_set_layout();
        hg_compose_reset();
    }

    static void check(const std::vector<Case> &cases) {
        for (const Case &c : cases) {
            SCOPED_TRACE(::testing::Message() << "keys \"" << c.keys << '"');
            Typed t = type(c.keys);
            EXPECT_EQ(t.finished, c.finished);
            EXPECT_EQ(t.in_progress, c.in_progress) << std::hex << t.in_progress;
        }
    }
};

TEST_F(Automaton, HelperGivesTheJohabCodes) {
    EXPECT_EQ(J(U'가'), 0x8861);
    EXPECT_EQ(J(U'닭'), 0x946A);
    EXPECT_EQ(J(U'값'), 0x8874);
    EXPECT_EQ(J(U'ㄱ'), 0x8841);
    EXPECT_EQ(J(U'ㅏ'), 0x8461);
    EXPECT_EQ(F(U'ㄱ'), 0x8442);
    EXPECT_EQ(F(U'ㅎ'), 0x845D);
}

TEST_F(Automaton, TwoSet) {
    hg_use_two_set_layout();
    check({
        // ㄱ ㅏ ㄱ ㅏ: the final moves on with the vowel
        {"r", {}, J(U'ㄱ')},
        {"rk", {}, J(U'가')},
        {"rkr", {}, J(U'각')},
        {"rkrk", {J(U'가')}, J(U'가')},
        // ㄷ ㅏ ㄹ ㄱ ㅏ: only the second of a double final moves
        {"ekfr", {}, J(U'닭')},
        {"ekfrk", {J(U'달')}, J(U'가')},
        {"ekfrr", {J(U'닭')}, J(U'ㄱ')},
        {"ekfrE", {J(U'닭')}, J(U'ㄸ')},
        {"ekfr\b", {}, J(U'달')},
        {"ekfr\bk", {J(U'다')}, J(U'라')},
        // ㄱ ㅗ ㅏ, then Backspace one key at a time, and once too often
        {"rhk", {}, J(U'과')},
        {"rhk\b", {}, J(U'고')},
        {"rhk\b\b", {}, J(U'ㄱ')},
        {"rhk\b\b\b", {}, 0},
        {"rhk\b\b\b\b", {}, 0},
        {"rhk\b\b\bk", {}, J(U'ㅏ')},
        // words
        {"dnjsdl", {J(U'원')}, J(U'이')},
        {"gksrmf", {J(U'한')}, J(U'글')},
        {"Tkdrhk", {J(U'쌍')}, J(U'과')},
        // keys that do not fit
        {"rr", {J(U'ㄱ')}, J(U'ㄱ')},
        {"rE", {J(U'ㄱ')}, J(U'ㄸ')},
        {"rkk", {J(U'가')}, J(U'ㅏ')},
        {"rhkk", {J(U'과')}, J(U'ㅏ')},
        {"rkE", {J(U'가')}, J(U'ㄸ')},  // ㄸ ㅃ ㅉ never close a syllable
        {"rkQ", {J(U'가')}, J(U'ㅃ')},
        {"rhkW", {J(U'과')}, J(U'ㅉ')},
        {"rksr", {J(U'간')}, J(U'ㄱ')},
        // a lone vowel takes a following consonant as its final
        {"k", {}, J(U'ㅏ')},
        {"hk", {}, J(U'ㅘ')},
        {"kr", {}, 0x8462},
        {"krk", {J(U'ㅏ')}, J(U'가')},
        // every single final from a doubled initial, every double final,
        // every compound vowel
        {"rkR", {}, J(U'갂')},
        {"rkT", {}, J(U'갔')},
        {"rkrt", {}, J(U'갃')},
        {"rksw", {}, J(U'갅')},
        {"rksg", {}, J(U'갆')},
        {"rkfr", {}, J(U'갉')},
        {"rkfa", {}, J(U'갊')},
        {"rkfq", {}, J(U'갋')},
        {"rkft", {}, J(U'갌')},
        {"rkfx", {}, J(U'갍')},
        {"rkfv", {}, J(U'갎')},
        {"rkfg", {}, J(U'갏')},
        {"rkqt", {}, J(U'값')},
        {"rho", {}, J(U'괘')},
        {"rhl", {}, J(U'괴')},
        {"rnj", {}, J(U'궈')},
        {"rnp", {}, J(U'궤')},
        {"rnl", {}, J(U'귀')},
        {"rml", {}, J(U'긔')},
        {"rhkr", {}, J(U'곽')},
    });
}

TEST_F(Automaton, ThreeSet) {
    hg_use_three_set_layout();
    check({
        // initial ㄱ ㄱ, ㅏ, final ㄱ ㄱ, and one final too many
        {"kkf", {}, J(U'까')},
        {"kkfxx", {}, J(U'깎')},
        {"kkfxxx", {J(U'깎')}, F(U'ㄱ')},
        {"kkf\b", {}, J(U'ㄲ')},
        {"kkf\b\b", {}, J(U'ㄱ')},
        {"kkf\b\b\b", {}, 0},
        {"kf3q", {}, J(U'값')},
        {"kf3q\b", {}, J(U'갑')},
        // keys that do not fit start the next syllable by themselves
        {"kh", {J(U'ㄱ')}, J(U'ㄴ')},
        {"kkk", {J(U'ㄲ')}, J(U'ㄱ')},
        {"kff", {J(U'가')}, J(U'ㅏ')},
        {"kvff", {J(U'과')}, J(U'ㅏ')},
        {"kfsk", {J(U'간')}, J(U'ㄱ')},
        {"kfsf", {J(U'간')}, J(U'ㅏ')},
        {"kfsq", {J(U'간')}, F(U'ㅅ')},
        {"xk", {F(U'ㄱ')}, J(U'ㄱ')},
        // a syllable may lack its initial or its vowel
        {"fk", {J(U'ㅏ')}, J(U'ㄱ')},
        {"fx", {}, 0x8462},
        {"kx", {}, 0x8842},
        {"x", {}, F(U'ㄱ')},
        {"kfF", {}, J(U'갂')},
        {"jfS", {}, J(U'않')},
        {"k8", {}, J(U'긔')},
        // every double initial, double final and compound vowel
        {"uuf", {}, J(U'따')},
        {";;f", {}, J(U'빠')},
        {"nnf", {}, J(U'싸')},
        {"llf", {}, J(U'짜')},
        {"kfxq", {}, J(U'갃')},
        {"kfs!", {}, J(U'갅')},
        {"kfs1", {}, J(U'갆')},
        {"kfwx", {}, J(U'갉')},
        {"kfwz", {}, J(U'갊')},
        {"kfw3", {}, J(U'갋')},
        {"kfwq", {}, J(U'갌')},
        {"kfwW", {}, J(U'갍')},
        {"kfwQ", {}, J(U'갎')},
        {"kfw1", {}, J(U'갏')},
        {"kfqq", {}, J(U'갔')},
        {"k/f", {}, J(U'과')},
        {"kvr", {}, J(U'괘')},
        {"kvd", {}, J(U'괴')},
        {"k9t", {}, J(U'궈')},
        {"kbc", {}, J(U'궤')},
        {"kbd", {}, J(U'귀')},
        {"kgd", {}, J(U'긔')},
    });
}

// The letters of the jamo code, as listed with its format; nothing else of
// 0x80..0xFF is a letter.
// clang-format off
constexpr uint8_t LETTERS[] = {
    0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x91,
    0x92, 0x93, 0x94,                                                    // initials
    0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6,
    0xB7, 0xBA, 0xBB, 0xBC, 0xBD,                                        // vowels
    0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF, 0xD0, 0xD1,
    0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD,  // finals
};
// clang-format on

bool is_letter(int b) {
    for (uint8_t l : LETTERS)
        if (l == b) return true;
    return false;
}

TEST_F(Automaton, BytesThatAreNoLetterChangeNothing) {
    for (int layout = 0; layout < 2; ++layout) {
        for (int b = 0x80; b <= 0xFF; ++b) {
            // finals come only from the three-set layout
            bool letter = is_letter(b) && !(layout == 0 && b >= 0xC0);
            SCOPED_TRACE(::testing::Message() << "layout " << layout << " byte " << std::hex << b);
            for (const char *start : {"", "rk"}) {
                hg_use_two_set_layout();
                type(start);
                if (layout)
                    hg_use_three_set_layout();
                else
                    hg_use_two_set_layout();
                const hgl::ComposeState before = hgl::composition;
                int r = hg_feed_jamo(uint16_t(b));
                if (letter) {
                    EXPECT_NE(r, -1);
                } else {
                    EXPECT_EQ(r, -1);
                    EXPECT_EQ(hgl::composition.state, before.state);
                    EXPECT_EQ(hgl::composition.history_count, before.history_count);
                    EXPECT_EQ(hgl::composition.refeed_count, before.refeed_count);
                    EXPECT_EQ(hg_compose_code(), *start ? J(U'가') : 0);
                }
            }
            hg_use_two_set_layout();
        }
    }
    EXPECT_EQ(hg_feed_jamo(0x182), -1);  // nor is a key code above a byte
}

// Whatever arrives, in whatever order, under layouts switched at random
// mid-syllable: the history and the carried keys stay within their arrays
// and every step leaves a syllable code or none.
TEST_F(Automaton, AnyKeysUnderEitherLayoutStayInBounds) {
    std::mt19937 rng(6);
    for (int i = 0; i < 200000; ++i) {
        unsigned roll = rng() % 100;
        if (roll < 3) {
            if (rng() & 1)
                hg_use_three_set_layout();
            else
                hg_use_two_set_layout();
        } else if (roll < 10) {
            hg_compose_backspace();
        } else if (roll < 12) {
            hg_compose_reset();
        } else {
            uint16_t key = uint16_t(rng() % 4 ? LETTERS[rng() % sizeof LETTERS] : 0x80 + rng() % 0x80);
            if (hg_feed_jamo(key) == 1) hg_compose_restart();
        }
        ASSERT_GE(hgl::composition.history_count, 0);
        ASSERT_LE(hgl::composition.history_count, hgl::HISTORY_SLOTS);
        ASSERT_GE(hgl::composition.refeed_count, 0);
        ASSERT_LE(hgl::composition.refeed_count, hgl::REFEED_SLOTS);
        uint16_t code = hg_compose_code();
        ASSERT_TRUE(code == 0 || (code & 0x8000)) << std::hex << code;
    }
}

}  // namespace
