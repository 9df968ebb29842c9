/*
 * Checks the conversion and the range check together, on sums at the limits and just beyond them.
 */
#include "dialogue/duration.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

TEST(Duration, FromHoursAndMinutesAcceptedUpToFiveHours) {
  struct Case {
    float hours, minutes;
    bool acceptable;
  };
  // 4 h 61 min is about 5.017 hours, over the limit though the hours alone are under it.
  const Case cases[] = {{5, 0, true},  {4, 61, false}, {0, 0, true},
                        {4, 59, true}, {0, -1, false}, {6, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hours << " h " << c.minutes << " min");
    EXPECT_EQ(duration_acceptable(duration_from(c.hours, c.minutes)), c.acceptable);
  }
  EXPECT_FLOAT_EQ(duration_from(2, 30), 2.5f);
  EXPECT_FLOAT_EQ(duration_from(0, 17), 0.28333333f);
}

}  // namespace
}  // namespace zq
