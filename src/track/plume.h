#pragma once
// Where the plume is: its length and position on the side view, from when the
// release started, how long it lasts, the wind speed and the display time.
// One column of the plume rows is an eighth of a mile; the release point is
// column 1 and the ground runs to column 80.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dispersion/release_level.h"
#include "record/record.h"

namespace zq::track {

using dispersion::ReleaseLevel;

// The release the display shows: ground for a ground-level release, a field sample taken for one
// or a tank rupture; elevated for an elevated release, a field sample for one or a transfer break;
// ground otherwise.
ReleaseLevel display_kind_of(const SharedRecord& record);

// The start of the release as the operator typed it ("14:00"): without the blanks before and after
// it, the hour from the first two characters, the minutes from the last two; anything that does not
// read as a number counts 0.
struct StartTime {
  int16_t hour = 0;
  float minutes = 0;
  float hours() const;  // hour + minutes / 60
};
// Nothing when the text reads as no time at all (hour plus minutes is 0): it is asked again.
std::optional<StartTime> read_start_time(std::string_view typed);

// A time of day moved by whole days to within 12 hours of the start: a start at 23:50 seen at
// 00:10 is 20 minutes old, not 23 hours 40 ahead. Within 12 hours it stays as it is.
float on_the_day_of_start(float time, float start);

// Hours between the display time and the start, both in hours of the day. A start that lies ahead
// counts as far as one behind. The difference is taken across midnight as above, then capped at the
// duration.
float elapsed_hours(float display_time, float start, float duration);

struct Release {
  float start = 0;     // hours of the day
  float duration = 0;  // hours
  float wind_mph = 0;
};

inline constexpr int first_plume_column = 2;
inline constexpr int last_plume_column = 79;
inline constexpr std::string_view plume_dot = "∙";

// The plume as drawn: `dots` dots from the tail column.
struct Plume {
  int tail_column = first_plume_column;
  int dots = 0;
  bool operator==(const Plume&) const = default;
};

// The plume at a display time: as long as the elapsed time carries the wind, in eighths of a mile;
// attached to the release point while the release goes on, then blown away from it; cut at the
// last plume column, and gone once its tail has passed it. Across midnight as the elapsed time is.
Plume plume_at(const Release& release, float display_time);
std::string plume_text(const Plume& plume);
int plume_row(ReleaseLevel kind);

// The column of the touchdown mark of an elevated release, by the stability class text;
// nothing for a text without a class letter.
std::optional<int> touchdown_column(std::string_view class_text);

// The display time: the clock reading taken when the display was first drawn, moved on 5 minutes
// at each advance. The minutes carry into the hour; the hour is not wrapped at 24.
class DisplayClock {
 public:
  DisplayClock(int16_t clock_hour, int16_t clock_minutes)
      : clock_hour_(clock_hour), clock_minutes_(clock_minutes) {}

  void advance();
  int hour() const { return clock_hour_ + hour_offset_; }
  int minutes() const { return clock_minutes_ + minute_offset_; }
  float hours() const;  // hour + minutes / 60

 private:
  int16_t clock_hour_;
  int16_t clock_minutes_;
  int16_t hour_offset_ = 0;
  int16_t minute_offset_ = 0;
};

}  // namespace zq::track
