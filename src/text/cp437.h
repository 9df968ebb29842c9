#pragma once
// Code page 437, the PC character set, and its Unicode glyphs.

#include <cstdint>
#include <string>
#include <string_view>

namespace zq {

// The Unicode glyph shown for a code page 437 code (0 shows as a space).
char32_t cp437_glyph(uint8_t code);
// The code page 437 code of a Unicode character, or '?' where it has none.
uint8_t cp437_from_unicode(char32_t ch);
// Converts a UTF-8 text to code page 437, one byte per character; unmappable
// characters and malformed bytes become '?'.
std::string utf8_to_cp437(std::string_view utf8);
// How many characters a UTF-8 text takes on the screen: its code page 437 length.
std::size_t screen_length(std::string_view utf8);
// Converts code page 437 bytes to UTF-8.
std::string cp437_to_utf8(std::string_view cp437);
// Appends the UTF-8 form of one character.
void append_utf8(std::string& out, char32_t ch);

}  // namespace zq
