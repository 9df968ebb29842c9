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
  const std::string first = f.paint();
  EXPECT_TRUE(first.starts_with("\x1b(B\x1b[m\x1b[H\x1b[2J")) << first;
  EXPECT_EQ(f.paint(), "");
  // One cell: one cursor move and the character, in the colours already set.
  f.screen.at(12, 40) = Cell{'x', 7, 0, false};
  EXPECT_EQ(f.paint(), "\x1b[12;40Hx");
  // A cell in other colours sets only the colour that differs.
  f.screen.at(12, 41) = Cell{0xC4, 14, 0, false};
  EXPECT_EQ(f.paint(), "\x1b[93m─");
  // Blink off again needs every attribute reset, then the colours again.
  f.screen.at(3, 3) = Cell{'b', 14, 0, true};
  EXPECT_EQ(f.paint(), "\x1b[3;3H\x1b[5mb");
  f.screen.at(3, 4) = Cell{'c', 14, 0, false};
  EXPECT_EQ(f.paint(), "\x1b(B\x1b[m\x1b[93m\x1b[40mc");
}

TEST(Painter, AShortGapIsWrittenAgainRatherThanMovedOver) {
  Fixture f;
  f.paint();
  f.screen.at(5, 10) = Cell{'a', 7, 0, false};
  f.screen.at(5, 12) = Cell{'b', 7, 0, false};
  f.screen.at(5, 70) = Cell{'c', 7, 0, false};
  EXPECT_EQ(f.paint(), "\x1b[5;10Ha b\x1b[5;70Hc");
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
  EXPECT_EQ(f.paint(), "7");  // the cursor is where the typed character leaves it
  f.screen.cursor_visible = false;
  EXPECT_EQ(f.paint(), "\x1b[?25l");
}

TEST(Painter, ALargerTerminalShowsTheScreenCentredInTheBorderColour) {
  Fixture f;
  f.screen.border = 2;
  f.screen.at(1, 1) = Cell{'Z', 7, 0, false};
  const std::string bigger = f.paint(27, 82);
  EXPECT_NE(bigger.find("\x1b[1;1H\x1b[37m\x1b[42m"), std::string::npos) << bigger;
  EXPECT_NE(bigger.find("\x1b[2;2H\x1b[40mZ"), std::string::npos) << bigger;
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
  EXPECT_NE(message.find("\x1b[1;1HZEPHRAX\x1b[2;1Hneeds a\x1b[3;1Hbigger\x1b[4;1Hterminal"),
            std::string::npos)
      << message;
  EXPECT_EQ(f.painter.paint_message("ZEPHRAX needs a bigger terminal", 10, 12), "");
  EXPECT_NE(f.paint().find("\x1b[2J"), std::string::npos);
}

}  // namespace
}  // namespace zq
