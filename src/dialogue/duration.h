#pragma once
// The release duration: asked as hours and minutes on the duration question
// (the dose projection asks it, the field-sampling program asks it again at
// places of its own) and typed the same way on the manual-input form.

#include "dialogue/placed_text.h"
#include "dialogue/questions.h"

namespace zq {

class Console;

// Hours and minutes as hours: the parts are not limited one by one (0 hours and 90 minutes is 1.5).
float duration_from(float hours, float minutes);
// The duration question accepts 0 to 5 hours, both included.
bool duration_acceptable(float duration_h);
// The duration taken when the operator does not know it.
inline constexpr float unknown_duration_h = 0.5f;

struct DurationQuestion {
  PlacedText question;
  KeyQuestion known;  // answered Y or N
  PlacedText hours_label;
  PlacedText minutes_label;
  int row;  // of both entries, each with the prompt " "
  int hours_column;
  int minutes_column;
  Refusal range_refusal;  // a total outside 0 to 5 hours; both parts are then asked again
};

// On a cleared and framed screen: whether the duration is known and, if so, its hours and minutes
// until the total is acceptable. Returns the duration in hours (unknown_duration_h when not known).
float ask_duration(Console& console, const DurationQuestion& question);

}  // namespace zq
