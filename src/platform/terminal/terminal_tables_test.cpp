#include "platform/terminal/terminal_tables.h"

#include <gtest/gtest.h>

#define NCURSES_NOMACROS
#include <curses.h>

namespace zq::terminal_tables {
namespace {

// The moves' formats worked out here give what the terminal library gives; any other is left to it.
TEST(TerminalTables, SimpleParametersAsTheTerminalLibraryGivesThem) {
  const char* simple[] = {
      "\x1b[%i%p1%d;%p2%dH",      // an absolute move, 1-based
      "\x1b[%i%p1%d;%p2%dH$<5>",  // with padding, which is the library's to send
      "\x1b[%p1%dB",              // a counted move
      "\x1b[%i%p1%dd",            // to a row
      "\x1b&a%p2%dc%p1%dY",       // the parameters the other way round
      "%%%p1%d%%",                // percent signs
      "plain",                    // no parameter at all
  };
  for (const char* format : simple)
    for (long first : {0L, 9L, 123L}) {
      const auto ours = simple_parameters(format, first, 41);
      ASSERT_TRUE(ours) << format;
      EXPECT_EQ(*ours, std::string(tiparm(format, first, 41L))) << format << " " << first;
    }
  for (const char* format : {"\x1b[%p1%{1}%+%dH", "\x1b[%p1%02d", "\x1b[%p1%i%dH", "\x1b[%p1%c", "%"})
    EXPECT_FALSE(simple_parameters(format, 3, 4)) << format;
}

TEST(TerminalTables, ThePaletteFollowsWhatTheTerminalHas) {
  struct Case {
    bool has_colours;
    int colours, pairs;
    bool colour;
    int shades;
    bool white_on_black_is_default;
  };
  const Case cases[] = {
      {false, 256, 65536, false, 8, false},  // a terminal that says it has none
      {true, 2, 0, false, 8, false},         // fewer than eight colours
      {true, 8, 63, false, 8, false},        // too few pairs for every combination
      {true, 8, 64, true, 8, true},          // just enough pairs: white on black is the default pair
      {true, 16, 128, true, 8, false},       // sixteen colours, too few pairs for them all
      {true, 256, 65536, true, 16, false},
  };
  for (const Case& c : cases) {
    Palette p = Palette::of(c.has_colours, c.colours, c.pairs);
    EXPECT_EQ(p.colour, c.colour) << c.colours << " " << c.pairs;
    if (!c.colour) continue;
    EXPECT_EQ(p.shades, c.shades) << c.colours << " " << c.pairs;
    EXPECT_EQ(p.white_on_black_is_default, c.white_on_black_is_default) << c.colours << " " << c.pairs;
  }
}

TEST(TerminalTables, PcColoursAsTheTerminalShowsThem) {
  const Palette sixteen = Palette::of(true, 256, 65536);
  const Palette eight = Palette::of(true, 8, 64);
  const Palette none = Palette::of(false, 0, 0);
  // The PC puts blue first: PC 1 blue, 3 cyan, 4 red, 6 brown are the terminal's 4, 6, 1 and 3.
  EXPECT_EQ(sixteen.terminal_colour(1), COLOR_BLUE);
  EXPECT_EQ(sixteen.terminal_colour(3), COLOR_CYAN);
  EXPECT_EQ(sixteen.terminal_colour(4), COLOR_RED);
  EXPECT_EQ(sixteen.terminal_colour(6), COLOR_YELLOW);
  EXPECT_EQ(sixteen.terminal_colour(12), COLOR_RED + 8);
  EXPECT_EQ(eight.terminal_colour(12), COLOR_RED);
  EXPECT_EQ(rendition(sixteen, 14, 1, false), (Rendition{false, false, false, COLOR_YELLOW + 8, COLOR_BLUE}));
  EXPECT_EQ(rendition(eight, 14, 1, true), (Rendition{true, true, false, COLOR_YELLOW, COLOR_BLUE}));
  EXPECT_EQ(rendition(sixteen, 7, 0, false), (Rendition{false, false, false, COLOR_WHITE, COLOR_BLACK}));
  EXPECT_EQ(rendition(eight, 7, 0, false), (Rendition{}));
  // Without colour: bright is bold, a coloured background reversed.
  EXPECT_EQ(rendition(none, 15, 1, false), (Rendition{true, false, true}));
  EXPECT_EQ(rendition(none, 7, 0, true), (Rendition{false, true, false}));
}

TEST(TerminalTables, GlyphsWithoutUtf8) {
  struct Case {
    uint8_t code;
    char ascii;
    std::optional<char> line;
  };
  const Case cases[] = {
      {0x00, ' ', std::nullopt}, {'A', 'A', std::nullopt}, {0x7F, '?', std::nullopt},
      {0x80, 'C', std::nullopt}, {0xB3, '|', 'x'},         {0xBA, '|', 'x'},
      {0xC4, '-', 'q'},          {0xCD, '=', 'q'},         {0xDA, '+', 'l'},
      {0xC9, '+', 'l'},          {0xD9, '+', 'j'},         {0xDB, '#', '0'},
      {0xF8, 'o', 'f'},          {0xF9, '.', '~'},         {0xFF, ' ', std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ascii_glyph(c.code), c.ascii) << int(c.code);
    EXPECT_EQ(line_drawing_letter(c.code), c.line) << int(c.code);
  }
  for (int code = 0; code < 256; ++code) {
    char ch = ascii_glyph(static_cast<uint8_t>(code));
    EXPECT_TRUE(ch >= 32 && ch < 127) << code;  // never a control code on the terminal
  }
}

TEST(TerminalTables, KeysTheTerminalLibraryRecognises) {
  EXPECT_EQ(key_from_terminal_code(KEY_F(1)), key_f1);
  EXPECT_EQ(key_from_terminal_code(KEY_F(10)), function_key(10));
  EXPECT_EQ(key_from_terminal_code(KEY_ENTER), key_enter);
  EXPECT_EQ(key_from_terminal_code(KEY_BACKSPACE), key_backspace);
  for (int code : {KEY_F(11), KEY_UP, KEY_NPAGE, KEY_DC})
    EXPECT_EQ(key_from_terminal_code(code), key_other) << code;
}

}  // namespace
}  // namespace zq::terminal_tables
