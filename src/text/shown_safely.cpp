#include "text/shown_safely.h"

#include <optional>

namespace zq {

namespace {

struct Decoded {
  char32_t code;
  std::size_t length;
};

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The character at the start of `text` when it is valid UTF-8 (shortest form, no surrogate, at
// most U+10FFFF).
std::optional<Decoded> decoded(std::string_view text) {
  const auto byte = [&](std::size_t n) { return static_cast<unsigned char>(text[n]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return Decoded{lead, 1};
  const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
  if (length == 0 || text.size() < length) return std::nullopt;
  char32_t code = lead & (0x7F >> length);
  for (std::size_t n = 1; n < length; ++n) {
    if (!continuation(byte(n))) return std::nullopt;
    code = (code << 6) | (byte(n) & 0x3F);
  }
  constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
  return Decoded{code, length};
}

bool steers_the_terminal(char32_t code) {
  return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x061C || code == 0x200E ||
         code == 0x200F || (code >= 0x2028 && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

// Every character that steers a terminal is in the Basic Multilingual Plane: one escape holds it.
std::string json_escape(char32_t code) {
  constexpr std::string_view hex = "0123456789abcdef";
  std::string escape = "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) escape += hex[(code >> shift) & 0xF];
  return escape;
}

}  // namespace

bool shows_as_is(std::string_view text) {
  while (!text.empty()) {
    const std::optional<Decoded> character = decoded(text);
    if (!character || steers_the_terminal(character->code)) return false;
    text.remove_prefix(character->length);
  }
  return true;
}

std::string shown_safely(std::string_view text, std::size_t most) {
  std::string out;
  std::size_t characters = 0;
  while (!text.empty()) {
    if (characters == most) return out + "...";
    const std::optional<Decoded> character = decoded(text);
    const std::size_t length = character ? character->length : 1;
    if (character && !steers_the_terminal(character->code))
      out += text.substr(0, length);
    else
      out += '?';
    text.remove_prefix(length);
    ++characters;
  }
  return out;
}

std::string json_shown_safely(std::string_view json) {
  std::string out;
  while (!json.empty()) {
    const std::optional<Decoded> character = decoded(json);
    const std::size_t length = character ? character->length : 1;
    if (!character)
      out += '?';
    else if (!steers_the_terminal(character->code))
      out += json.substr(0, length);
    else if (character->code < 0x20)
      out += ' ';
    else
      out += json_escape(character->code);
    json.remove_prefix(length);
  }
  return out;
}

}  // namespace zq
