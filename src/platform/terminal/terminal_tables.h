#pragma once
// What the terminal backend shows and reads, as tables apart from the terminal:
// the PC colours as the terminal's colours, the stand-in glyph of each code
// page 437 character where the terminal has no UTF-8, and the keys the terminal
// library recognises by itself.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "screen/keys.h"

namespace zq::terminal_tables {

// What the terminal can show of colour.
struct Palette {
  bool colour = false;
  int shades = 8;  // 16 where the terminal has the bright colours 8..15
  // Too few colour pairs for every combination: white on black is then the terminal's own
  // default colours, as a terminal library's pair 0 would show it.
  bool white_on_black_is_default = false;

  // The palette of a terminal with `colours` colours and `pairs` colour pairs.
  static Palette of(bool has_colours, int colours, int pairs);
  // A PC colour 0..15 as the terminal's colour number.
  short terminal_colour(int pc) const;
};

inline constexpr short default_colour = -1;

// How a cell with PC colours (foreground 0..15, background 0..7) is shown: attributes and
// the terminal's colour numbers (default_colour: the terminal's own).
struct Rendition {
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  short foreground = default_colour;
  short background = default_colour;
  bool operator==(const Rendition&) const = default;
};
Rendition rendition(const Palette& palette, int foreground, int background, bool blink);

// A string of the terminal description with its parameters, where its format is one most
// terminals give their moves (text, "%i", "%p1%d", "%p2%d", "%%"), as the terminal library
// would give it (its general evaluation costs some 2 000 instructions a string, and the first
// screen alone takes some 150 moves); nothing for any other format.
std::optional<std::string> simple_parameters(std::string_view format, long first, long second);
// A character as UTF-8.
std::string utf8_of(char32_t ch);
// Without UTF-8: the nearest ASCII character of a code.
char ascii_glyph(uint8_t code);
// Without UTF-8: the letter of the terminal's line-drawing set that shows the code
// (double lines as single ones), or nothing.
std::optional<char> line_drawing_letter(uint8_t code);

// A key code of the terminal library as a key: the function keys, Enter and
// Backspace, and any other as one key of no meaning.
Key key_from_terminal_code(int code);

}  // namespace zq::terminal_tables
