#include "platform/headless/key_script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <utility>

#include "text/cp437.h"
#include "text/shown_safely.h"

namespace zq {

namespace {

constexpr std::array<std::pair<std::string_view, Key>, 18> named_keys = {{
    {"SPACE", key_space},
    {"ENTER", key_enter},
    {"ESC", key_escape},
    {"BACKSPACE", key_backspace},
    {"TAB", '\t'},
    {"WAIT", key_tick},
    {"UP", key_other},
    {"DOWN", key_other},
    {"LEFT", key_other},
    {"RIGHT", key_other},
    {"HOME", key_other},
    {"END", key_other},
    {"PGUP", key_other},
    {"PGDN", key_other},
    {"INSERT", key_other},
    {"DELETE", key_other},
    {"F11", key_other},
    {"F12", key_other},
}};

std::optional<Key> named_key(std::string_view token) {
  std::string upper(token);
  std::ranges::transform(upper, upper.begin(), [](unsigned char c) { return std::toupper(c); });
  // "F10" has the digits "10" and gives function key 10. "F11" and "F12" fall through to the
  // table, while "F0" and "F01" match nothing. Two digits at most keep stoi within range.
  if (upper.size() >= 2 && upper.size() <= 3 && upper[0] == 'F') {
    const std::string_view digits = std::string_view(upper).substr(1);
    if (std::ranges::all_of(digits, [](unsigned char c) { return std::isdigit(c); }) && digits[0] != '0') {
      const int n = std::stoi(std::string(digits));
      if (n >= 1 && n <= 10) return function_key(n);
    }
  }
  for (const auto& [name, key] : named_keys)
    if (name == upper) return key;
  return std::nullopt;
}

// The keys that type the text, or nothing when a character of it has no key.
std::optional<std::vector<Key>> typed(std::string_view utf8) {
  if (std::ranges::any_of(utf8, [](unsigned char c) { return c < 0x20 || c == 0x7f; })) return std::nullopt;
  // Question marks are counted on both sides to tell a typed one from a substitute: "a?" has one
  // before and after and passes, "€" has none before and one after and is refused.
  const std::string cp437 = utf8_to_cp437(utf8);
  // A character code page 437 lacks (or bytes that are not UTF-8) comes back as "?".
  if (std::ranges::count(cp437, '?') != std::ranges::count(utf8, '?')) return std::nullopt;
  std::vector<Key> keys;
  for (char c : cp437) keys.push_back(static_cast<uint8_t>(c));
  // A character the code page holds among its control codes ("¶" is 20) is no key either, as at
  // the terminal.
  if (!std::ranges::all_of(keys, is_printable)) return std::nullopt;
  return keys;
}

}  // namespace

std::variant<std::vector<Key>, KeyScriptError> read_key_script(std::string_view text) {
  std::vector<Key> keys;
  int line_number = 0;
  while (!text.empty()) {
    ++line_number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    for (;;) {
      const std::size_t start = line.find_first_not_of(" \t");
      if (start == std::string_view::npos || line[start] == '#') break;
      line.remove_prefix(start);
      std::string_view token;
      std::string_view characters;
      if (line[0] == '"' && line.size() > 1) {
        const std::size_t close = line.find('"', 1);
        if (close == std::string_view::npos)
          return KeyScriptError{line_number, shown_safely(line), "the quoted text is not closed"};
        token = line.substr(0, close + 1);
        characters = line.substr(1, close - 1);
      } else {
        token = line.substr(0, line.find_first_of(" \t"));
        characters = token;
      }
      line.remove_prefix(token.size());
      const bool quoted = characters.size() + 2 == token.size();
      if (!quoted) {
        if (std::optional<Key> key = named_key(token)) {
          keys.push_back(*key);
          continue;
        }
        const bool has_letter =
            std::ranges::any_of(token, [](unsigned char c) { return c >= 0x80 || std::isalpha(c); });
        if (has_letter && screen_length(token) > 1)
          return KeyScriptError{line_number, shown_safely(token),
                                "no key has this name (text goes in double quotes)"};
      }
      std::optional<std::vector<Key>> typed_keys = typed(characters);
      if (!typed_keys || (quoted && typed_keys->empty()))
        return KeyScriptError{line_number, shown_safely(token), "no key types this"};
      keys.insert(keys.end(), typed_keys->begin(), typed_keys->end());
    }
  }
  return keys;
}

}  // namespace zq
