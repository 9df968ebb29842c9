#pragma once
// The incorrect-input idiom: a beep, the message at its place for a counted
// pause, then the message blanked; the caller asks again.

#include <string_view>

#include "dialogue/placed_text.h"
#include "dialogue/style.h"

namespace zq {

class Console;

inline constexpr std::string_view incorrect_input_text = "INCORRECT INPUT, TRY AGAIN";
inline constexpr std::string_view range_message = "INPUT DATA EXCEEDS RANGE, TRY AGAIN";

// A message too long for the free room of its screen goes on over a second line.
struct MessageLine {
  int row = 0;  // 0: no second line
  int column = 0;
  std::string_view text;
  int blank_length = 0;
};

// Where a refused key or value is reported, how long, and how much is blanked afterwards.
struct Refusal {
  int row;
  int column;
  std::string_view message;
  long pause_count;
  int blank_length;
  int colour = keep_colour;  // of the message, in the colour style; the colour in force comes back after it
  MessageLine second_line = {};
};

// A refusal blanked with as many spaces as its message has characters.
constexpr Refusal refusal_of_message(int row, int column, std::string_view message, long pause_count) {
  return {.row = row,
          .column = column,
          .message = message,
          .pause_count = pause_count,
          .blank_length = static_cast<int>(message.size())};
}

void refuse(Console& console, Style style, const Refusal& refusal);
// For a message without a colour of its own.
void refuse(Console& console, const Refusal& refusal);

}  // namespace zq
