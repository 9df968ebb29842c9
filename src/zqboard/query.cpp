#include "zqboard/query.h"

#include <algorithm>
#include <cctype>

namespace zq::zqboard {

std::optional<std::string> run_id_value(std::string_view text) {
  constexpr std::size_t run_id_length = 32;
  const auto lower_hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
  if (text.size() != run_id_length || !std::ranges::all_of(text, lower_hex)) return std::nullopt;
  return std::string(text);
}

std::optional<int> index_value(std::string_view text, int largest) {
  if (text.empty() || text.size() > 9 || text.front() == '0') return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > largest) return std::nullopt;
  return value;
}

bool token_matches(std::string_view given, std::string_view token) {
  // Every byte of the longer is looked at, whatever the lengths and wherever they differ.
  const std::size_t length = std::max(given.size(), token.size());
  unsigned difference = given.size() == token.size() ? 0 : 1;
  for (std::size_t n = 0; n < length; ++n) {
    const auto a = static_cast<unsigned char>(n < given.size() ? given[n] : 0);
    const auto b = static_cast<unsigned char>(n < token.size() ? token[n] : 0);
    difference |= a ^ b;
  }
  return difference == 0 && !token.empty();
}

std::optional<std::string_view> bearer_token(std::string_view authorization) {
  constexpr std::string_view scheme = "Bearer ";
  if (authorization.size() <= scheme.size()) return std::nullopt;
  for (std::size_t n = 0; n < scheme.size(); ++n)  // the scheme's name is case-insensitive
    if (std::tolower(static_cast<unsigned char>(authorization[n])) !=
        std::tolower(static_cast<unsigned char>(scheme[n])))
      return std::nullopt;
  return authorization.substr(scheme.size());
}

}  // namespace zq::zqboard
