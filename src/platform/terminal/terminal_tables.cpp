#include "platform/terminal/terminal_tables.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "screen/screen.h"

// Functions only: the curses macros (move, erase, clear...) would clash with C++ names.
#define NCURSES_NOMACROS
#include <curses.h>

namespace zq::terminal_tables {

namespace {

// PC colour numbers 0..7 in the terminal's terms (the PC puts blue first, the terminal red).
constexpr std::array<short, 8> pc_to_terminal = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                                 COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Control codes 0..31 and the codes 128..255.
constexpr std::string_view ascii_low = " ??????*?o?????*><|!PS-|^v><L-^v";
// Indexed by code minus 128, sixteen to a row, so the first row is 0x80 to 0x8F. Code 0xC4 is
// index 68, the fifth character of the fifth row: '-'.
constexpr std::string_view ascii_high =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "aBGpSsutFOOd8fen"
    "=+><()/~o..vn2# ";
static_assert(ascii_low.size() == 32 && ascii_high.size() == 128);

struct LineGlyph {
  std::string_view codes;
  char letter;
};
constexpr LineGlyph line_glyphs[] = {{"\xB3\xBA", 'x'},
                                     {"\xC4\xCD", 'q'},
                                     {"\xB4\xB5\xB6\xB9", 'u'},
                                     {"\xBF\xB7\xB8\xBB", 'k'},
                                     {"\xD9\xBC\xBD\xBE", 'j'},
                                     {"\xC0\xC8\xD3\xD4", 'm'},
                                     {"\xDA\xC9\xD5\xD6", 'l'},
                                     {"\xC1\xCA\xCF\xD0", 'v'},
                                     {"\xC2\xCB\xD1\xD2", 'w'},
                                     {"\xC3\xCC\xC6\xC7", 't'},
                                     {"\xC5\xCE\xD7\xD8", 'n'},
                                     {"\xB0\xB1\xB2", 'a'},
                                     {"\xDB", '0'},
                                     {"\xF8", 'f'},
                                     {"\xF1", 'g'},
                                     {"\xF3", 'y'},
                                     {"\xF2", 'z'},
                                     {"\xE3", '{'},
                                     {"\x9C", '}'},
                                     {"\x07\xF9\xFA", '~'},
                                     {"\x04", '`'}};

}  // namespace

Palette Palette::of(bool has_colours, int colours, int pairs) {
  Palette palette;
  if (!has_colours || colours < 8) return palette;
  // Sixteen shades need 256 pairs. A terminal with 16 colours and 128 pairs falls back to eight
  // shades and their 64 combinations, so it still has colour.
  palette.shades = colours >= 16 && pairs >= 256 ? 16 : 8;
  const int combinations = palette.shades * palette.shades;
  if (pairs < combinations) return palette;
  // With exactly as many pairs as combinations, none is spare beside pair 0, which the terminal
  // library keeps for the default colours.
  palette.white_on_black_is_default = pairs == combinations;
  palette.colour = true;
  return palette;
}

// Masking with 7 keeps the index inside the table. PC 12 gives index 4, red (1): the result is 9
// with sixteen shades, and 1 with eight, where bold has to carry the brightness.
short Palette::terminal_colour(int pc) const {
  short base = pc_to_terminal[pc & 7];
  return static_cast<short>(pc >= 8 && shades == 16 ? base + 8 : base);
}

// Bright foregrounds become bold where the terminal has only eight colours; without
// colour, a coloured background shows reversed.
Rendition rendition(const Palette& palette, int foreground, int background, bool blink) {
  Rendition r;
  r.blink = blink;
  if (!palette.colour) {
    r.bold = foreground >= 8;
    r.reverse = background != 0;
    return r;
  }
  r.bold = foreground >= 8 && palette.shades == 8;
  r.foreground = palette.terminal_colour(foreground);
  r.background = palette.terminal_colour(background);
  // With eight shades, bright white (15) has also become COLOR_WHITE by now, so on black it takes
  // the default colours too and stays bold.
  if (palette.white_on_black_is_default && r.foreground == COLOR_WHITE && r.background == COLOR_BLACK)
    r.foreground = r.background = default_colour;
  return r;
}

std::optional<std::string> simple_parameters(std::string_view format, long first, long second) {
  std::array<long, 2> parameters{first, second};
  std::string out;
  bool pushed = false;  // "%i" counts only before the parameters are taken
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out += format[i];
      continue;
    }
    const std::string_view code = format.substr(i + 1);
    if (code.starts_with('%')) {
      out += '%';
      i += 1;
    } else if (code.starts_with('i') && !pushed) {
      ++parameters[0];
      ++parameters[1];
      i += 1;
    } else if (code.starts_with("p1%d") || code.starts_with("p2%d")) {
      out += std::to_string(parameters[code[1] == '1' ? 0 : 1]);
      pushed = true;
      i += 4;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

std::string utf8_of(char32_t ch) {
  std::string out;
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
  return out;
}

char ascii_glyph(uint8_t code) {
  if (code < 32) return ascii_low[code];
  if (code < 127) return static_cast<char>(code);
  if (code == 127) return '?';
  return ascii_high[code - 128];
}

std::optional<char> line_drawing_letter(uint8_t code) {
  for (const LineGlyph& line : line_glyphs)
    if (line.codes.find(static_cast<char>(code)) != std::string_view::npos) return line.letter;
  return std::nullopt;
}

Key key_from_terminal_code(int code) {
  for (int n = 1; n <= key_label_count; ++n)
    if (code == KEY_F(n)) return function_key(n);
  if (code == KEY_ENTER) return key_enter;
  if (code == KEY_BACKSPACE) return key_backspace;
  return key_other;
}

}  // namespace zq::terminal_tables
