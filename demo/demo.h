// hgshow: the demonstration program of the library, screen by screen.
//
// Each demo_ call is one screen of the menu; it takes nothing, returns
// nothing and leaves the page for the menu to clear. The program entry is
// hgshow(), which pc::run (or a test's own machine) calls.
#pragma once

namespace demo {

// The page background that start-up sets and no screen changes: grey.
constexpr int SCREEN_BG = 7;

// The whole program: fonts, start-up, title, menu. Returns the exit status.
int hgshow();

// Text and window screens.
void demo_strings();         // A
void demo_window_strings();  // B
void demo_attributes();      // C
void demo_enlarge();         // D
void demo_windows();         // K
void demo_scroll();          // L

// Graphics, pages, virtual screen and palette.
void demo_graphics();         // F
void demo_window_graphics();  // G
void demo_pages();            // H
void demo_virtual_screen();   // I
void demo_palette();          // J

// Line input.
void demo_input();  // E

// The demos' notices: a centred box, white on cyan, until a key.
void notice(const char *text);
// A key read without translation, and dropped.
void wait_for_key();
// Seeds the random generator with the calendar time in seconds, its lowest
// bit set, as every graphics screen does.
void seed_from_clock();
// A random number 0 <= r < n.
int random_below(int n);

}  // namespace demo
