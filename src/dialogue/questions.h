#pragma once
// The two kinds of question every program asks: one answered by a single key
// and one answered by a typed number. Each is data (where it is asked, what it
// accepts, how a wrong answer is refused) and one function that asks until the
// answer is acceptable. F1 and the other trapped keys leave them through their
// handlers.

#include <functional>
#include <span>
#include <string_view>

#include "dialogue/placed_text.h"
#include "dialogue/refusal.h"
#include "dialogue/style.h"
#include "screen/keys.h"

namespace zq {

class Console;

inline constexpr std::string_view yes_no_keys = "YyNn";

struct KeyQuestion {
  PlacedText prompt;                // written again before every key
  std::string_view accepted;        // the characters that answer it
  Refusal refusal;                  // any other key
  int answer_colour = keep_colour;  // set after the prompt, in the colour style: the key is read in it
};

// Writes the prompt and reads keys until an accepted one comes, refusing the others.
Key ask_key(Console& console, Style style, const KeyQuestion& question);
Key ask_key(Console& console, const KeyQuestion& question);

// A yes-or-no question alone on a cleared and framed screen: true for Y or y.
bool ask_yes_no(Console& console, const PlacedText& question, const KeyQuestion& answer);

struct NumberQuestion {
  std::span<const PlacedText> lines;  // written once, before the first answer
  int row;                            // where the prompt is written
  int column;
  std::string_view prompt;
  bool question_mark;     // "? " after the prompt
  Refusal refusal;        // a number that is not accepted
  int answer_end_column;  // a refused answer is blanked from after the prompt to here
};

// Writes the lines, then asks at the prompt's place until `accepts` takes the number typed.
// A refused answer is blanked after the message; when the message stands on the answer's row,
// the answer is blanked before it too.
float ask_number(Console& console, const NumberQuestion& question, const std::function<bool(float)>& accepts);

}  // namespace zq
