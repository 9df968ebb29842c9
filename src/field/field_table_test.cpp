#include "field/field_table.h"

#include <gtest/gtest.h>

namespace zq::field {
namespace {

TEST(FieldTable, EveryRowFallsWithDistanceExceptTheTwoListedEntries) {
  const FieldTable& t = built_in_field_table;
  EXPECT_EQ(t[2][3], 4.8E-5f);  // class C, band 3
  EXPECT_EQ(t[4][5], 7.5E-5f);  // class E, band 5
  for (int row = 0; row < 7; ++row) {
    for (int band = 1; band < band_count; ++band) {
      const bool listed_rise = (row == 2 && band == 3) || (row == 4 && band == 5);
      EXPECT_EQ(t[row][band] > t[row][band - 1], listed_rise) << "row " << row << " band " << band;
    }
  }
  EXPECT_EQ(t[0][0], 7.0E-6f);
  EXPECT_EQ(t[3][1], 7.0E-5f);
  EXPECT_EQ(t[6][7], 3.8E-5f);
}

TEST(FieldTable, LoadCreatesTheTableAndRestoresItsValues) {
  SharedRecord record;
  load_field_table(record);
  ASSERT_TRUE(record.field_table);
  EXPECT_EQ(*record.field_table, built_in_field_table);
  record.field_table->at(3).at(1) = 1.0f;
  load_field_table(record);
  EXPECT_EQ(*record.field_table, built_in_field_table);
}

TEST(DistanceBand, EachUpperEdgeBelongsToItsBandAndOutsideZeroToTenIsRefused) {
  struct Case {
    float miles;
    std::optional<int> band;
  };
  const Case cases[] = {
      {0.0f, 0},
      {0.5f, 0},
      {0.505f, 1},
      {1.0f, 1},
      {1.05f, 2},
      {1.5f, 2},
      {2.5f, 3},
      {3.5f, 4},
      {4.5f, 5},
      {5.7f, 6},
      {5.71f, 7},
      {10.0f, 7},
      {10.01f, std::nullopt},
      {-0.1f, std::nullopt},
      {-0.0f, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(distance_band(c.miles), c.band) << c.miles;
}

}  // namespace
}  // namespace zq::field
