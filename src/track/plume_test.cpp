/*
 * Checks the plume calculations through tables of cases, most of them traced by name so that a
 * failure shows its row. Times are written as hours and minutes and turned into the float hours
 * the code works in. The first tests cover length, position and midnight; later ones cover the
 * drawn text, the display clock, the typed start time, the release level and the touchdown column.
 * One clock test feeds its hours into plume_at, tying the two together.
 */
#include "track/plume.h"

#include <gtest/gtest.h>

namespace zq::track {
namespace {

// Hours of 24 and more are accepted, which the cases past midnight need.
constexpr float hours(int h, int m) { return static_cast<float>(h) + static_cast<float>(m) / 60.0f; }

TEST(Plume, LengthAndPositionFromTheTimes) {
  struct Case {
    const char* what;
    Release release;
    float display_time;
    Plume plume;
  };
  // Dots are hours times mph times 8: 20 minutes at 3 mph is one mile, 8 dots. At 16:22 the length
  // is 75.7, which ends within column 78 and rounds to 76; at 16:23 it is 76.3, which does not, so
  // the dots run through column 79 and number 78.
  const Case cases[] = {
      // Ended at 14:30: 16 dots of plume blown 2 miles on, columns 16 to 31.
      {"ended an hour ago", {hours(14, 0), 0.5f, 4}, hours(15, 0), {16, 16}},
      {"just started", {hours(15, 0), 1, 3}, hours(15, 0), {2, 0}},
      {"going on", {hours(15, 0), 1, 3}, hours(15, 20), {2, 8}},
      // An expected release is drawn as old as it is far ahead, shrinking to its start.
      {"an hour ahead", {hours(14, 0), 2, 4}, hours(13, 0), {2, 32}},
      {"half an hour ahead", {hours(14, 0), 2, 4}, hours(13, 30), {2, 16}},
      {"at its start", {hours(14, 0), 2, 4}, hours(14, 0), {2, 0}},
      {"half an hour on", {hours(14, 0), 2, 4}, hours(14, 30), {2, 16}},
      // Halves of a dot go to the even count.
      {"16.5 dots", {hours(14, 0), 1, 4.125f}, hours(14, 30), {2, 16}},
      {"17.5 dots", {hours(14, 0), 1, 4.375f}, hours(14, 30), {2, 18}},
      {"up to column 78 in full", {hours(14, 0), 3, 4}, hours(16, 22), {2, 76}},
      {"past column 78, cut", {hours(14, 0), 3, 4}, hours(16, 23), {2, 78}},
      {"cut at column 79", {hours(10, 0), 3, 4}, hours(13, 0), {2, 78}},
      {"tail near the end, cut", {hours(10, 0), 1, 4}, hours(13, 0), {64, 16}},
      {"tail at the last column", {hours(10, 0), 1, 4}, hours(13, 29), {79, 1}},
      {"tail past the last column", {hours(10, 0), 1, 4}, hours(13, 30), {79, 0}},
      {"no wind", {hours(14, 0), 1, 0}, hours(14, 30), {2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(plume_at(c.release, c.display_time), c.plume);
  }
}

TEST(Plume, DifferencesOfMoreThanHalfADayGoAcrossMidnight) {
  struct Case {
    const char* what;
    float display_time, start, duration, elapsed;
  };
  // A typed hour of 36 seen at 10:00 differs by -26 hours, which rounds to one day: 10:00 becomes
  // 34:00, two hours from the start. Exactly twelve hours is not moved, as the limit is inclusive.
  const Case cases[] = {
      {"started before midnight", hours(0, 10), hours(23, 50), 1, hours(0, 20)},
      {"expected after midnight", hours(23, 50), hours(0, 10), 1, hours(0, 20)},
      {"display hour past 24", hours(24, 5), hours(23, 50), 1, hours(0, 15)},
      {"a whole day on", hours(24, 5), hours(0, 5), 1, 0},
      {"capped at the duration", hours(2, 0), hours(23, 0), 1, 1},
      {"twelve hours stay as they are", hours(13, 0), hours(1, 0), 24, 12},
      {"typed hour beyond a day", hours(10, 0), hours(36, 0), 24, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Compared with a tolerance because times such as 0:20 have no exact float value, and moving
    // by a day adds rounding of its own.
    EXPECT_NEAR(elapsed_hours(c.display_time, c.start, c.duration), c.elapsed, 1e-4f);
  }
  // A release that started at 23:50 shows 20 minutes of plume at 00:10, not its whole hour.
  EXPECT_EQ(plume_at({hours(23, 50), 1, 3}, hours(0, 10)), (Plume{2, 8}));

  // Whether the release is over, and how far its plume has blown since, go across midnight too.
  struct Seen {
    const char* what;
    Release release;
    float display_time;
    Plume plume;
  };
  // These cases depend on plume_at comparing the moved time with the end. 0:30 becomes 24:30
  // against an end of 23:30, so the tail is at 32. 23:55 becomes five minutes before 0:00, ahead
  // of the end, so the tail stays at column 2.
  const Seen seen[] = {
      // Ended at 23:30, an hour ago: blown 4 miles on, as at 15:00 for a release from 14:00.
      {"ended before midnight", {hours(23, 0), 0.5f, 4}, hours(0, 30), {32, 16}},
      // Ended at 00:05, a quarter of an hour ago: blown a mile on.
      {"ended after midnight", {hours(23, 50), 0.25f, 4}, hours(0, 20), {8, 8}},
      // Expected a quarter of an hour after midnight: drawn a quarter of an hour old.
      {"expected after midnight", {hours(0, 10), 0.5f, 4}, hours(23, 55), {2, 8}},
  };
  for (const Seen& c : seen) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(plume_at(c.release, c.display_time), c.plume);
  }
}

TEST(Plume, TextIsOneDotPerEighthOfAMile) {
  EXPECT_EQ(plume_text({2, 3}), "∙∙∙");
  // A plume that has left the view keeps a column but has no dots, so its text is empty.
  EXPECT_EQ(plume_text({79, 0}), "");
}

TEST(Plume, DisplayTimeAdvancesFiveMinutesCarryingIntoTheHour) {
  DisplayClock clock(14, 58);
  EXPECT_EQ(clock.hour(), 14);
  EXPECT_EQ(clock.minutes(), 58);
  clock.advance();
  EXPECT_EQ(clock.hour(), 15);
  EXPECT_EQ(clock.minutes(), 3);
  clock.advance();
  EXPECT_EQ(clock.hour(), 15);
  EXPECT_EQ(clock.minutes(), 8);
  EXPECT_FLOAT_EQ(clock.hours(), hours(15, 8));

  // The first advance reaches exactly 60 minutes, which must already carry: 24:00, then 24:05.
  // on_the_day_of_start copes with such an hour.
  DisplayClock late(23, 55);
  late.advance();
  late.advance();
  EXPECT_EQ(late.hour(), 24);  // the hour is not wrapped
  EXPECT_EQ(late.minutes(), 5);

  // Four advances make 15:20, the same moment as the "going on" case above.
  DisplayClock from_three(15, 0);
  for (int i = 0; i < 4; ++i) from_three.advance();
  EXPECT_EQ(plume_at({hours(15, 0), 1, 3}, from_three.hours()), (Plume{2, 8}));
}

TEST(Plume, StartTimeFromTheFirstAndLastTwoCharactersWithoutTheBlanksAround) {
  struct Case {
    const char* typed;
    int hour;
    float minutes;
  };
  // The two halves are taken independently of any colon, and may overlap: "12" is both hour and
  // minutes. In "14:5" the last two characters are ":5", which begins with no number, so the
  // minutes are 0. "99:99" passes because no upper limit is checked.
  const Case accepted[] = {
      {"14:00", 14, 0},
      {"9:30", 9, 30},
      {"2:05", 2, 5},
      {"14:5", 14, 0},
      {"1430", 14, 30},
      {"12", 12, 12},
      {"99:99", 99, 99},
      {"0:01", 0, 1},
      {"15:00", 15, 0},
      {"14:58", 14, 58},
      // Blanks before and after the time are dropped first; those inside it stay.
      {" 14:30", 14, 30},
      {"14:30 ", 14, 30},
      {"   9:05  ", 9, 5},
      {" 1430 ", 14, 30},
      {"14: 30", 14, 30},
      {" 9 ", 9, 9},
  };
  for (const Case& c : accepted) {
    SCOPED_TRACE(c.typed);
    const std::optional<StartTime> start = read_start_time(c.typed);
    // An ASSERT leaves the test here, before the empty optional would be dereferenced below.
    ASSERT_TRUE(start);
    EXPECT_EQ(start->hour, c.hour);
    EXPECT_EQ(start->minutes, c.minutes);
  }
  EXPECT_FLOAT_EQ(read_start_time("9:30")->hours(), 9.5f);
  // Each of these adds up to 0: words and blanks count 0 in both halves, and in "-1:01" the hour
  // -1 and the minute 1 cancel out.
  for (const char* refused : {"0:00", "00:00", "", "ab:cd", "noon", "-1:01", "   ", " 0:00 "}) {
    SCOPED_TRACE(refused);
    EXPECT_FALSE(read_start_time(refused));
  }
}

TEST(Plume, ReleaseLevelFromTheWayTheSourceWasFound) {
  struct Case {
    const char* ground_mode;
    const char* elevated_mode;
    const char* source_method;
    const char* accident;
    ReleaseLevel kind;
  };
  const Case cases[] = {
      {"YES", "NES", "1", "1", ReleaseLevel::ground}, {"NO", "NO", "2", "1", ReleaseLevel::ground},
      {"NO", "NES", "", "4", ReleaseLevel::ground},   {"NO", "NES", "", "5", ReleaseLevel::ground},
      {"NO", "NES", "", "0", ReleaseLevel::elevated}, {"NO", "YES", "1", "0", ReleaseLevel::elevated},
      {"NO", "NO", "3", "2", ReleaseLevel::elevated}, {"NO", "YES", "3", "0", ReleaseLevel::ground},
      {"", "", "", "", ReleaseLevel::ground},
  };
  for (const Case& c : cases) {
    // A fresh record for each row, so no field carries over from the row before.
    SharedRecord r;
    r.ground_mode_flag = c.ground_mode;
    r.elevated_mode_flag = c.elevated_mode;
    r.source_method = c.source_method;
    r.accident_id = c.accident;
    SCOPED_TRACE(::testing::Message()
                 << c.ground_mode << ' ' << c.elevated_mode << ' ' << c.source_method << ' ' << c.accident);
    EXPECT_EQ(display_kind_of(r), c.kind);
  }
  EXPECT_EQ(plume_row(ReleaseLevel::ground), 9);
  EXPECT_EQ(plume_row(ReleaseLevel::elevated), 6);
}

TEST(Plume, TouchdownColumnOfEachClass) {
  // Only the first character after the spaces decides, so the padding and the spelling of the
  // words do not matter: both C texts give 3.
  const std::pair<std::string_view, int> cases[] = {
      {" A/EXTREMELY UNSTABLE", 2}, {"B/MODERATELY UNSTABLE", 2}, {"  C/SLIGHTLY UNSTABLE", 3},
      {"   C/SLIGHTY UNSTABLE", 3}, {"            D/NEUTRAL", 3}, {"    E/SLIGHTLY STABLE", 4},
      {"  F/MODERATELY STABLE", 5}, {"   G/EXTREMELY STABLE", 7},
  };
  for (const auto& [text, column] : cases) EXPECT_EQ(touchdown_column(text), column) << text;
  EXPECT_FALSE(touchdown_column(""));
  // Here a character is found, but it is no class letter; the empty text above fails before that
  // lookup.
  EXPECT_FALSE(touchdown_column("  ?"));
}

}  // namespace
}  // namespace zq::track
