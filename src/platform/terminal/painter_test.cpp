#include "platform/terminal/painter.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

using terminal_tables::Palette;

struct Fixture {
  Painter painter{TerminalCodes::ansi_utf8(), Palette::of(true, 256, 65536)};
  Screen screen;
  std::string paint(int lines = 25, int columns = 80) { return painter.paint(screen, lines, columns); }
};

TEST(Painter, SendsOnlyWhatChangedAndNothingForTheSameScreen) {
  Fixture f;
  f.screen.at(1, 1) = Cell{'A', 3, 0, false};
  // Cleared in the screen's background: the blanks the clear leaves as they should look are not sent.
  EXPECT_EQ(f.paint(), "\x1b(B\x1b[m\x1b[40m\x1b[H\x1b[2J\x1b[36mA\x1b[?25l");
  EXPECT_EQ(f.paint(), "");
  // One cell: the shortest move and the character; the blanks before needed no foreground.
  f.screen.at(12, 40) = Cell{'x', 7, 0, false};
  EXPECT_EQ(f.paint(), "\x1b[12;40H\x1b[37mx");
  // A cell in other colours sets only the colour that differs.
  f.screen.at(12, 41) = Cell{0xC4, 14, 0, false};
  EXPECT_EQ(f.paint(), "\x1b[93m─");
  // Blink off again needs every attribute reset: one sequence with the colours again.
  f.screen.at(3, 3) = Cell{'b', 14, 0, true};
  EXPECT_EQ(f.paint(), "\x1b[3;3H\x1b[5mb");
  f.screen.at(3, 4) = Cell{'c', 14, 0, false};
  EXPECT_EQ(f.paint(), "\x1b[0;93;40mc");
}

// Codes the terminal is sent alike look alike: one written over the other sends nothing, and
// a blank stand-in changes only the colour it shows.
TEST(Painter, CodesSentTheSameLookTheSame) {
  TerminalCodes codes = TerminalCodes::ansi_utf8();
  codes.glyphs[0xDB].bytes = "#";  // as a terminal without the block would show it
  codes.glyphs[0xB2].bytes = "#";
  codes.glyphs[0xB1].bytes = "#";
  codes.glyphs[0xB1].alternate = true;  // the same letter in the line-drawing set is another glyph
  Painter painter{std::move(codes), Palette::of(true, 256, 65536)};
  Screen screen;
  screen.at(1, 1) = Cell{0xDB, 7, 0, false};
  screen.at(1, 2) = Cell{0xDB, 7, 0, false};
  painter.paint(screen, 25, 80);
  screen.at(1, 1) = Cell{0xB2, 7, 0, false};
  EXPECT_EQ(painter.paint(screen, 25, 80), "");
  screen.at(1, 2) = Cell{0xB1, 7, 0, false};
  EXPECT_EQ(painter.paint(screen, 25, 80), "\b\x1b(0#");  // one back: the cursor stood after it
  screen.at(1, 2) = Cell{0, 7, 0, false};                 // the NUL shows as a blank, as the space does
  painter.paint(screen, 25, 80);
  screen.at(1, 2) = Cell{' ', 3, 0, false};
  EXPECT_EQ(painter.paint(screen, 25, 80), "");
}

// From the cell after `a` to `b`, in one paint: the shortest move the terminal offers.
TEST(Painter, TakesTheShortestMoveFromOneRunToTheNext) {
  const struct {
    int a_row, a_column, b_row, b_column;
    const char* move;
  } cases[] = {
      {5, 10, 5, 21, "\x1b[21G"},      // along the row: the column
      {5, 10, 5, 15, "\x1b[4C"},       // a little along the row
      {5, 10, 6, 11, "\n"},            // the next row, same column
      {5, 10, 6, 9, "\n\b\b"},         // the next row, two back
      {5, 10, 6, 5, "\n\x1b[5G"},      // the next row, further back
      {5, 10, 7, 1, "\r\n\n"},         // two rows down, the first column
      {5, 80, 6, 1, "\r\n"},           // from the last column, where the cursor waits to wrap
      {5, 80, 6, 2, "\r\n\x1b[C"},     // the same, then along
      {2, 10, 20, 10, "\x1b[20d\b"},   // far down: the row
      {2, 10, 20, 50, "\x1b[20;50H"},  // far down and along: the absolute move
  };
  // One painter throughout, every case twice: a move worked out before is the same when it recurs.
  Fixture f;
  f.paint();
  for (int pass = 0; pass < 2; ++pass)
    for (const auto& c : cases) {
      f.screen.at(c.a_row, c.a_column) = Cell{'a', 7, 0, false};
      f.screen.at(c.b_row, c.b_column) = Cell{'b', 7, 0, false};
      const std::string sent = f.paint();
      const std::size_t after_a = sent.find('a') + 1, b = sent.rfind('b');
      EXPECT_EQ(sent.substr(after_a, b - after_a), c.move)
          << c.a_row << "," << c.a_column << " to " << c.b_row << "," << c.b_column << ": " << sent;
      f.screen.at(c.a_row, c.a_column) = f.screen.at(c.b_row, c.b_column) = Cell{};
      f.paint();
    }
}

