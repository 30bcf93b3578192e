// The font store: file and memory sources, the switches, what a failed
// load leaves behind, and who releases what.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>

#include "font_fixture.h"
#include "hgl/core/fonts.h"
#include "hgl/glyph/compose.h"
#include "hgl/glyph/johab.h"
#include "hgl/hgl.h"
#include "pc/pc.h"

// The store allocates its blocks with the nothrow array new; a test can
// make the next ones fail. Everything else goes through as usual.
static bool fail_block_allocations = false;

void *operator new[](std::size_t n, const std::nothrow_t &) noexcept {
    if (fail_block_allocations) return nullptr;
    // The ordinary new[] throws when it fails, and an exception leaving a noexcept function would
    // end the whole test program, so it becomes the null that nothrow callers test for.
    try {
        return ::operator new[](n);
    } catch (...) {
        return nullptr;
    }
}

namespace {

using fixture::Bytes;
using hgl::font_store;

// The paths start from the program's directory \HGL, so ..\font16 is the font16 folder that Drive
// creates beside it and write_all_files fills.
constexpr const char *HMJ = "..\\font16\\HMJ.FNT", *EMJ = "..\\font16\\EMJ.FNT",
                     *IHANJA = "..\\font16\\IHANJA.FNT", *GRAPHIC = "..\\font16\\GRAPHIC.FNT";
constexpr const char *HMJ24 = "..\\font24\\HMJ24.FNT", *EGO24 = "..\\font24\\EGO24.FNT",
                     *IHANJA24 = "..\\font24\\IHANJA24.FNT", *GRAPH24 = "..\\font24\\GRAPH24.FNT";

// TearDown runs before the members are destroyed, so the store has dropped its pointers into
// memory's vectors by the time those are freed.
class FontStore : public ::testing::Test {
protected:
    fixture::Drive drive;
    // config() reads drive.root while this member is being built, so drive has to stay declared
    // above machine.
    pc::Machine machine{config()};
    fixture::MemoryFonts memory;  // the caller's sets, and the files' contents

    pc::Config config() const {
        pc::Config c;
        c.drive = drive.root.string();
        return c;
    }

    void SetUp() override {
        // The store is a global that outlives a single test, so it is emptied here as well; this
        // also puts both source switches back to memory.
        fixture::reset_store();
        machine.attach();
    }
    void TearDown() override {
        // A failed ASSERT leaves the test body at once, perhaps with this flag still set. Clearing
        // it here keeps later tests from running with failing allocations.
        fail_block_allocations = false;
        fixture::reset_store();
    }

