// The painter's bytes read back by a terminal emulator (libvterm): whichever way the painter takes
// to a screen (cleared in its background, cell by cell, the border around a larger one), the
// terminal shows every cell as the screen has it.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/stream_replay.h"
#include "platform/terminal/painter.h"
#include "text/cp437.h"

namespace zq::bench {
namespace {

// A PC colour as the terminal's palette index, bright ones as the upper eight.
int terminal_index(int pc) {
  constexpr int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return ansi[pc & 7] + (pc >= 8 ? 8 : 0);
}

// Where the cell the terminal shows is not the screen's, as "row,column: what is wrong".
std::string first_difference(const Grid& shown, const Screen& screen, int lines, int columns) {
  const int top = (lines - screen_rows) / 2, left = (columns - screen_columns) / 2;
  if (shown.cursor_visible != screen.cursor_visible) return "the cursor shown or hidden wrongly";
  if (screen.cursor_visible && (shown.cursor_row != top + screen.cursor_row - 1 ||
                                shown.cursor_column != left + screen.cursor_column - 1))
    return "the cursor elsewhere";
  for (int row = 0; row < lines; ++row)
    for (int column = 0; column < columns; ++column) {
      const Seen& seen = shown.at(row, column);
      const std::string where = std::to_string(row + 1) + "," + std::to_string(column + 1) + ": ";
      const bool inside =
          row >= top && row < top + screen_rows && column >= left && column < left + screen_columns;
      if (!inside) {
        if (seen.ch != U' ' || seen.look.background != terminal_index(screen.border & 7))
          return where + "not the border";
        continue;
      }
      const Cell& cell = screen.cells[row - top][column - left];
      const char32_t ch = cell.ch == 0 ? U' ' : cp437_glyph(cell.ch);
      if (seen.ch != ch) return where + "another character";
      if (seen.look.background != terminal_index(cell.background)) return where + "another background";
      if (ch == U' ') continue;  // a blank shows its background alone
      if (seen.look.foreground != terminal_index(cell.foreground) || seen.look.blink != cell.blink ||
          seen.look.bold || seen.look.reverse)
        return where + "another look";
    }
  return "";
}

// Screens of many kinds one after another, each painted on the last and read back.
void expect_each_shown(const std::vector<Screen>& screens, int lines, int columns) {
  Painter painter(TerminalCodes::ansi_utf8(), terminal_tables::Palette::of(true, 256, 65536));
  Replay terminal(lines, columns);
  for (std::size_t n = 0; n < screens.size(); ++n) {
    terminal.feed(painter.paint(screens[n], lines, columns));
    EXPECT_EQ(first_difference(terminal.grid(), screens[n], lines, columns), "")
        << "screen " << n + 1 << " on " << lines << " x " << columns;
  }
}

Screen filled(Cell cell) {
  Screen screen;
  for (auto& row : screen.cells) row.fill(cell);
  return screen;
}

void write(Screen& screen, int row, int column, std::string_view text, Cell look) {
  for (char ch : text) {
    look.ch = static_cast<uint8_t>(ch);
    screen.at(row, column++) = look;
  }
}

// The kinds of change the programs make: a first screen of text on black, a whole new background
// with a new border, a screen left almost blank, text again, a line typed, boxes in line glyphs.
std::vector<Screen> program_like_screens() {
  std::vector<Screen> screens;
  Screen text = filled(Cell{' ', 7, 0, false});
  for (int row = 1; row <= 7; ++row) write(text, row, 1, "|  W E L C O M E  |", Cell{0, 3, 0, false});
  screens.push_back(text);
  Screen title = filled(Cell{' ', 6, 1, false});
  title.border = 1;
  for (int row = 2; row <= 22; ++row) write(title, row, 3, "** ZEPHRAX **", Cell{0, 6, 1, false});
  write(title, 25, 1, "1HELP   2       3", Cell{0, 0, 7, false});
  screens.push_back(title);
  Screen almost_blank = filled(Cell{' ', 6, 1, false});
  write(almost_blank, 12, 40, "Z", Cell{0, 14, 1, true});
  screens.push_back(almost_blank);
  screens.push_back(text);
  Screen typed = text;
  write(typed, 20, 5, "CHOICE ? 2", Cell{0, 15, 0, false});
  typed.cursor_visible = true;
  typed.cursor_row = 20;
  typed.cursor_column = 15;
  screens.push_back(typed);
  Screen boxes = filled(Cell{' ', 7, 4, false});
  for (int row = 3; row <= 20; ++row)
    for (int column = 10; column <= 70; ++column) boxes.at(row, column) = Cell{0xC4, 11, 4, false};
  screens.push_back(boxes);
  return screens;
}

// Rectangles of random characters and colours on random backgrounds: changes large and small.
std::vector<Screen> random_screens() {
  std::mt19937 random(1994);
  auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  std::vector<Screen> screens;
  Screen screen;
  for (int n = 0; n < 40; ++n) {
    if (below(4) == 0) screen = filled(Cell{' ', 7, static_cast<uint8_t>(below(8)), false});
    for (int rectangles = below(6) + 1; rectangles > 0; --rectangles) {
      const int top = below(25) + 1, left = below(80) + 1;
      const int bottom = top + below(26 - top), right = left + below(81 - left);
      const Cell look{static_cast<uint8_t>(below(3) == 0 ? ' ' : 0xB0 + below(48)),
                      static_cast<uint8_t>(below(16)), static_cast<uint8_t>(below(8)), below(8) == 0};
      for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column) screen.at(row, column) = look;
    }
    screen.border = below(8);
    screens.push_back(screen);
  }
  return screens;
}

TEST(PainterReplay, TheTerminalShowsEveryScreenAsItIs) {
  for (const auto& [lines, columns] : {std::pair{25, 80}, std::pair{27, 82}}) {
    expect_each_shown(program_like_screens(), lines, columns);
    expect_each_shown(random_screens(), lines, columns);
  }
}

}  // namespace
}  // namespace zq::bench
