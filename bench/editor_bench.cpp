// The line editor's moves over whole characters, per key, on texts of 10
// and 100 000 bytes:
//
//   Left         edit_left from the end of the text towards its start
//   Backspace    edit_backspace from the end (the text is topped up from a
//                copy every 2000 bytes, a few bytes a key)
//
// each beside the same key done as the byte kinds say when they are
// counted from the start of the text for every key (hg_byte_kind), which
// is what the editor did before it kept track. The text mixes one-byte
// characters with two-byte ones whose second bytes lie above and below
// 0x80, so that runs of bytes of 0x80 and more are long and short. The
// ratios (counting from the start / the editor) are printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "hgl/hgl.h"
#include "hgl/input/editor.h"

namespace {

constexpr int TOP_UP = 2000;

struct Text {
    std::vector<char> buffer, full;
    int length = 0;
};

// A text of about `bytes` bytes, edited by the editor's record, its cursor
// at the end.
Text make_text(int bytes) {
    static const uint16_t pattern[] = {0x8861, 0xB0A1, 0xC5A9, 'a',    0x8881,
                                       0xE031, ' ',    0xD065, 0xB4E1, 0x9C61};
    Text t;
    t.buffer.assign(size_t(bytes) + 2, 0);
    hgl::edit = {t.buffer.data(), 0, bytes, 0, 1, 0};
    for (size_t i = 0; hgl::edit.length < bytes - 1; ++i) hg_edit_insert(pattern[i % std::size(pattern)]);
    t.full = t.buffer;
    t.length = hgl::edit.length;
    return t;
}

void top_up(Text &t) {
    hgl::EditBuffer &e = hgl::edit;
    std::memcpy(t.buffer.data() + e.length, t.full.data() + e.length, size_t(t.length - e.length + 1));
    e.length = e.cursor = t.length;
    e.run_end = 0;  // the record's knowledge of the text, written by hand here
}

// The byte kinds counted from the start, for every key.
void left_by_kinds() {
    hgl::EditBuffer &e = hgl::edit;
    if (e.cursor > 0) e.cursor -= hg_byte_kind(e.text, e.cursor - 1) == 2 ? 2 : 1;
}

void backspace_by_kinds() {
    hgl::EditBuffer &e = hgl::edit;
    if (e.cursor == 0) return;
    left_by_kinds();
    int n = hg_byte_kind(e.text, e.cursor) == 1 ? 2 : 1;
    if (e.cursor + n > e.length) n = e.length - e.cursor;
    std::memmove(e.text + e.cursor, e.text + e.cursor + n, size_t(e.length - e.cursor - n));
    e.length -= n;
    e.text[e.length] = 0;
}

template <void (*key)()>
void left(benchmark::State &st) {
    Text t = make_text(int(st.range(0)));
    hgl::edit.cursor = hgl::edit.length;
    for (auto _ : st) {
        if (hgl::edit.cursor == 0) hgl::edit.cursor = hgl::edit.length;
        key();
        benchmark::DoNotOptimize(hgl::edit.cursor);
    }
}

template <void (*key)()>
void backspace(benchmark::State &st) {
    Text t = make_text(int(st.range(0)));
    const int floor = t.length > TOP_UP ? t.length - TOP_UP : 0;
    for (auto _ : st) {
        if (hgl::edit.length <= floor) top_up(t);
        key();
        benchmark::ClobberMemory();
    }
}

}  // namespace

int main(int argc, char **argv) {
    for (int bytes : {10, 100000}) {
        benchmark::RegisterBenchmark("editor Left", left<hgl::edit_left>)->Arg(bytes);
        benchmark::RegisterBenchmark("kinds from the start Left", left<left_by_kinds>)->Arg(bytes);
        benchmark::RegisterBenchmark("editor Backspace", backspace<hgl::edit_backspace>)->Arg(bytes);
        benchmark::RegisterBenchmark("kinds from the start Backspace", backspace<backspace_by_kinds>)
            ->Arg(bytes);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(true);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nns per key, and counting kinds from the start / the editor:\n");
    for (const char *key : {"Left", "Backspace"})
        for (const char *bytes : {"10", "100000"}) {
            const std::string ours = std::string("editor ") + key + "/" + bytes;
            const std::string theirs = std::string("kinds from the start ") + key + "/" + bytes;
            if (reporter.ns.count(ours) && reporter.ns.count(theirs))
                std::printf("  %-10s %7s bytes: %10.1f ns, %10.1f ns from the start, %8.1fx\n", key, bytes,
                            reporter.ns[ours], reporter.ns[theirs], reporter.ns[theirs] / reporter.ns[ours]);
        }
    benchmark::Shutdown();
    return 0;
}
