/*
 * Checks the run clock by injecting a fixed "now", so that shifted dates and times can be compared
 * with written-out texts; the real system clock is read only for the shape of its output. Typed
 * dates and times go through set(), and the tests then look at the displayed text or at the stored
 * offset. The machine-time test changes the process's TZ variable and puts it back afterwards,
 * since the other tests work in local time.
 */
#include "record/clock.h"

#include <gtest/gtest.h>

#include "testing/harness.h"

namespace zq {
namespace {

// 10:00:00 on 01-15-1994 in the local time zone.
std::time_t fixed_now() { return testing::local_time(1994, 1, 15, 10, 0); }

// Whether the text is the shape character for character: "9" a digit, anything else itself.
bool has_shape(std::string_view text, std::string_view shape) {
  // Equal lengths let one index serve both texts; without this check shape[i] could run past its
  // end.
  if (text.size() != shape.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    bool digit = text[i] >= '0' && text[i] <= '9';
    if (shape[i] == '9' ? !digit : text[i] != shape[i]) return false;
  }
  return true;
}

TEST(RunClock, ReadsTheSystemClockShiftedByTheOffset) {
  EXPECT_EQ(RunClock(0, fixed_now).date_text(), "01-15-1994");
  EXPECT_EQ(RunClock(0, fixed_now).time_text(), "10:00:00");
  // 14:01:01 added to 10:00:00 passes midnight, so the time wraps to 00:01:01 and the date moves
  // on a day.
  EXPECT_EQ(RunClock(14 * 3600 + 61, fixed_now).time_text(), "00:01:01");
  EXPECT_EQ(RunClock(14 * 3600 + 61, fixed_now).date_text(), "01-16-1994");
  EXPECT_EQ(RunClock(0, fixed_now).hour_and_minute(), (ClockReading{10, 0}));
  // The clock stands at 23:59:59 here: the seconds are dropped, not rounded up into the next hour.
  EXPECT_EQ(RunClock(13 * 3600 + 59 * 60 + 59, fixed_now).hour_and_minute(), (ClockReading{23, 59}));
  EXPECT_EQ(RunClock(14 * 3600 + 61, fixed_now).hour_and_minute(), (ClockReading{0, 1}));
  RunClock system;
  EXPECT_TRUE(has_shape(system.date_text(), "99-99-9999")) << system.date_text();
  EXPECT_TRUE(has_shape(system.time_text(), "99:99:99")) << system.time_text();
}

// The machine's time, never the typed one, with the zone's offset: west of UTC, a half hour east.
TEST(RunClock, MachineTimeIsIso8601WithItsOffsetFromUtc) {
  const char* old_zone = std::getenv("TZ");
  // Copied because setenv may invalidate the pointer getenv returned; afterwards old_zone is only
  // tested for null.
  const std::string kept = old_zone ? old_zone : "";
  struct Case {
    const char* zone;
    const char* shown;
  };
  // TZ counts hours west of UTC as positive, the reverse of the ISO offset: EST5 gives -05:00 and
  // IST-5:30 gives +05:30.
  for (const Case& c : {Case{"UTC0", "1970-01-02T00:00:00+00:00"}, Case{"EST5", "1970-01-01T19:00:00-05:00"},
                        Case{"IST-5:30", "1970-01-02T05:30:00+05:30"}}) {
    ::setenv("TZ", c.zone, 1);
    ::tzset();
    // The offset of minus 400 days would show a date in 1968 if machine_time_text() applied it.
    EXPECT_EQ(RunClock(-86400 * 400, [] { return std::time_t{86400}; }).machine_time_text(), c.shown)
        << c.zone;
  }
  if (old_zone)
    ::setenv("TZ", kept.c_str(), 1);
  else
    ::unsetenv("TZ");
  ::tzset();
}

TEST(RunClock, SetMakesTheClockReadTheTypedDateAndTime) {
  struct Case {
    const char* date;
    const char* time;
    const char* date_shown;
    const char* time_shown;
  };
  // The pairs 80 and 79 sit on either side of the century split, giving 1980 and 2079; 02/29/00 is
  // accepted because 2000 is a leap year.
  const Case cases[] = {
      {"01/15/94", "14:15", "01-15-1994", "14:15:00"},
      {"12-31-99", "23:59:59", "12-31-1999", "23:59:59"},
      {"01/15-80", "9:5:3", "01-15-1980", "09:05:03"},
      {"03-01/79", "2:15", "03-01-2079", "02:15:00"},
      {"02/29/00", "0", "02-29-2000", "00:00:00"},
      {"02/29/2024", " 7:05 ", "02-29-2024", "07:05:00"},
      {" 06/30/1994 ", "12:00:00", "06-30-1994", "12:00:00"},
  };
  for (const Case& c : cases) {
    RunClock clock(0, fixed_now);
    ASSERT_TRUE(clock.set(c.date, c.time)) << c.date << " " << c.time;
    EXPECT_EQ(clock.date_text(), c.date_shown) << c.date;
    EXPECT_EQ(clock.time_text(), c.time_shown) << c.time;
  }
  RunClock clock(0, fixed_now);
  ASSERT_TRUE(clock.set("01/15/94", "14:15"));
  // 14:15 less the fixed 10:00 is 15300 seconds.
  EXPECT_EQ(clock.offset_seconds(), 4 * 3600 + 15 * 60);
}

// A year below 1000 is shown with leading zeros, as the date's four-digit year.
TEST(RunClock, TheYearIsShownInFourDigits) {
  struct Case {
    const char* typed;
    const char* shown;
  };
  for (const Case& c : {Case{"01/01/0000", "01-01-0000"}, Case{"12/31/0999", "12-31-0999"},
                        Case{"01/01/1000", "01-01-1000"}, Case{"12/25/2026", "12-25-2026"}}) {
    RunClock clock(0, fixed_now);
    ASSERT_TRUE(clock.set(c.typed, "12:00")) << c.typed;
    EXPECT_EQ(clock.date_text(), c.shown) << c.typed;
  }
}

TEST(RunClock, SetRefusesWhatIsNoDateOrNoTime) {
  // 1900 is divisible by 100 but not by 400, so it has no February 29.
  const char* bad_dates[] = {"02/29/1900", "02/29/01", "13/01/94",  "00/10/94", "04/31/94",
                             "01/00/94",   "01/32/94", "1/15/94",   "01/15/9",  "01/15/994",
                             "AB/CD/EF",   "01.15.94", "01/15/94x", "",         "01/15/+94"};
  for (const char* date : bad_dates) {
    // Starting from 300 rather than 0 reveals a refused set() that resets the offset.
    RunClock clock(300, fixed_now);
    EXPECT_FALSE(clock.set(date, "12:00")) << date;
    EXPECT_EQ(clock.offset_seconds(), 300) << date;
  }
  // "12:" fails because the part after a colon needs at least one digit.
  const char* bad_times[] = {"24:00",   "12:60", "12:00:60", "",   "  ", "12:",   ":30",
                             "1:2:3:4", "123",   "1:234",    "ab", "-1", "12.30", "+1"};
  for (const char* time : bad_times) {
    RunClock clock(300, fixed_now);
    EXPECT_FALSE(clock.set("01/15/94", time)) << time;
    EXPECT_EQ(clock.offset_seconds(), 300) << time;
  }
}

// The first and the last moment a typed date can name, against a system clock at the other end.
TEST(RunClock, NoTypedDateMovesItFurtherThanTheWidestOffset) {
  const std::time_t first = testing::local_time(0, 1, 1, 0, 0);
  const std::time_t last = testing::local_time(9999, 12, 31, 23, 59) + 59;
  RunClock back(0, [last] { return last; });
  ASSERT_TRUE(back.set("01/01/0000", "0:00:00"));
  // The span is about 3,652,425 days, within the limit's 3,660,000.
  EXPECT_GE(back.offset_seconds(), -RunClock::max_offset_seconds);
  RunClock ahead(0, [first] { return first; });
  ASSERT_TRUE(ahead.set("12/31/9999", "23:59:59"));
  EXPECT_LE(ahead.offset_seconds(), RunClock::max_offset_seconds);
}

}  // namespace
}  // namespace zq
