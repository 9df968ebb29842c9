#include "text/cp437.h"

#include <algorithm>
#include <array>

namespace zq {

namespace {

// The glyph the PC shows for each code; 0 shows as a blank cell.
constexpr std::array<char32_t, 256> glyphs = [] {
  std::array<char32_t, 256> table{};
  constexpr char32_t low[32] = {U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙',
                                U'♂', U'♀', U'♪', U'♫', U'☼', U'►', U'◄', U'↕', U'‼', U'¶', U'§',
                                U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼'};
  constexpr std::u32string_view high =
      U"⌂"
      U"ÇüéâäàåçêëèïîìÄÅ"
      U"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
      U"áíóúñÑªº¿⌐¬½¼¡«»"
      U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
      U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧"
      U"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
      U"αßΓπΣσµτΦΘΩδ∞φε∩"
      U"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";
  static_assert(high.size() == 256 - 127);
  for (int code = 0; code < 32; ++code) table[code] = low[code];
  for (int code = 32; code < 127; ++code) table[code] = static_cast<char32_t>(code);
  for (int code = 127; code < 256; ++code) table[code] = high[code - 127];
  return table;
}();

// Characters that look the same as a glyph of the set and are typed for it.
struct Alias {
  char32_t ch;
  uint8_t code;
};
constexpr Alias aliases[] = {{U'β', 225}, {U'μ', 230}, {U'Ω', 234}};

constexpr char32_t replacement = 0xFFFD;

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes the character starting at `pos` and moves past it. A malformed sequence is consumed up to
// its longest valid beginning and decodes as one replacement character.
char32_t decode_utf8(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos++]);
  if (lead < 0x80) return lead;
  int length = 0;
  char32_t ch = 0;
  // The allowed range of the second byte excludes overlong forms, surrogates and codes past U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    ch = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    ch = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    ch = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return replacement;
  }
  for (int n = 1; n < length; ++n) {
    if (pos >= text.size()) return replacement;
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (n == 1 ? (byte < low || byte > high) : !is_continuation(byte)) return replacement;
    ch = (ch << 6) | (byte & 0x3F);
    ++pos;
  }
  return ch;
}

}  // namespace

char32_t cp437_glyph(uint8_t code) { return glyphs[code]; }

// ASCII controls keep their own codes, so text passes through unchanged; the glyphs shown for
// those codes map back to them too.
uint8_t cp437_from_unicode(char32_t ch) {
  if (ch < 0x80) return static_cast<uint8_t>(ch);
  const auto glyph = std::find(glyphs.begin() + 1, glyphs.end(), ch);
  if (glyph != glyphs.end()) return static_cast<uint8_t>(glyph - glyphs.begin());
  const auto alias =
      std::find_if(std::begin(aliases), std::end(aliases), [ch](Alias a) { return a.ch == ch; });
  return alias != std::end(aliases) ? alias->code : '?';
}

std::string utf8_to_cp437(std::string_view utf8) {
  std::string out;
  for (std::size_t pos = 0; pos < utf8.size();)
    out += static_cast<char>(cp437_from_unicode(decode_utf8(utf8, pos)));
  return out;
}

std::size_t screen_length(std::string_view utf8) {
  std::size_t length = 0;
  for (std::size_t pos = 0; pos < utf8.size(); ++length) decode_utf8(utf8, pos);
  return length;
}

std::string cp437_to_utf8(std::string_view cp437) {
  std::string out;
  for (char c : cp437) append_utf8(out, cp437_glyph(static_cast<uint8_t>(c)));
  return out;
}

void append_utf8(std::string& out, char32_t ch) {
  if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) ch = replacement;
  if (ch < 0x80) {
    out += static_cast<char>(ch);
    return;
  }
  // The lead byte carries the length in its high bits; each continuation byte carries six bits.
  const int continuations = ch < 0x800 ? 1 : ch < 0x10000 ? 2 : 3;
  constexpr unsigned char lead_marks[] = {0, 0xC0, 0xE0, 0xF0};
  out += static_cast<char>(lead_marks[continuations] | (ch >> (6 * continuations)));
  for (int n = continuations - 1; n >= 0; --n) out += static_cast<char>(0x80 | ((ch >> (6 * n)) & 0x3F));
}

}  // namespace zq
