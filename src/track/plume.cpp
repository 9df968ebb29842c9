/*
 * Works out what the side view draws of a release. The typed start time becomes hours of the day,
 * the display time is moved by whole days to lie near that start, and plume_at turns the elapsed
 * time and the wind into a tail column and a number of dots. Times are float hours throughout and
 * may pass 24 or fall below 0, so they are compared only after that move.
 */
#include "track/plume.h"

#include <algorithm>
#include <cmath>

#include "accidents/design_basis.h"
#include "dispersion/stability.h"
#include "record/flags.h"
#include "text/number_reading.h"
#include "text/text.h"

namespace zq::track {

namespace {
constexpr float dots_per_mile = 8;
constexpr float minutes_per_hour = 60;
constexpr float hours_per_day = 24;
constexpr int16_t advance_minutes = 5;

// The number a text begins with, as far as it reads as one; 0 when it does not begin with one.
float leading_number(std::string_view text) {
  // The longest prefix is tried first, so "14" gives 14 and not 1, and "9:" gives 9.
  for (std::size_t n = text.size(); n > 0; --n) {
    NumberReading<float> reading = read_single_text(text.substr(0, n));
    if (reading.problem == NumberProblem::none) return reading.value;
  }
  return 0;
}

// The first and the last `n` characters (the whole text when it is shorter), counted in characters.
std::string_view first_characters(std::string_view utf8, std::size_t n) {
  std::size_t end = 0;
  for (std::size_t count = 0; end < utf8.size() && count < n; ++count) {
    // UTF-8 continuation bytes stay with their first byte, so no character is cut in two.
    ++end;
    while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
  }
  return utf8.substr(0, end);
}

std::string_view last_characters(std::string_view utf8, std::size_t n) {
  std::size_t begin = utf8.size();
  for (std::size_t count = 0; begin > 0 && count < n; ++count) {
    --begin;
    while (begin > 0 && (static_cast<unsigned char>(utf8[begin]) & 0xC0) == 0x80) --begin;
  }
  return utf8.substr(begin);
}
}  // namespace

ReleaseLevel display_kind_of(const SharedRecord& r) {
  const DesignBasisAccident* accident = accident_for_id(r.accident_id);
  // Ground is tested first and wins when the record points to both levels. The accident pointer is
  // checked since an id may have none.
  if (ground_mode(r) || r.source_method == source_method::ground ||
      (accident && accident->height == ReleaseLevel::ground))
    return ReleaseLevel::ground;
  if (elevated_mode(r) || r.source_method == source_method::elevated ||
      (accident && accident->height == ReleaseLevel::elevated))
    return ReleaseLevel::elevated;
  return ReleaseLevel::ground;
}

float StartTime::hours() const {
  const float fraction = minutes / minutes_per_hour;
  return static_cast<float>(hour) + fraction;
}

std::optional<StartTime> read_start_time(std::string_view typed) {
  // A blank before or after the time is no digit: " 14:30" is half past two, not 1:30.
  typed = trim_blanks(typed);
  StartTime start;
  // Two characters read as -9 to 99, so the cast fits.
  start.hour = static_cast<int16_t>(std::nearbyint(leading_number(first_characters(typed, 2))));
  start.minutes = leading_number(last_characters(typed, 2));
  if (static_cast<float>(start.hour) + start.minutes == 0) return std::nullopt;
  return start;
}

float on_the_day_of_start(float time, float start) {
  const float difference = time - start;
  if (std::fabs(difference) <= hours_per_day / 2) return time;
  // 00:10 against a start at 23:50 differs by -23.67 hours, which rounds to -1 day, so the time
  // becomes 24:10.
  const float days = std::round(difference / hours_per_day);
  return time - days * hours_per_day;
}

float elapsed_hours(float display_time, float start, float duration) {
  return std::min(std::fabs(on_the_day_of_start(display_time, start) - start), duration);
}

Plume plume_at(const Release& release, float display_time) {
  const float time = on_the_day_of_start(display_time, release.start);
  // The time is already near the start, so the same move inside elapsed_hours leaves it alone.
  const float elapsed = elapsed_hours(time, release.start, release.duration);
  const float length = elapsed * release.wind_mph * dots_per_mile;
  const float end = release.start + release.duration;
  float tail = first_plume_column;
  if (time > end) {
    const float since_end = time - end;
    // The distance blown is itself the column: an hour at 4 mph gives 32. Just after the end it is
    // below 2, and the tail stays at column 2.
    tail = std::max(std::floor(since_end * release.wind_mph * dots_per_mile), tail);
  }
  if (tail + length <= last_plume_column - 1)
    return {static_cast<int>(tail), std::max(0, static_cast<int>(std::nearbyint(length)))};
  // A cut plume fills each column from its tail to 79: from column 2 that is 80 - 2 = 78 dots.
  if (tail <= last_plume_column)
    return {static_cast<int>(tail), last_plume_column + 1 - static_cast<int>(tail)};
  return {last_plume_column, 0};
}

std::string plume_text(const Plume& plume) {
  std::string text;
  // The dot takes several bytes in UTF-8, so the text's size is not its width in columns.
  for (int i = 0; i < plume.dots; ++i) text += plume_dot;
  return text;
}

int plume_row(ReleaseLevel kind) { return kind == ReleaseLevel::ground ? 9 : 6; }

std::optional<int> touchdown_column(std::string_view class_text) {
  // Indexed by class_index_of_letter, so the order must follow the class indices.
  static constexpr int columns[dispersion::class_count] = {2, 2, 3, 3, 4, 5, 7};
  const std::size_t first = class_text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  const std::optional<int> index = dispersion::class_index_of_letter(class_text[first]);
  if (!index) return std::nullopt;
  return columns[*index];
}

void DisplayClock::advance() {
  minute_offset_ = static_cast<int16_t>(minute_offset_ + advance_minutes);
  // Only the offsets change, and the minute offset may go negative: 14:58 plus 5 makes 63, the
  // offset becomes -55 and the time reads 15:03.
  if (clock_minutes_ + minute_offset_ >= minutes_per_hour) {
    ++hour_offset_;
    minute_offset_ = static_cast<int16_t>(minute_offset_ - minutes_per_hour);
  }
}

float DisplayClock::hours() const {
  const float fraction = static_cast<float>(minutes()) / minutes_per_hour;
  return static_cast<float>(hour()) + fraction;
}

}  // namespace zq::track