TEST(Painter, AShortGapIsWrittenAgainRatherThanMovedOver) {
  Fixture f;
  f.paint();
  f.screen.at(5, 10) = Cell{'a', 7, 0, false};
  f.screen.at(5, 12) = Cell{'b', 7, 0, false};
  f.screen.at(5, 70) = Cell{'c', 7, 0, false};
  EXPECT_EQ(f.paint(), "\x1b[5;10H\x1b[37ma b\x1b[70Gc");
  // The same from where the last paint left the cursor: the cell after "c" is written again.
  f.screen.at(5, 72) = Cell{'d', 7, 0, false};
  EXPECT_EQ(f.paint(), " d");
}

// A blank shows only its background: a change of foreground under it sends nothing, and a
// blank in another background changes the background alone.
TEST(Painter, BlanksChangeOnlyTheColourTheyShow) {
  Fixture f;
  for (auto& row : f.screen.cells) row.fill(Cell{' ', 6, 1, false});
  f.paint();
  for (int column = 1; column <= 80; ++column) f.screen.at(10, column).foreground = 14;
  EXPECT_EQ(f.paint(), "");
  f.screen.at(10, 5) = Cell{'x', 14, 1, false};
  f.screen.at(10, 6) = Cell{' ', 14, 2, false};
  f.screen.at(10, 7) = Cell{' ', 14, 2, true};
  EXPECT_EQ(f.paint(), "\x1b[10;5H\x1b[93mx\x1b[42m  ");
}

// Clearing first, then the few cells left, takes fewer bytes than blanking a whole screen of text.
TEST(Painter, AScreenLeftAlmostBlankIsClearedFirst) {
  Fixture f;
  for (auto& row : f.screen.cells) row.fill(Cell{'#', 6, 1, false});
  f.paint();
  for (auto& row : f.screen.cells) row.fill(Cell{' ', 6, 1, false});
  f.screen.at(12, 40) = Cell{'Z', 14, 1, false};
  EXPECT_EQ(f.paint(), "\x1b[H\x1b[2J\x1b[12;40H\x1b[93mZ");
  // A few changed rows are sent as changes.
  f.screen.at(12, 40) = Cell{'#', 6, 1, false};
  EXPECT_EQ(f.paint(), "\b\x1b[33m#");
}

// A screen of another background (and border) everywhere is cleared in it: its blanks are not sent.
TEST(Painter, ANewBackgroundEverywhereIsClearedInIt) {
  Fixture f;
  for (auto& row : f.screen.cells) row.fill(Cell{'-', 7, 0, false});
  f.paint();
  for (auto& row : f.screen.cells) row.fill(Cell{' ', 6, 1, false});
  f.screen.border = 1;
  f.screen.at(2, 3) = Cell{'*', 6, 1, false};
  EXPECT_EQ(f.paint(), "\x1b[44m\x1b[H\x1b[2J\n\x1b[3G\x1b[33m*");
}

TEST(Painter, TheCursorIsShownAndPlacedOnlyWhileALineIsTyped) {
  Fixture f;
  EXPECT_NE(f.paint().find("\x1b[?25l"), std::string::npos);
  f.screen.cursor_visible = true;
  f.screen.cursor_row = 10;
  f.screen.cursor_column = 20;
  EXPECT_EQ(f.paint(), "\x1b[10;20H\x1b[?12l\x1b[?25h");
  f.screen.at(10, 20) = Cell{'7', 7, 0, false};
  f.screen.cursor_column = 21;
  EXPECT_EQ(f.paint(), "\x1b[37m7");  // the cursor is where the typed character leaves it
  f.screen.at(20, 1) = Cell{'8', 7, 0, false};
  EXPECT_EQ(f.paint(), "\r\x1b[20d8\x1b[10;21H");  // and back to the typed line
  f.screen.cursor_visible = false;
  EXPECT_EQ(f.paint(), "\x1b[?25l");
}

TEST(Painter, ALargerTerminalShowsTheScreenCentredInTheBorderColour) {
  Fixture f;
  f.screen.border = 2;
  f.screen.at(1, 1) = Cell{'Z', 7, 0, false};
  const std::string bigger = f.paint(27, 82);
  EXPECT_NE(bigger.find("\x1b[2J\x1b[42m" + std::string(82, ' ')), std::string::npos) << bigger;
  EXPECT_NE(bigger.find("\x1b[2;2H\x1b[37;40mZ"), std::string::npos) << bigger;
  EXPECT_EQ(f.paint(27, 82), "");
  f.screen.border = 1;  // the surround changes alone
  const std::string border = f.paint(27, 82);
  EXPECT_EQ(border.find("Z"), std::string::npos);
  EXPECT_NE(border.find("\x1b[44m"), std::string::npos);
  // Back to a smaller terminal: all of it again.
  EXPECT_NE(f.paint(25, 80).find("\x1b[2J"), std::string::npos);
}

TEST(Painter, AMessageInPlaceOfTheScreenThenTheScreenAgain) {
  Fixture f;
  f.paint();
  const std::string message = f.painter.paint_message("ZEPHRAX needs a bigger terminal", 10, 12);
  EXPECT_NE(message.find("\x1b[2JZEPHRAX\x1b[2;1Hneeds a\x1b[3;1Hbigger\x1b[4;1Hterminal"), std::string::npos)
      << message;
  EXPECT_EQ(f.painter.paint_message("ZEPHRAX needs a bigger terminal", 10, 12), "");
  EXPECT_NE(f.paint().find("\x1b[2J"), std::string::npos);
}

}  // namespace
}  // namespace zq
