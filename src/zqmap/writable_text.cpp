#include "zqmap/writable_text.h"

#include <cctype>
#include <cstdio>
#include <utility>

namespace zq::zqmap {

namespace {

std::string code_point_text(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

// The character that starts at `at`, and its length in bytes; nothing where the bytes there are
// no UTF-8 (a stray or missing continuation, an overlong form, a surrogate, beyond U+10FFFF).
std::optional<std::pair<char32_t, std::size_t>> character_at(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return std::pair{char32_t(lead), std::size_t(1)};
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || at + length > text.size()) return std::nullopt;
  char32_t c = lead & (0x7F >> length);
  for (std::size_t n = 1; n < length; ++n) {
    const auto next = static_cast<unsigned char>(text[at + n]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (next & 0x3F);
  }
  constexpr char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < least[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  return std::pair{c, length};
}

// XML 1.0's Char: tab, line feed, carriage return and everything from U+0020 on but the
// surrogates, U+FFFE and U+FFFF.
bool xml_character(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         c >= 0x10000;
}

// 2026-12-25T19:58:36+01:00
bool time_with_offset(std::string_view text) {
  constexpr std::string_view form = "dddd-dd-ddTdd:dd:dd+dd:dd";
  if (text.size() != form.size()) return false;
  for (std::size_t n = 0; n < form.size(); ++n) {
    const bool digit = std::isdigit(static_cast<unsigned char>(text[n])) != 0;
    if (form[n] == 'd' ? !digit : form[n] == '+' ? text[n] != '+' && text[n] != '-' : text[n] != form[n])
      return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> unwritable(std::string_view text, TextFormat format) {
  for (std::size_t at = 0; at < text.size();) {
    const auto character = character_at(text, at);
    if (!character) {
      char byte[8];
      std::snprintf(byte, sizeof byte, "0x%02x", static_cast<unsigned char>(text[at]));
      return "is not UTF-8 text (byte " + std::string(byte) + " at " + std::to_string(at + 1) + ")";
    }
    if (format == TextFormat::xml && !xml_character(character->first))
      return "holds " + code_point_text(character->first) + ", a character XML cannot carry";
    at += character->second;
  }
  return std::nullopt;
}

UnwritableText::UnwritableText(TextOrigin text_origin, const std::string& why)
    : std::runtime_error(text_origin.name + " " + why), origin(std::move(text_origin)), reason(why) {}

void require_writable(std::string_view text, const TextOrigin& origin, TextFormat format) {
  if (std::optional<std::string> why = unwritable(text, format)) throw UnwritableText(origin, *why);
}

void require_writable(const Site& site, const Assessment& a, TextFormat format) {
  require_writable(site.name, {"site.name"}, format);
  auto from_log = [&](std::string name) { return TextOrigin{std::move(name), a.line_number}; };
  const std::pair<const std::string*, const char*> texts[] = {
      {&a.date, "date"},
      {&a.time, "time"},
      {&a.machine_time, "machine_time"},
      {&a.run_id, "run_id"},
      {&a.kind, "kind"},
      {&a.program, "program"},
      {&a.release, "release"},
      {&a.title, "title"},
      {&a.stability_class, "meteorology.stability_class"},
      {&a.sector, "meteorology.sector"},
      {&a.accident, "source.accident"},
      {&a.chemical, "source.chemical.abbreviation"},
  };
  for (const auto& [text, name] : texts) require_writable(*text, from_log(name), format);
  for (std::size_t d = 0; d < a.results.size(); ++d)
    require_writable(a.results[d].action, from_log("results[" + std::to_string(d) + "].action"), format);
  if (!a.machine_time.empty() && !time_with_offset(a.machine_time))
    throw UnwritableText(from_log("machine_time"), "is not a time of the form 2026-12-25T19:58:36+01:00");
}

}  // namespace zq::zqmap
