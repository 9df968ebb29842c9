#pragma once
// Small operations on the system's texts.

#include <string_view>

namespace zq {

// What marks the paper of an exercise, on the first and the last line of each page.
inline constexpr std::string_view exercise_mark = "EXERCISE EXERCISE EXERCISE";

// The text without the spaces before and after it (a typed answer, a padded record slot).
inline std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace zq