    // The files hold the same bytes as the vectors, so a loaded block can be compared with the
    // vector it came from. The switches are not touched: a test still has to choose files itself.
    void write_all_files() {
        drive.write("font16/HMJ.FNT", memory.hangul16);
        drive.write("font16/EMJ.FNT", memory.latin16);
        drive.write("font16/IHANJA.FNT", memory.hanja16);
        drive.write("font16/GRAPHIC.FNT", memory.symbol16);
        drive.write("font24/HMJ24.FNT", memory.hangul24);
        drive.write("font24/EGO24.FNT", memory.latin24);
        drive.write("font24/IHANJA24.FNT", memory.hanja24);
        drive.write("font24/GRAPH24.FNT", memory.symbol24);
    }
};

TEST_F(FontStore, MemorySourcesAtStartLoadNoFile) {
    // After reset_store both switches stand at memory, so the first two arguments are taken as
    // glyph data, not as paths. The null Hanja and symbol paths are skipped and still count as
    // success.
    EXPECT_EQ(hg_load_fonts16(memory.hangul16.data(), memory.latin16.data(), nullptr, nullptr), 0);
    EXPECT_EQ(hg_load_fonts24(memory.hangul24.data(), memory.latin24.data(), nullptr, nullptr), 0);

    // The offsets are whole partial glyphs. At 32 bytes a glyph, 160 initials end at 5120 and 88
    // medials more end at 7936; at 72 bytes the same counts give 11520 and 17856.
    const uint8_t *h16 = memory.hangul16.data(), *h24 = memory.hangul24.data();
    EXPECT_EQ(font_store.hangul16_initial, h16);
    EXPECT_EQ(font_store.hangul16_medial, h16 + 5120);
    EXPECT_EQ(font_store.hangul16_final, h16 + 7936);
    EXPECT_EQ(font_store.hangul24_initial, h24);
    EXPECT_EQ(font_store.hangul24_medial, h24 + 11520);
    EXPECT_EQ(font_store.hangul24_final, h24 + 17856);
    EXPECT_EQ(font_store.latin16, memory.latin16.data());
    EXPECT_EQ(font_store.latin24, memory.latin24.data());
    EXPECT_FALSE(font_store.hangul16_block || font_store.latin16_block || font_store.hangul24_block ||
                 font_store.latin24_block);
}

TEST_F(FontStore, FilesLoadEveryGlyphInPlace) {
    write_all_files();
    hg_use_font_files();
    ASSERT_EQ(hg_load_fonts16(HMJ, EMJ, IHANJA, GRAPHIC), 0);
    ASSERT_EQ(hg_load_fonts24(HMJ24, EGO24, IHANJA24, GRAPH24), 0);

    // Each set is its file, byte for byte, in a block the store owns.
    struct Case {
        const uint8_t *in_use;
        // A reference, because a unique_ptr cannot be copied and the test has to look at the
        // store's own owner.
        const std::unique_ptr<uint8_t[]> &block;
        const Bytes &file;
    } cases[] = {
        {font_store.hangul16_initial, font_store.hangul16_block, memory.hangul16},
        {font_store.latin16, font_store.latin16_block, memory.latin16},
        {font_store.hanja16, font_store.hanja16_block, memory.hanja16},
        {font_store.symbol16, font_store.symbol16_block, memory.symbol16},
        {font_store.hangul24_initial, font_store.hangul24_block, memory.hangul24},
        {font_store.latin24, font_store.latin24_block, memory.latin24},
        {font_store.hanja24, font_store.hanja24_block, memory.hanja24},
        {font_store.symbol24, font_store.symbol24_block, memory.symbol24},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(c.block);
        EXPECT_EQ(c.in_use, c.block.get());
        EXPECT_EQ(std::memcmp(c.in_use, c.file.data(), c.file.size()), 0);
    }
    EXPECT_EQ(font_store.hangul16_final, font_store.hangul16_block.get() + 7936);
    EXPECT_EQ(font_store.hangul24_medial, font_store.hangul24_block.get() + 11520);

    // The last Hanja code. A lead byte covers 188 trail bytes (0x31-0x7E, then 0x91-0xFE), so 0xF9
    // 0xFE is glyph 25 * 188 + 187 = 4887, the end of the set.
    hgl::hanja_glyph24(0xF9, 0xFE);
    EXPECT_TRUE(fixture::buffer_is(fixture::set_glyph(hgl::HANJA, 24, 4887)));
}

TEST_F(FontStore, MissingLatinFileFailsAfterHangulAndLeavesTheRest) {
    write_all_files();
    hg_use_font_files();
    ASSERT_EQ(hg_load_fonts16(HMJ, EMJ, IHANJA, GRAPHIC), 0);
    const uint8_t *hanja = font_store.hanja16, *symbols = font_store.symbol16;
    const uint8_t *old_hangul = font_store.hangul16_initial;

    // The sets load in argument order and the walk stops at the first failure. The new Hangul
    // block is allocated while the old one still lives, so the two addresses must differ;
    // old_hangul is compared but not read through.
    EXPECT_EQ(hg_load_fonts16(HMJ, "..\\font16\\NOSUCH.FNT", IHANJA, GRAPHIC), -1);
    // Hangul was loaded again (a new block), Latin failed, Hanja and
    // symbols were never reached.
    EXPECT_NE(font_store.hangul16_initial, old_hangul);
    EXPECT_EQ(std::memcmp(font_store.hangul16_initial, memory.hangul16.data(), memory.hangul16.size()), 0);
    EXPECT_EQ(font_store.hanja16, hanja);
    EXPECT_EQ(font_store.symbol16, symbols);
}

TEST_F(FontStore, FailedReloadPointsAtTheNewBlankBlock) {
    write_all_files();
    hg_use_font_files();
    ASSERT_EQ(hg_load_fonts24(HMJ24, EGO24, IHANJA24, GRAPH24), 0);

    // Each set alone, so that the earlier ones do not stop the walk.
    EXPECT_EQ(hgl::load_font_file(hgl::HANGUL, 24, "..\\font24\\GONE.FNT"), -1);
    EXPECT_EQ(hgl::load_font_file(hgl::LATIN, 24, "..\\font24\\GONE.FNT"), -1);
    EXPECT_EQ(hgl::load_font_file(hgl::HANJA, 24, "..\\font24\\GONE.FNT"), -1);
    // Here a null path is a failure, unlike in hg_load_fonts16, which skips a null Hanja or symbol
    // path and returns 0.
    EXPECT_EQ(hgl::load_font_file(hgl::SYMBOLS, 24, nullptr), -1);

    // The failed load has already replaced the block, so the pointers in use must have moved with
    // it; one left behind would point into the released block.
    EXPECT_EQ(font_store.hangul24_initial, font_store.hangul24_block.get());
    EXPECT_EQ(font_store.hangul24_final, font_store.hangul24_block.get() + 17856);
    EXPECT_EQ(font_store.latin24, font_store.latin24_block.get());
    EXPECT_EQ(font_store.hanja24, font_store.hanja24_block.get());
    EXPECT_EQ(font_store.symbol24, font_store.symbol24_block.get());

    const Bytes blank(72, 0);
    // Filling the buffer with ones first means that a blank result must have been written by the
    // fetch, not left over from before.
    std::memset(hgl::glyph_buffer, 0xFF, sizeof hgl::glyph_buffer);
    hgl::fetch_glyph24(0xD3, 0xBD);  // 힣
    EXPECT_TRUE(fixture::buffer_is(blank));
    hgl::fetch_glyph24(0xE0, 0x31);
    EXPECT_TRUE(fixture::buffer_is(blank));
    hgl::latin_glyph24('A');
    // A 24-row Latin glyph has two bytes a row, 48 in all, and buffer_is compares just that many
    // bytes.
    EXPECT_TRUE(fixture::buffer_is(Bytes(48, 0)));
}

TEST_F(FontStore, ShortFileLoadsWithTheRestBlank) {
    write_all_files();
    // This cuts the file written above to 1000 bytes: 31 whole glyphs of 32 bytes and the first 8
    // bytes of the next.
    drive.write("font16/IHANJA.FNT", memory.hanja16, 1000);
    hg_use_font_files();
    ASSERT_EQ(hg_load_fonts16(HMJ, EMJ, IHANJA, nullptr), 0);

    EXPECT_EQ(std::memcmp(font_store.hanja16, memory.hanja16.data(), 1000), 0);
    const uint8_t *rest = font_store.hanja16 + 1000;
    // The full set is 4888 * 32 = 156416 bytes. The part the file did not reach must be zero, so
    // its glyphs draw blank instead of showing stray memory.
    EXPECT_EQ(std::count(rest, rest + (156416 - 1000), 0), 156416 - 1000);
    EXPECT_EQ(font_store.symbol16, nullptr);  // null path: not loaded
}

TEST_F(FontStore, FailedAllocationKeepsTheSetInUse) {
    write_all_files();
    hg_use_font_files();
    ASSERT_EQ(hg_load_fonts16(HMJ, EMJ, IHANJA, GRAPHIC), 0);
    const uint8_t *hanja = font_store.hanja16;

    fail_block_allocations = true;
    EXPECT_EQ(hg_load_fonts16(HMJ, EMJ, IHANJA, GRAPHIC), -1);
    // The call above stops at Hangul, so Hanja needs a call of its own to meet the failing
    // allocation.
    EXPECT_EQ(hgl::load_font_file(hgl::HANJA, 16, IHANJA), -1);
    fail_block_allocations = false;

    EXPECT_EQ(font_store.hanja16, hanja);
    // Trail bytes 0x31-0x7E take glyphs 0 to 77, so 0x91, the first of the second range, is glyph
    // 78.
    hgl::hanja_glyph16(0xE0, 0x91);
    EXPECT_TRUE(fixture::buffer_is(fixture::set_glyph(hgl::HANJA, 16, 78)));
    // 0x8861 holds the five-bit fields 2, 3 and 1 below its top bit. A final field of 1 means no
    // final, hence the -1.
    hgl::compose_hangul16(0x88, 0x61);  // 가
    EXPECT_TRUE(fixture::buffer_is(fixture::syllable_glyph(16, 1, 23, -1)));
}

TEST_F(FontStore, SwitchesChooseEachSourceApart) {
    write_all_files();
    // Hangul from a file, Latin from memory.
    hg_hangul_font_from_file();
    // The same call takes a path in one argument and glyph data in the other; the switch for each
    // set decides how its argument is read.
    ASSERT_EQ(hg_load_fonts16(HMJ, memory.latin16.data(), nullptr, nullptr), 0);
    EXPECT_TRUE(font_store.hangul16_block);
    EXPECT_EQ(font_store.latin16, memory.latin16.data());

    // And the other way round.
    hg_hangul_font_from_memory();
    hg_latin_font_from_file();
    ASSERT_EQ(hg_load_fonts16(memory.hangul16.data(), EMJ, nullptr, nullptr), 0);
    EXPECT_FALSE(font_store.hangul16_block);  // the memory set replaced the owned block
    EXPECT_EQ(font_store.hangul16_initial, memory.hangul16.data());
    EXPECT_EQ(font_store.latin16, font_store.latin16_block.get());

    hg_use_font_memory();
    EXPECT_EQ(font_store.hangul_from_file, 0);
    EXPECT_EQ(font_store.latin_from_file, 0);
    hg_use_font_files();
    EXPECT_EQ(font_store.hangul_from_file, 1);
    EXPECT_EQ(font_store.latin_from_file, 1);
    // The calls for a single set must leave the other switch as it was, while the two calls above
    // set both.
    hg_latin_font_from_memory();
    EXPECT_EQ(font_store.hangul_from_file, 1);
    EXPECT_EQ(font_store.latin_from_file, 0);
}

TEST_F(FontStore, MemoryLatinReplacesAnOwnedBlockAndHangulStays) {
    write_all_files();
    hg_use_font_files();
    ASSERT_EQ(hg_load_fonts16(HMJ, EMJ, nullptr, nullptr), 0);
    const uint8_t *hangul = font_store.hangul16_initial;

    hg_set_memory_fonts16(nullptr, memory.latin16.data());
    EXPECT_FALSE(font_store.latin16_block);
    EXPECT_EQ(font_store.latin16, memory.latin16.data());
    EXPECT_EQ(font_store.hangul16_initial, hangul);  // null Hangul: unchanged and still owned
    EXPECT_EQ(font_store.hangul16_block.get(), hangul);
    // With a final the other two partials change shape as well: the initial goes from 1 to 101 and
    // the medial from 23 to 67 compared with the same syllable without one.
    hgl::compose_hangul16(0x88, 0x62);  // 각
    EXPECT_TRUE(fixture::buffer_is(fixture::syllable_glyph(16, 101, 67, 1)));

    // A file over the caller's set takes a block of its own; the caller's
    // memory is not touched (the vector frees it at the end, once).
    ASSERT_EQ(hgl::load_font_file(hgl::LATIN, 16, EMJ), 0);
    EXPECT_EQ(font_store.latin16, font_store.latin16_block.get());
}

TEST_F(FontStore, ShutdownReleasesOnlyWhatTheStoreOwns) {
    write_all_files();
    hg_use_font_files();
    ASSERT_EQ(hg_load_fonts16(HMJ, EMJ, IHANJA, GRAPHIC), 0);
    ASSERT_EQ(hg_load_fonts24(HMJ24, EGO24, IHANJA24, GRAPH24), 0);
    // The caller's Hangul and Latin for size 16; files for size 24.
    hg_set_memory_fonts16(memory.hangul16.data(), memory.latin16.data());

    // At this point the size 16 Hangul and Latin belong to the caller, while size 16 Hanja and
    // symbols and all of size 24 are owned blocks.
    hgl::release_owned_fonts();

    EXPECT_EQ(font_store.hangul16_initial, memory.hangul16.data());
    EXPECT_EQ(font_store.latin16, memory.latin16.data());
    // Hangul has three pointers into one block, so all three must be cleared along with it.
    for (const uint8_t *p :
         {font_store.hanja16, font_store.symbol16, font_store.hangul24_initial, font_store.hangul24_medial,
          font_store.hangul24_final, font_store.latin24, font_store.hanja24, font_store.symbol24})
        EXPECT_EQ(p, nullptr);
    EXPECT_FALSE(font_store.hangul16_block || font_store.latin16_block || font_store.hanja16_block ||
                 font_store.symbol16_block || font_store.hangul24_block || font_store.latin24_block ||
                 font_store.hanja24_block || font_store.symbol24_block);

    // Nothing is left to draw from: blank, not a read of released memory.
    std::memset(hgl::glyph_buffer, 0xFF, sizeof hgl::glyph_buffer);
    hgl::fetch_glyph24(0x88, 0x61);
    EXPECT_TRUE(fixture::buffer_is(Bytes(72, 0)));
}

}  // namespace
