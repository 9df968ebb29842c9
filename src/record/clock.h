#pragma once
// The run's clock. An ordinary program may not set the system clock, so the
// date and time typed at start-up become an offset from it that every later
// date and time display and printout uses; the offset is saved with the run.

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

namespace zq {

// The hour (0..23) and minute of the clock, read together.
struct ClockReading {
  int16_t hour;
  int16_t minute;
  bool operator==(const ClockReading&) const = default;
};

class RunClock {
 public:
  explicit RunClock(int64_t offset_seconds = 0);
  // With a fixed "now" source, for tests.
  explicit RunClock(int64_t offset_seconds, std::function<std::time_t()> now);

  std::string date_text() const;  // "MM-DD-YYYY", local time
  std::string time_text() const;  // "HH:MM:SS", 24-hour
  ClockReading hour_and_minute() const;
  // The machine's own time, whatever was typed, in ISO 8601 with its offset from UTC
  // ("2026-12-25T19:58:36+01:00"): what a review can line up with other records.
  std::string machine_time_text() const;

  // Sets the clock so that it now reads the typed date ("mo/da/yr", "/" or "-"
  // between, a two- or four-digit year) and time ("H", "H:MM" or "H:MM:SS").
  // Returns false, changing nothing, when either is no real date or time.
  bool set(std::string_view typed_date, std::string_view typed_time);

  int64_t offset_seconds() const { return offset_seconds_; }

  // The widest offset set() can make: a typed date lies in the years 0 to 9999, and so does any
  // system clock it is taken against. Ten thousand years of 366 days.
  static constexpr int64_t max_offset_seconds = 10'000LL * 366 * 24 * 60 * 60;

 private:
  std::tm local_now() const;

  int64_t offset_seconds_;
  std::function<std::time_t()> now_;
};

}  // namespace zq
