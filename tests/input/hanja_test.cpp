// Hanja readings: the reading table and its two lookups.
#include <gtest/gtest.h>

#include <cstdint>

#include "hgl/glyph/johab.h"
#include "hgl/glyph/utf8.h"
#include "hgl/hgl.h"
#include "hgl/input/hanja.h"

namespace {

uint16_t J(char32_t syllable) { return uint16_t(hgl::utf8::johab_of(syllable)); }
uint16_t hanja(int index) { return uint16_t(hgl::hanja_code_of(index)); }

TEST(HanjaReading, AtTheEdgesOfRunsAndCodeRows) {
    const struct {
        uint16_t code;
        char32_t reading;
        // clang-format off
    } cases[] = {
        {0xE031, U'가'}, {0xE04D, U'가'}, {0xE04E, U'각'},  // indexes 0, 28, 29
        {0xE07E, U'감'}, {0xE091, U'감'},                    // 77, 78: across the gap in second bytes
        {0xF9FE, U'힐'},                                     // 4887, the last row
        // 掠 邨 贅 and their neighbours
        {hanja(1083), U'랭'}, {hanja(1084), U'략'}, {hanja(1085), U'략'}, {hanja(1086), U'량'},
        {hanja(4067), U'촉'}, {hanja(4068), U'촌'}, {hanja(4071), U'촌'}, {hanja(4072), U'총'},
        {hanja(4132), U'충'}, {hanja(4133), U'췌'}, {hanja(4136), U'췌'}, {hanja(4137), U'취'},
    };
    // clang-format on
    for (const auto &c : cases) {
        EXPECT_EQ(hg_hanja_reading(c.code), J(c.reading)) << std::hex << c.code;
    }
}

TEST(HanjaReading, EveryHanjaReadsAsItsRowAndEveryRowIsFound) {
    int largest = 0;
    for (int row = 0; row < hgl::READING_ROWS; ++row) {
        const hgl::ReadingRow &r = hgl::reading_table[row];
        ASSERT_EQ(hg_find_reading(r.reading), row);
        for (int i = r.first; i < r.first + r.count; ++i)
            ASSERT_EQ(hg_hanja_reading(hanja(i)), r.reading) << i;
        if (r.count > hgl::reading_table[largest].count) largest = row;
    }
    EXPECT_EQ(hgl::reading_table[largest].reading, J(U'기'));
    EXPECT_EQ(hgl::reading_table[largest].count, 64);
}

TEST(HanjaReading, SyllablesWithoutHanja) {
    EXPECT_EQ(hg_find_reading(J(U'가')), 0);
    EXPECT_EQ(hg_find_reading(J(U'힐')), 472);
    for (int code : {int(J(U'똠')), J(U'각') + 1, 0x8441, 0x8860, 0xD3AA, 0xFFFF, 0x0041, 0}) {
        EXPECT_EQ(hg_find_reading(uint16_t(code)), -1) << std::hex << code;
    }
    // A code outside the Hanja area still reads as some row, never past the table.
    EXPECT_EQ(hg_hanja_reading(0x0000), J(U'가'));
    EXPECT_EQ(hg_hanja_reading(0xFFFF), J(U'힐'));
}

}  // namespace
