/*
 * Asks for a duration and returns it in hours. A no to the first question gives the fixed default
 * at once; otherwise hours and minutes are read as two numbers, added up, and asked again until
 * the sum is in range.
 */
#include "dialogue/duration.h"

#include "dialogue/box.h"
#include "screen/console.h"

namespace zq {

float duration_from(float hours, float minutes) {
  // Minutes are a float, so the division keeps the fraction: 17 minutes give about 0.283.
  const float fraction = minutes / 60;
  return hours + fraction;
}

bool duration_acceptable(float duration_h) { return duration_h >= 0 && duration_h <= 5; }

namespace {

float read_hours_and_minutes(Console& console, const DurationQuestion& q) {
  for (;;) {
    write_text(console, q.hours_label);
    write_text(console, q.minutes_label);
    console.move_to(q.row, q.hours_column);
    const float hours = console.read_single(" ");
    console.move_to(q.row, q.minutes_column);
    const float minutes = console.read_single(" ");
    const float duration_h = duration_from(hours, minutes);
    if (duration_acceptable(duration_h)) return duration_h;
    refuse(console, q.range_refusal);
    // Both values are asked again on cleared fields; the minutes' field ends inside the frame.
    console.write_blank(q.row, q.hours_column, q.minutes_label.column - q.hours_column);
    console.write_blank(q.row, q.minutes_column, standard_frame.right - q.minutes_column);
  }
}

}  // namespace

float ask_duration(Console& console, const DurationQuestion& question) {
  // ask_yes_no clears the screen, so it has to run before the two labels are written.
  if (!ask_yes_no(console, question.question, question.known)) return unknown_duration_h;
  return read_hours_and_minutes(console, question);
}

}  // namespace zq
