/*
 * Checks least_bytes against sums worked out by hand, each split into moves, rendition sequences
 * and characters. Every case starts from two equal blank grids and alters one or both, so the
 * expected number is the price of that alteration alone. The comparison is exact, so a count too
 * low fails like one too high. The machine needs a description of xterm-256color, or
 * TerminalOffer::of throws before the first case.
 */
#include "bench/least_bytes.h"

#include <gtest/gtest.h>

#include <functional>

namespace zq::bench {
namespace {

// Small screens of 3 x 10 on xterm-256color; the cursor starts at the top left, hidden, the pen
// in the default look, unless a case says otherwise.
TEST(LeastBytes, CountsTheLeastAnyRendererMustSend) {
  const TerminalOffer xterm = TerminalOffer::of("xterm-256color");
  const Look cyan_on_blue{6, 4}, blinking_cyan{6, -1, false, true};
  const struct {
    const char* what;
    std::function<void(Grid& before, Grid& after)> change;
    std::size_t least;
  } cases[] = {
      {"nothing changed", [](Grid&, Grid&) {}, 0},
      {"a run where the cursor is",
       [](Grid&, Grid& a) { a.at(0, 0).ch = a.at(0, 1).ch = a.at(0, 2).ch = U'a'; }, 3},
      {"one cell further on: a line feed and the column", [](Grid&, Grid& a) { a.at(1, 4).ch = U'x'; },
       1 + 4 + 1},  // \n ESC[5G x
      {"a gap of one cell in the pen's look is written again",
       [](Grid&, Grid& a) { a.at(0, 0).ch = a.at(0, 2).ch = U'a'; }, 3},
      {"a gap of six is moved over", [](Grid&, Grid& a) { a.at(0, 0).ch = a.at(0, 7).ch = U'a'; },
       1 + 4 + 1},  // a ESC[6C a
      {"colours in one sequence",
       [&](Grid&, Grid& a) {
         a.at(0, 0) = {U'x', cyan_on_blue};
       },
       8 + 1},  // ESC[36;44m x
      {"a blank changes its background alone",
       [&](Grid&, Grid& a) {
         // The foreground 6 is not paid for; the last byte is the space itself.
         a.at(0, 0) = {U' ', cyan_on_blue};
       },
       5 + 1},  // ESC[44m
      {"a blank's foreground does not show", [&](Grid&, Grid& a) { a.at(0, 0).look.foreground = 3; }, 0},
      {"blink off resets, with the colour again",
       [&](Grid& b, Grid& a) {
         // Blink can't be switched off alone, and the reset takes the cyan with it.
         b.pen = blinking_cyan;
         a.at(0, 0) = {U'x', Look{6}};
       },
       7 + 1},  // ESC[0;36m x
      {"a line-drawing character as UTF-8", [](Grid&, Grid& a) { a.at(0, 0).ch = U'─'; }, 3},
      {"after the last column a carriage return and a line feed",
       [](Grid& b, Grid& a) {
         // The first x needs no move but fills the last column, leaving the wrap pending; a
         // carriage return and a line feed then take 2 bytes against 6 for ESC[2;1H.
         b.cursor_column = 9;
         a.at(0, 9).ch = a.at(1, 0).ch = U'x';
       },
       1 + 2 + 1},
      {"every cell of two rows in another background: one sequence, a new line between",
       [](Grid&, Grid& a) {
         // Clearing in the new background only ties: 5 + 7, two line feeds, a reset of 3 and ten
         // blanks for the third row are 27 as well.
         for (int column = 0; column < 10; ++column)
           a.at(0, column).look.background = a.at(1, column).look.background = 0;
       },
       5 + 10 + 2 + 10},
      {"a screen of text gone: cleared",
       [](Grid& b, Grid&) {
         // Writing spaces instead would take 30 and two line changes of 2, so 34.
         for (Seen& cell : b.cells) cell.ch = U'#';
       },
       7},  // ESC[H ESC[2J
      {"the cursor shown and placed",
       [](Grid&, Grid& a) {
         a.cursor_visible = true;
         a.cursor_row = 2;
         a.cursor_column = 3;
       },
       12 + 6},  // ESC[?12l ESC[?25h and ESC[3;4H
      {"the cursor hidden", [](Grid& b, Grid&) { b.cursor_visible = true; }, 6},
  };
  for (const auto& c : cases) {
    Grid before(3, 10), after(3, 10);
    // Must come before the change, which may show a cursor again; a new Grid has it visible.
    before.cursor_visible = after.cursor_visible = false;
    c.change(before, after);
    EXPECT_EQ(least_bytes(xterm, before, after), c.least) << c.what;
  }
}

}  // namespace
}  // namespace zq::bench
