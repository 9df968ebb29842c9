#pragma once
// The incorrect-input idiom: a beep, the message at its place for a counted
// pause, then the message blanked; the caller asks again.

#include <string_view>

namespace zq {

class Console;

inline constexpr std::string_view incorrect_input_text = "INCORRECT INPUT, TRY AGAIN";

// Where a refused key or value is reported, how long, and how much is blanked afterwards.
struct Refusal {
  int row;
  int column;
  std::string_view message;
  long pause_count;
  int blank_length;
};

void refuse(Console& console, const Refusal& refusal);

}  // namespace zq
